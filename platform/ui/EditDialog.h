#pragma once
// The base of the small edit dialogs: each remembers its place in the settings
// file under its window name and takes the program-wide font size when shown.
// A dialog builds its controls through the helpers below, one line a control.
#include <QDialog>
#include <functional>
#include <QList>

class BoundCheckBox;
class DataSet;
class QLabel;
class QPoint;
class QPushButton;
class QRect;
class QWidget;

// For the edit dialogs after whose OK the caller posts the row: showDialog shows
// one (true for OK), then the row is posted. A refused post shows the message
// and shows the dialog again over the same edit buffer, so nothing the user
// typed is lost; a dialog ended without OK cancels the row. True when posted.
bool postAfterDialog(DataSet &ds, QWidget *owner, const std::function<bool()> &showDialog);

// Point size of w's font := the settings record's Betumeret.
void applyProgramFontSize(QWidget *w);

class EditDialog : public QDialog {
    Q_OBJECT
public:
    // windowName is the object name and the settings-file section of Left/Top.
    explicit EditDialog(const QString &windowName, QWidget *parent = nullptr);

    // Stores Left/Top, then closes as QDialog does.
    void done(int result) override;

protected:
    // Each helper puts its control on parent (a page or a group box of the
    // dialog), or on the dialog itself when parent is null.

    // A push button at its place. None is a default button, so Enter moves on
    // or presses the focused one.
    QPushButton *addButton(const QString &name, const QString &caption, const QRect &geometry,
                           QWidget *parent = nullptr);

    // A control of type W at its place, with a caption above it (see
    // addCaption) unless caption is empty.
    template <class W>
    W *addControl(const QString &name, const QString &caption, const QRect &geometry,
                  QWidget *parent = nullptr)
    {
        auto *w = new W(parent ? parent : this);
        place(w, name, caption, geometry);
        return w;
    }

    // The same, bound to field of ds.
    template <class W>
    W *addBound(const QString &name, const QString &caption, const QRect &geometry, DataSet *ds,
                const QString &field, QWidget *parent = nullptr)
    {
        W *w = addControl<W>(name, caption, geometry, parent);
        w->bind(ds, field);
        return w;
    }

    // A check box bound to field of ds, its caption its own text. Only its top
    // left corner is given: the first show fits it to the caption.
    BoundCheckBox *addBoundCheckBox(const QString &name, const QString &caption, const QPoint &pos,
                                    DataSet *ds, const QString &field, QWidget *parent = nullptr);

    // A label on buddy's parent with buddy as its buddy. Without a geometry it
    // stands right above buddy, as wide and 16 pixels high.
    QLabel *addCaption(const QString &name, const QString &caption, QWidget *buddy,
                       const QRect &geometry = {});

    // Tab goes through the widgets in the order given.
    static void setTabOrder(const QList<QWidget *> &widgets);
    using QDialog::setTabOrder;

    // Writes what is still being typed in the dialog's bound line edits into the
    // row (an OK button that takes no focus calls it first); false after the
    // message of the first value refused, whose edit keeps the focus.
    bool commitEdits();
    // OK takes what is still being typed (see commitEdits) and closes the
    // dialog with OK; a refused value keeps it open. Mégsem cancels.
    void connectOkMegsem(QPushButton *ok, QPushButton *megsem);

    // Posts the row being edited; a refusal of the storage is shown as
    // "Hiányos, vagy hibás adatmegadás" with its message, and gives false, so
    // the dialog stays open.
    bool postRow(DataSet &ds);

    // Every show the program makes (not one the window system reports, such as
    // coming back from minimized) restores Left/Top and applies the font size
    // before the dialog appears; a subclass calls this first.
    void showEvent(QShowEvent *e) override;
    // Runs once, at the first show, after the place and the font size are set
    // and the check boxes fitted to their captions at that size.
    virtual void firstShow() {}

private:
    void place(QWidget *w, const QString &name, const QString &caption, const QRect &geometry);

    bool m_shown = false;
};
