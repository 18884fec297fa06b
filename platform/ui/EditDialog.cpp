/*
 * Base and helpers of the small edit dialogs: showEvent restores the stored place and font before
 * QDialog shows the window, and at the first show fits the check boxes and runs firstShow under a
 * guard; done stores the place again. postAfterDialog and postRow turn a refused post into a
 * message, and connectOkMegsem makes OK commit pending line-edit text before accepting.
 */
#include "platform/ui/EditDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "foundation/Beall.h"
#include "foundation/Error.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlace.h"

#include <QShowEvent>

void applyProgramFontSize(QWidget *w)
{
    QFont f = w->font();
    f.setPointSize(Beall().Betumeret);
    w->setFont(f);
}

EditDialog::EditDialog(const QString &windowName, QWidget *parent) : QDialog(parent)
{
    setObjectName(windowName);
}

void EditDialog::showEvent(QShowEvent *e)
{
    if (!e->spontaneous()) {
        // Placed before QDialog centres it over its parent, so the stored place wins.
        int left = geometry().x(), top = geometry().y();
        AblakHelyBetolt(objectName(), left, top);
        placeWindow(this, QRect(left, top, width(), height()));
        applyProgramFontSize(this);
    }
    QDialog::showEvent(e);
    // Place and font are applied at every program show; fitting and firstShow happen only once.
    if (m_shown)
        return;
    m_shown = true;
    // The captions keep their left edge whatever the font size.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        c->resize(c->sizeHint());
    runGuarded(this, [this] { firstShow(); });
}

void EditDialog::done(int result)
{
    AblakHelyMent(objectName(), geometry().x(), geometry().y());
    QDialog::done(result);
}

QPushButton *EditDialog::addButton(const QString &name, const QString &caption, const QRect &geometry,
                                   QWidget *parent)
{
    auto *b = new QPushButton(caption, parent ? parent : this);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

bool postAfterDialog(DataSet &ds, QWidget *owner, const std::function<bool()> &showDialog)
{
    // A refused post loops back to the dialog over the same buffer; leaving it without OK falls
    // through to the cancel.
    while (showDialog()) {
        try {
            ds.post();
            return true;
        } catch (const VornError &e) {
            HibaUzenet(e.message(), owner);
            if (!ds.isEditing())
                return true; // stored; only the list could not be read again
        }
    }
    ds.cancel();
    return false;
}

void EditDialog::place(QWidget *w, const QString &name, const QString &caption, const QRect &geometry)
{
    w->setObjectName(name);
    w->setGeometry(geometry);
    if (!caption.isEmpty())
        addCaption({}, caption, w);
}

BoundCheckBox *EditDialog::addBoundCheckBox(const QString &name, const QString &caption, const QPoint &pos,
                                            DataSet *ds, const QString &field, QWidget *parent)
{
    auto *c = new BoundCheckBox(caption, parent ? parent : this);
    c->setObjectName(name);
    c->move(pos);
    c->bind(ds, field);
    return c;
}

QLabel *EditDialog::addCaption(const QString &name, const QString &caption, QWidget *buddy,
                               const QRect &geometry)
{
    auto *l = new QLabel(caption, buddy->parentWidget());
    l->setObjectName(name);
    // A buddy at (100, 40), 200 wide, gets a caption at (100, 24), 200 by 16.
    l->setGeometry(geometry.isNull() ? QRect(buddy->x(), buddy->y() - 16, buddy->width(), 16) : geometry);
    l->setBuddy(buddy);
    return l;
}

void EditDialog::setTabOrder(const QList<QWidget *> &widgets)
{
    // Chains each neighbouring pair; fewer than two widgets set nothing.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QDialog::setTabOrder(widgets[i - 1], widgets[i]);
}

bool EditDialog::commitEdits()
{
    // Stops at the first refusal, so only one message is shown and later edits stay uncommitted.
    for (BoundLineEdit *e : findChildren<BoundLineEdit *>())
        if (!e->commit())
            return false;
    return true;
}

void EditDialog::connectOkMegsem(QPushButton *ok, QPushButton *megsem)
{
    connect(ok, &QPushButton::clicked, this, guarded(this, [this] {
                if (commitEdits())
                    accept();
            }));
    connect(megsem, &QPushButton::clicked, this, &QDialog::reject);
}

bool EditDialog::postRow(DataSet &ds)
{
    try {
        ds.post();
    } catch (const VornError &e) {
        HibaUzenet(QStringLiteral("Hiányos, vagy hibás adatmegadás") + "\r\n" + e.message(), this);
        return false;
    }
    return true;
}
