/*
 * Binds editing widgets to one field of a data set through a FieldLink that each control owns and
 * gives a show callback. The link redraws the control on the data set's row, reset, state and
 * value signals, and on buffer changes of its own field compared case-insensitively; the control
 * sends user changes back through write(), which puts a browsing set into edit state first. Two
 * flags break the loop: m_showing keeps a value being shown from being written back, and m_writing
 * keeps the write's own signals from redrawing the control under the user.
 */
#include "platform/ui/BoundControls.h"

#include "foundation/Formats.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

FieldLink::FieldLink(std::function<void()> show) : m_show(std::move(show)) {}

void FieldLink::bind(DataSet *ds, const QString &field)
{
    // Only this link's connections to the old data set are dropped, so a rebind leaves no stale
    // refresh behind.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_field = field;
    if (ds) {
        connect(ds, &DataSet::currentChanged, this, &FieldLink::refresh);
        connect(ds, &DataSet::dataReset, this, &FieldLink::refresh);
        connect(ds, &DataSet::stateChanged, this, &FieldLink::refresh);
        connect(ds, &DataSet::valuesChanged, this, &FieldLink::refresh);
        connect(ds, &DataSet::bufferChanged, this, [this](const QString &f) {
            if (f.compare(m_field, Qt::CaseInsensitive) == 0)
                refresh();
        });
    }
    // Shows the new field's value at once, or an empty one when ds is null.
    refresh();
}

const DataSet::Column *FieldLink::column() const
{
    const int i = m_ds ? m_ds->fieldIndex(m_field) : -1;
    return i < 0 ? nullptr : &m_ds->columns()[size_t(i)];
}

QVariant FieldLink::value() const
{
    // An empty browsing set has no current row, but an editing one still has its buffer, such as
    // an insert into an empty set, so only the first case gives null.
    if (!m_ds || !m_ds->isOpen() || (!m_ds->isEditing() && m_ds->isEmpty()) || !column())
        return {};
    return m_ds->value(m_field);
}

void FieldLink::write(const QVariant &v)
{
    // While showing, the value came from the data set itself, so writing it would echo it back and
    // could put a browsing set into edit state.
    if (m_showing || !m_ds || !m_ds->isOpen())
        return;
    // The control already shows what the user did: no echo while writing.
    // Called from the controls' own signals, so errors end here.
    QScopedValueRollback<bool> writing(m_writing, true);
    runGuarded(nullptr, [&] {
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->setValue(m_field, v);
    });
}

void FieldLink::refresh()
{
    // Skips the refresh raised by this link's own setValue, so the control's text and cursor stay
    // where the user left them.
    if (m_writing)
        return;
    QScopedValueRollback<bool> guard(m_showing, true);
    m_show();
}

// --- BoundLineEdit

BoundLineEdit::BoundLineEdit(QWidget *parent) : QLineEdit(parent), m_link([this] { showValue(); })
{
    connect(this, &QLineEdit::textEdited, this, &BoundLineEdit::edited);
}

void BoundLineEdit::bind(DataSet *ds, const QString &field)
{
    m_link.bind(ds, field);
    const DataSet::Column *c = m_link.column();
    // 32767 is QLineEdit's own default length limit, used for non-text fields and for text fields
    // without a width.
    setMaxLength(c && c->type == Schema::Type::Text && c->width > 0 ? c->width : 32767);
    if (c && c->readOnly)
        setReadOnly(true);
}

Schema::Type BoundLineEdit::type() const
{
    const DataSet::Column *c = m_link.column();
    return c ? c->type : Schema::Type::Text;
}

void BoundLineEdit::setUpperCase(bool on)
{
    m_upperCase = on;
    showValue();
}

void BoundLineEdit::setDisplayFormat(std::function<QString(const QVariant &)> format)
{
    m_format = std::move(format);
    showValue();
}

void BoundLineEdit::showValue()
{
    const QVariant v = m_link.value();
    const QString t = m_format ? m_format(v) : fieldText(v);
    setText(m_upperCase ? t.toUpper() : t);
}

bool BoundLineEdit::isTextField() const
{
    const Schema::Type t = type();
    return t == Schema::Type::Text || t == Schema::Type::Memo;
}

void BoundLineEdit::edited(const QString &text)
{
    // setText clears the modified flag that commit() checks and moves the cursor, so both are put
    // back after raising the case.
    if (m_upperCase && text != text.toUpper()) {
        const int pos = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(pos);
        setModified(true);
    }
    // Only text and memo fields write on each keystroke; a half-typed number or date would not
    // parse, so those wait for commit().
    if (isTextField())
        m_link.write(this->text()); // the data set keeps an emptied text as null
}

bool BoundLineEdit::commit()
{
    // Nothing to do when the user changed nothing, or when edited() has already written the text.
    if (isReadOnly() || !isModified() || isTextField())
        return true;
    // An emptied masked edit still holds the mask's separators: that is no input.
    QString typed = text();
    if (!inputMask().isEmpty() &&
        std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        typed.clear();
    QVariant v;
    QString error;
    const bool missing = m_required && typed.isEmpty();
    const bool partlyFilled = !inputMask().isEmpty() && !typed.isEmpty() && !hasAcceptableInput();
    if (missing)
        error = QStringLiteral("A mező nem maradhat üres.");
    if (partlyFilled)
        error = QLatin1Char('\'') + displayText() + QStringLiteral("' hiányos: a mező minden jegyét ki kell tölteni.");
    // parseFieldText runs only when neither check failed, and fills error itself when the text
    // does not parse.
    if (missing || partlyFilled || !parseFieldText(type(), typed, v, error)) {
        // Keeps a focus-out caused while the message is up from committing again and stacking a
        // second message.
        QScopedValueRollback<bool> guard(m_refusing, true);
        HibaUzenet(error, window());
        setFocus();
        selectAll();
        return false;
    }
    m_link.write(v);
    showValue(); // the value as the field shows it: "3.50" becomes "3,5"
    return true;
}

void BoundLineEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Leaving the window (a message box, another program, a menu) is not leaving the edit.
    const bool left = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (left && !m_refusing)
        commit();
}

// --- BoundCheckBox

BoundCheckBox::BoundCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_link([this] { setChecked(m_link.value().toString() == QLatin1String("I")); })
{
    // clicked comes only from the user, never from the link's setChecked, so showing a value
    // writes nothing.
    connect(this, &QCheckBox::clicked, this,
            [this](bool on) { m_link.write(on ? QStringLiteral("I") : QStringLiteral("N")); });
}

// --- BoundDateEdit

BoundDateEdit::BoundDateEdit(QWidget *parent)
    : QDateEdit(parent), m_link([this] { setDateValue(m_link.value()); })
{
    setDisplayFormat(QString::fromLatin1(Formats::ShortDate));
    setCalendarPopup(true);
    setMinimumDate(QDate(1899, 12, 30)); // stands for null, shown as the special text
    setSpecialValueText(QStringLiteral(" "));
    // Starts empty, so an unbound picker shows blank until a value is copied in.
    setDate(minimumDate());
    // dateChanged also fires when the link shows a value; write ignores those while showing.
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { m_link.write(d == minimumDate() ? QVariant() : QVariant(d)); });
}

void BoundDateEdit::setDateValue(const QVariant &v)
{
    const QDate d = v.toDate();
    setDate(d.isValid() ? d : minimumDate());
}

void BoundDateEdit::keyPressEvent(QKeyEvent *e)
{
    // Keypad digits carry KeypadModifier, which is masked off so they still count as plain keys.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && e->key() == Qt::Key_Delete) {
        setDate(minimumDate());
        return;
    }
    // An empty picker has no sections to type into: a digit, Up or Down first
    // puts today in it, the first section selected, so the digits typed replace it.
    const bool step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    const bool digit = e->text().size() == 1 && e->text()[0].isDigit();
    if (plain && date() == minimumDate() && (step || digit)) {
        setDate(QDate::currentDate());
        setSelectedSection(sectionAt(0));
        // Up or Down stops at today instead of also stepping a day from it; a digit goes on to
        // replace the selected section.
        if (step)
            return;
    }
    QDateEdit::keyPressEvent(e);
}

// --- BoundSpinBox

BoundSpinBox::BoundSpinBox(QWidget *parent) : QSpinBox(parent), m_link([this] { setValue(m_link.value().toInt()); })
{
    // A null value reads as 0, which QSpinBox clamps into its range; values set while showing are
    // ignored by write.
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { m_link.write(v); });
}

// --- BoundMemo

BoundMemo::BoundMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_link([this] { setPlainText(m_link.value().toString()); })
{
    // textChanged also fires for setPlainText when a value is shown; write ignores those.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_link.write(toPlainText()); });
}

// --- BoundLookupCombo

BoundLookupCombo::BoundLookupCombo(QWidget *parent) : QComboBox(parent), m_link([this] { showValue(); })
{
    // activated comes only from the user, so the index changes of fill() and showValue() write
    // nothing.
    connect(this, &QComboBox::activated, this, [this](int i) { m_link.write(itemData(i)); });
}

void BoundLookupCombo::setLookup(DataSet *list, const QString &keyField, const QString &displayField)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_displayField = displayField;
    // Only a reset of the list refills the items; other list signals leave them as they are.
    if (list)
        connect(list, &DataSet::dataReset, this, &BoundLookupCombo::fill);
    fill();
}

void BoundLookupCombo::fill()
{
    clear();
    if (m_list && m_list->isOpen()) {
        const int key = m_list->fieldIndex(m_keyField);
        const int shown = m_list->fieldIndex(m_displayField);
        for (int row = 0; row < m_list->recordCount(); ++row)
            addItem(fieldText(m_list->valueAt(row, shown)), m_list->valueAt(row, key));
    }
    showValue();
}

void BoundLookupCombo::showValue()
{
    const QVariant v = m_link.value();
    // findData gives -1 for a key not in the list, so an unknown key shows no selection, just as
    // null does.
    setCurrentIndex(v.isNull() ? -1 : findData(v));
}

// --- BoundLabel

BoundLabel::BoundLabel(QWidget *parent) : QLabel(parent), m_link([this] { showValue(); }) {}

void BoundLabel::setDisplayFormat(std::function<QString(const QVariant &)> format)
{
    m_format = std::move(format);
    showValue();
}

void BoundLabel::showValue()
{
    const QVariant v = m_link.value();
    setText(m_format ? m_format(v) : fieldText(v));
}
