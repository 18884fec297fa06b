#include "platform/ui/WidgetBehaviour.h"

#include "platform/db/Database.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

const char *const DialogProperty = "vornDialogBehaviour";
const char *const EnterStaysProperty = "vornEnterStays";
const char *const PassEnterOnProperty = "vornPassEnterOn";
const char *const SavedPaletteProperty = "vornPaletteBeforeFocus";

bool inDialog(const QWidget *w)
{
    return w->window()->property(DialogProperty).toBool();
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The widget whose background shows the focus; nullptr for other kinds.
QWidget *colouredWidget(QWidget *w)
{
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
        return spin; // the edit inside a date or spin box
    if (qobject_cast<QAbstractSpinBox *>(w) || isMemo(w))
        return w;
    if (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()))
        return w;
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable())
        return w; // a drop-down list, such as a lookup
    return nullptr;
}

// The window's own Tab move, without the control's (a date edit would move
// between its sections).
void focusNextControl(QWidget *w, bool forward = true)
{
    struct Access : QWidget {
        using QWidget::focusNextPrevChild;
    };
    (w->window()->*(&Access::focusNextPrevChild))(forward);
}

// The date picker a key reaches: the picker itself or the edit inside it.
QDateTimeEdit *datePicker(QWidget *w)
{
    if (auto *d = qobject_cast<QDateTimeEdit *>(w))
        return d;
    return qobject_cast<QDateTimeEdit *>(w->parentWidget());
}

void sendKey(QWidget *to, Qt::Key key)
{
    QPointer<QWidget> target = to;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
}

class BehaviourFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (!obj->isWidgetType())
            return false; // the same event reaches the widget itself next
        auto *w = static_cast<QWidget *>(obj);
        switch (event->type()) {
        case QEvent::FocusIn:
            focusIn(w);
            break;
        case QEvent::FocusOut:
            focusOut(w);
            break;
        case QEvent::KeyPress:
            return datePickerKey(w, static_cast<QKeyEvent *>(event)) ||
                   enterAsTab(w, static_cast<QKeyEvent *>(event));
        case QEvent::Wheel:
            return wheelAsArrow(static_cast<QWheelEvent *>(event));
        default:
            break;
        }
        return false;
    }

private:
    static void focusIn(QWidget *w)
    {
        QWidget *target = colouredWidget(w);
        if (!target || !inDialog(target) || target->property(SavedPaletteProperty).isValid())
            return;
        // An empty palette given back later means "inherit again".
        const QPalette own = target->testAttribute(Qt::WA_SetPalette) ? target->palette() : QPalette();
        target->setProperty(SavedPaletteProperty, QVariant::fromValue(own));
        QPalette p = target->palette();
        p.setColor(QPalette::Base, FocusColor);
        if (qobject_cast<QComboBox *>(target))
            p.setColor(QPalette::Button, FocusColor); // the face of a drop-down list
        target->setPalette(p);
    }

    static void focusOut(QWidget *w)
    {
        QWidget *target = colouredWidget(w);
        if (!target)
            return;
        const QVariant saved = target->property(SavedPaletteProperty);
        if (!saved.isValid())
            return;
        target->setProperty(SavedPaletteProperty, QVariant());
        target->setPalette(saved.value<QPalette>());
    }

    // A date picker is one stop of the Tab chain, as every other control: Tab
    // leaves it at once (Qt's own walks its sections first, so typing meant for
    // the next field changed the date). Left and Right walk the sections instead,
    // selecting each, so digits typed replace it.
    static bool datePickerKey(QWidget *w, QKeyEvent *e)
    {
        QDateTimeEdit *picker = datePicker(w);
        if (!picker || w != QApplication::focusWidget())
            return false;
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (mods & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            focusNextControl(picker, e->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (mods != Qt::NoModifier)
                return false;
            const int i = picker->currentSectionIndex() + (e->key() == Qt::Key_Right ? 1 : -1);
            if (i >= 0 && i < picker->sectionCount())
                picker->setCurrentSectionIndex(i);
            picker->setSelectedSection(picker->currentSection());
            return true;
        }
        default:
            return false;
        }
    }

    static bool enterAsTab(QWidget *w, QKeyEvent *e)
    {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (w != QApplication::focusWidget() || !inDialog(w) || isMemo(w) ||
            qobject_cast<QAbstractItemView *>(w) || w->window()->property(EnterStaysProperty).toBool())
            return false;
        if ((qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) &&
            !w->property(PassEnterOnProperty).toBool()) {
            static_cast<QAbstractButton *>(w)->click();
            return true;
        }
        focusNextControl(w);
        return true;
    }

    static bool wheelAsArrow(QWheelEvent *e)
    {
        if (QApplication::activePopupWidget())
            return false; // menus and drop-down lists scroll as usual
        if (QWidget *focus = QApplication::focusWidget())
            sendKey(focus, e->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down);
        return true;
    }
};

// Shows a wait for another workstation. The storage calls waiting() at every
// step of the wait; the end is the first moment the event loop runs between
// two steps, when the timer set at the end of each step fires.
class WaitIndicator : public QObject {
public:
    explicit WaitIndicator(QObject *parent) : QObject(parent)
    {
        m_end.setSingleShot(true);
        m_end.setInterval(0);
        connect(&m_end, &QTimer::timeout, this, &WaitIndicator::done);
    }
    ~WaitIndicator() override { done(); }

    void waiting()
    {
        m_end.stop();
        if (!m_shown) {
            m_shown = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            showText();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_end.start();
    }

private:
    void showText()
    {
        QWidget *window = QApplication::activeWindow();
        if (!window)
            return;
        auto *label = new QLabel(QStringLiteral("Várakozás egy másik munkaállomásra ..."), window);
        label->setObjectName("lblVarakozas");
        label->setFrameShape(QFrame::Box);
        label->setMargin(3);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        label->setPalette(p);
        label->adjustSize();
        label->move(2, window->height() - label->height() - 2);
        label->show();
        label->raise();
        m_text = label;
    }

    void done()
    {
        if (!m_shown)
            return;
        m_shown = false;
        QApplication::restoreOverrideCursor();
        delete m_text;
    }

    QTimer m_end;
    bool m_shown = false;
    QPointer<QLabel> m_text;
};

} // namespace

void installWidgetBehaviour()
{
    static QPointer<BehaviourFilter> filter;
    if (filter)
        return;
    filter = new BehaviourFilter(qApp);
    qApp->installEventFilter(filter);
    auto *wait = new WaitIndicator(filter);
    Db::setWaitHandler([wait = QPointer<WaitIndicator>(wait)] {
        if (wait)
            wait->waiting();
    });
}

void enableDialogBehaviour(QWidget *window, bool enterMoves)
{
    window->setProperty(DialogProperty, true);
    window->setProperty(EnterStaysProperty, !enterMoves);
}

void passEnterOn(QWidget *button)
{
    button->setProperty(PassEnterOnProperty, true);
}
