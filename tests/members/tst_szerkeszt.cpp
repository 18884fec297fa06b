// The member edit dialog driven by keys and clicks over a member row in insert
// or edit state: tab order, width and letter-case rules, the postal code lookup,
// the type button, the date pickers that reach the row only on OK, the leaving
// date, the free-field captions and the dialog's keyboard.
#include "foundation/Beall.h"
#include "foundation/Seged.h"
#include "members/Szerkeszt.h"
#include "platform/db/DataSet.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The dates stored in member 1's row by init; the picker and row checks compare with these values.
const QDate SzulDatum(1970, 5, 17);
const QDate TagDatum(2001, 1, 2);
const QDate BelepDatum(1999, 3, 4);
// Shown by the leaving-date edit as "2020. 05. 01."
const QDate KilepDatum(2020, 5, 1);

// The control that has the focus, by its name: a date picker's inner edit
// counts as the picker, the tab bar as the page control.
QString fokusz()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return {};
    // Focus sits in a date picker's inner line edit, whose parent is the spin box, or in the tab
    // bar, whose parent is the tab widget; both are reported by the outer control's name, the
    // names tabOrder_data uses.
    if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QTabWidget *>(w->parentWidget()))
        w = w->parentWidget();
    // A widget without a name reports an empty string, which would show up as such in a tab-order
    // list.
    return w->objectName();
}

// Names of the controls Tab visits from the focused one until the focus comes
// back to it, one for each press: every control, a date picker too, is one stop.
QStringList tabKor()
{
    const QString start = fokusz();
    QStringList visited{start};
    // At most 100 presses, more than the number of stops on either page, so a focus cycle that
    // never comes back still ends.
    for (int i = 0; i < 100; ++i) {
        // Each Tab goes to whatever has the focus right now, as a user's key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString now = fokusz();
        if (now == start)
            return visited;
        visited << now;
    }
    // The marker makes the comparison fail while still showing the path the focus took.
    return visited << "(no way back)";
}

} // namespace

// Every test opens the dialog over member 1's row, or over a new member row, of a data set built
// fresh in init, with the type chooser replaced by a recorder.
class TestSzerkeszt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndButtons();
    void tabOrder_data();
    void tabOrder();
    void widthAndUpperCase_data();
    void widthAndUpperCase();
    void wholeNumberField();
    void postalCode_data();
    void postalCode();
    void laterPostalCodeLeavesTheTownAlone();
    void focusColourIsBackBeforeTheLookup();
    void typeButton_data();
    void typeButton();
    void datesReachTheRowOnlyOnOk_data();
    void datesReachTheRowOnlyOnOk();
    void nullDateStaysNull_data();
    void nullDateStaysNull();
    void leavingDate();
    void dataHandlingNoticeDate();
    void captionsFromTheSettings_data();
    void captionsFromTheSettings();
    void enterKey();
    void fontAndPosition();

private:
    // Shows the dialog over the member row in edit state (insert for a new member).
    void open(bool newMember = false);
    // qFatal ends the whole test run, not only the current slot, when a control is missing, since
    // every later check would touch it.
    template <class T> T *control(const char *name)
    {
        T *w = m_dlg->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit *edit(const char *name) { return control<QLineEdit>(name); }

    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<DataSet> m_ugyfel;
    std::unique_ptr<Tfrm_Szerkeszt> m_dlg;
    // Each value the dialog passed to the type chooser, in order; cleared in init.
    QList<int> m_asked; // what the type chooser was given
    // -1 is what the typeButton rows use as a cancelled choice.
    int m_answer = -1;  // what it answers
};

// Runs once: the folder and its tipus and irsz rows serve the whole run, while init rebuilds the
// ugyfel rows before each test.
void TestSzerkeszt::initTestCase()
{
    installWidgetBehaviour();
    MessageBoxHook::arm();
    m_folder = std::make_unique<TestDataFolder>();
    // Type 1 is shown as "Felnőtt" and type 2 as "Ifjúsági" in the read-only type edit.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', -1), (2, 'Ifjúsági', -1)");
    // One code of two towns, the lower Id stored later and later in the alphabet.
    Db::exec("INSERT INTO irsz (Id, irsz, varos) VALUES (90002, '9999', 'Alsóváros'), (90001, '9999', "
             "'Zalaváros')");
}

void TestSzerkeszt::init()
{
    Beall() = TBeall();
    // "Aba" is the default town that most postalCode rows and new members start from.
    Beall().AlapVaros = QStringLiteral("Aba");
    // Only member 1 is left, with the four fixed dates, type 1, active, postal code 6720 and town
    // Szeged.
    Db::exec("DELETE FROM ugyfel");
    Db::exec(
        "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Cim_irsz, Cim_varos, Dat_szul, Dat_tag, "
        "Dat_belep, Dat_kilep, Aktiv) VALUES (1, 'Kovács Béla', 7, 1, '6720', 'Szeged', ?, ?, ?, ?, 'I')",
        {SzulDatum, TagDatum, BelepDatum, KilepDatum});
    m_ugyfel = std::make_unique<DataSet>();
    m_ugyfel->setTable("ugyfel", "Ugyfel_nev");
    m_ugyfel->open();
    // The chooser's record and answer start empty and cancelled for each test.
    m_asked.clear();
    m_answer = -1;
}

void TestSzerkeszt::cleanup()
{
    m_dlg.reset();
    m_ugyfel.reset();
}

// A new member row gets Ugyfel 2, Sorszam 8, the default town and the active flag before the
// dialog is built on it.
void TestSzerkeszt::open(bool newMember)
{
    if (newMember) {
        m_ugyfel->insert();
        m_ugyfel->setValue("Ugyfel", 2);
        m_ugyfel->setValue("Sorszam", 8);
        m_ugyfel->setValue("Cim_varos", Beall().AlapVaros);
        m_ugyfel->setValue("Aktiv", "I");
    } else if (!m_ugyfel->isEditing()) {
        m_ugyfel->edit();
    }
    m_dlg = std::make_unique<Tfrm_Szerkeszt>(m_ugyfel.get());
    // The real type chooser is replaced: each click records the current type and answers m_answer.
    m_dlg->setTipusValaszto([this](int tipus) {
        m_asked << tipus;
        return m_answer;
    });
    m_dlg->show();
    // Keys sent before the window is active could miss the focused control; a failure here ends
    // open, and the slot's own checks fail after it.
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
}

void TestSzerkeszt::layoutAndButtons()
{
    open();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Szerkesztés"));
    // The dialog opens at a fixed size of 552 by 533.
    QCOMPARE(m_dlg->size(), QSize(552, 533));
    auto *lapok = control<QTabWidget>("PageControl1");
    QCOMPARE(lapok->tabText(0), QStringLiteral("Általános adatok"));
    QCOMPARE(lapok->tabText(1), QStringLiteral("Megjegyzés"));
    QCOMPARE(control<QPushButton>("Button1")->text(), QStringLiteral("OK"));
    QCOMPARE(control<QPushButton>("Button2")->text(), QStringLiteral("Mégsem"));
    // No button is default, so Enter never closes the dialog; enterKey builds on this.
    for (QPushButton *b : m_dlg->findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    // Labels stand above their controls with the texts of the window.
    auto *nev = control<QLabel>("m1");
    QCOMPARE(nev->buddy(), edit("DBEdit19"));
    QVERIFY(nev->geometry().bottom() < edit("DBEdit19")->y());
    auto *tipus = edit("DBEdit4");
    QVERIFY(tipus->isReadOnly());
    // The type edit is left out of the Tab order and changed only through the type button.
    QCOMPARE(tipus->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(tipus->text(), QStringLiteral("Felnőtt"));
    // Its base colour equals the window colour, so the read-only edit looks like part of the
    // background.
    QCOMPARE(tipus->palette().color(QPalette::Base), tipus->palette().color(QPalette::Window));
    auto *aktiv = control<QCheckBox>("DBCheckBox1");
    QCOMPARE(aktiv->text(), QStringLiteral("aktív?"));
    QVERIFY(aktiv->isChecked());

    // Esc is Mégsem; nothing of the row is stored either way.
    edit("DBEdit2")->setFocus();
    QTest::keyClick(edit("DBEdit2"), Qt::Key_End);
    typeText(edit("DBEdit2"), " Jr");
    QTest::keyClick(edit("DBEdit2"), Qt::Key_Escape);
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QVERIFY(m_dlg->isHidden());
    // Typing reaches the row's buffer at once, and Esc does not undo it; only the table on disk
    // keeps the old name, since posting or cancelling is left to the caller.
    QCOMPARE(m_ugyfel->value("Ugyfel_nev").toString(), QStringLiteral("Kovács Béla Jr"));
    QCOMPARE(Db::scalar("SELECT Ugyfel_nev FROM ugyfel").toString(), QStringLiteral("Kovács Béla"));
}

void TestSzerkeszt::tabOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");
    // The general page's Tab order, ending with OK, Mégsem and the tab bar before it wraps to the
    // first edit.
    QTest::newRow("Általános adatok")
        << 0 << QStringList{"DBEdit2",  "btnUgyfelValaszt", "DBEdit3",     "DBEdit11", "DBEdit7",
                            "DBEdit6",  "DBCheckBox1",      "DBEdit5",     "Dat_szul", "DBEdit19",
                            "DBEdit8",  "DBEdit9",          "DBEdit10",    "DBEdit12", "DBEdit1",
                            "DBEdit13", "DBEdit14",         "DBEdit20",    "DBEdit21", "DBEdit15",
                            "DBEdit16", "Dat_tag",          "Dat_belep",   "DBEdit17", "DBEdit22",
                            "DBEdit18", "DBCheckBox2",      "DBCheckBox3", "BitBtn1",  "DBEdit23", "Button1",
                            "Button2",  "PageControl1"};
    QTest::newRow("Megjegyzés") << 1 << QStringList{"DBMemo1", "Button1", "Button2", "PageControl1"};
}

void TestSzerkeszt::tabOrder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    open();
    // The dialog opens with the focus in the name edit.
    QCOMPARE(fokusz(), QStringLiteral("DBEdit2")); // where the dialog opens
    if (tab == 1) {
        control<QTabWidget>("PageControl1")->setCurrentIndex(1);
        // Switching to the second page does not move the focus, so the memo takes it explicitly.
        control<QPlainTextEdit>("DBMemo1")->setFocus(Qt::OtherFocusReason);
    }
    QCOMPARE(tabKor(), order);
}

void TestSzerkeszt::widthAndUpperCase_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("upper");
    const struct {
        const char *control, *field;
        int width;
        bool upper;
    } rows[] = {{"DBEdit2", "Ugyfel_nev", 75, false}, {"DBEdit11", "Szigszam", 20, true},
                {"DBEdit7", "Telefon", 20, false},    {"DBEdit6", "torvkep", 25, false},
                {"DBEdit5", "Szulhely", 50, false},   {"DBEdit19", "anya", 30, false},
                {"DBEdit8", "Cim_irsz", 5, false},    {"DBEdit9", "Cim_varos", 25, false},
                {"DBEdit10", "Cim_cim", 75, false},   {"DBEdit12", "Horgigszam", 20, true},
                {"DBEdit1", "Horgvizsga", 20, true},  {"DBEdit13", "Horgaszjegy", 20, true},
                {"DBEdit14", "Tereng", 20, true},     {"DBEdit20", "taglap", 30, true},
                {"DBEdit21", "csonak", 30, true},     {"DBEdit15", "horgaszhely", 25, true},
                {"DBEdit22", "fognaplo", 30, false},  {"DBEdit18", "Kizarohat", 20, false}};
    // Each row is named after its control, so a failure names the control whose width or case is
    // off.
    for (const auto &r : rows)
        QTest::newRow(r.control) << r.control << r.field << r.width << r.upper;
}

void TestSzerkeszt::widthAndUpperCase()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(bool, upper);
    open();
    // A fixed-width edit cuts the typed text at its field's width; the upper-case ones also change
    // letter case as the user types.
    QLineEdit *e = edit(qPrintable(control));
    e->setFocus(Qt::TabFocusReason);
    // Selecting everything first makes the typed text replace the row's existing value.
    e->selectAll();
    const QString typed = QString("őrségi út ").repeated(9); // 90 characters
    typeText(e, typed);
    // For the postal code, width 5 keeps "őrség"; for Szigszam, 20 characters, the result is
    // "ŐRSÉGI ÚT ŐRSÉGI ÚT " in capitals.
    const QString expected = upper ? typed.left(width).toUpper() : typed.left(width);
    QCOMPARE(e->text(), expected);
    // The row's buffer follows each key, before the edit loses the focus.
    QCOMPARE(m_ugyfel->value(field).toString(), expected);
}

void TestSzerkeszt::wholeNumberField()
{
    open();
    QLineEdit *e = edit("DBEdit16");
    e->setFocus(Qt::TabFocusReason);
    typeText(e, "120");
    // Once the focus leaves, the typed digits reach horgaszhelym2 as the whole number 120, not as
    // text.
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(m_ugyfel->value("horgaszhelym2"), QVariant(120));
}

void TestSzerkeszt::postalCode_data()
{
    QTest::addColumn<QString>("alapVaros");
    QTest::addColumn<QString>("town"); // in the row before; empty is null
    QTest::addColumn<QString>("code"); // typed into the postal code
    QTest::addColumn<int>("leave");    // 0 Tab, 1 Enter, 2 click on OK
    // As the rows show, the looked-up town replaces only an empty town or one equal, letter case
    // included, to the default town; an unknown code empties an empty town and leaves the default
    // town in place.
    QTest::addColumn<QString>("result");
    QTest::newRow("default town, one town") << "Aba"
                                            << "Aba"
                                            << "5241" << 0 << "Abádszalók";
    QTest::newRow("default town, left by Enter") << "Aba"
                                                 << "Aba"
                                                 << "6721" << 1 << "Szeged";
    QTest::newRow("default town, left by OK") << "Aba"
                                              << "Aba"
                                              << "6722" << 2 << "Szeged";
    QTest::newRow("empty town") << "Aba"
                                << ""
                                << "7678" << 0 << "Abaliget";
    QTest::newRow("no default town, empty town") << ""
                                                 << ""
                                                 << "6720" << 0 << "Szeged";
    // Code 9999 belongs to two towns, and the one with the lower Id wins even though it was stored
    // later and sorts later.
    QTest::newRow("two towns: the lower Id") << "Aba"
                                             << ""
                                             << "9999" << 0 << "Zalaváros";
    QTest::newRow("unknown code, default town") << "Aba"
                                                << "Aba"
                                                << "0000" << 0 << "Aba";
    QTest::newRow("unknown code, empty town") << "Aba"
                                              << ""
                                              << "0000" << 0 << "";
    QTest::newRow("typed town") << "Aba"
                                << "Tök"
                                << "6720" << 0 << "Tök";
    // "ABA" differs from "Aba" in letter case only, yet counts as typed by hand and is kept.
    QTest::newRow("default town in other letter case") << "Aba"
                                                       << "ABA"
                                                       << "6720" << 0 << "ABA";
    // Without a default town only an empty town is replaced, so "Aba" stays.
    QTest::newRow("no default town, a town") << ""
                                             << "Aba"
                                             << "6720" << 0 << "Aba";
}

void TestSzerkeszt::postalCode()
{
    QFETCH(QString, alapVaros);
    QFETCH(QString, town);
    QFETCH(QString, code);
    QFETCH(int, leave);
    QFETCH(QString, result);
    Beall().AlapVaros = alapVaros;
    // Inserting before open means open leaves the row, and the town set below, as they are.
    m_ugyfel->insert();
    m_ugyfel->setValue("Ugyfel", 2);
    m_ugyfel->setValue("Cim_varos", town.isEmpty() ? QVariant() : QVariant(town));
    open();
    QLineEdit *irsz = edit("DBEdit8");
    irsz->setFocus(Qt::TabFocusReason);
    typeText(irsz, code);
    // Typing alone does not look up the town; leaving the edit does.
    QCOMPARE(m_ugyfel->value("Cim_varos").toString(), town); // nothing before leaving
    if (leave == 2)
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    else
        QTest::keyClick(irsz, leave == 0 ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(m_ugyfel->value("Cim_varos").toString(), result);
    // The town edit shows the same value the row got.
    QCOMPARE(edit("DBEdit9")->text(), result);
    if (leave == 2)
        QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
}

void TestSzerkeszt::laterPostalCodeLeavesTheTownAlone()
{
    open(true);
    QLineEdit *irsz = edit("DBEdit8");
    irsz->setFocus(Qt::TabFocusReason);
    typeText(irsz, "6720");
    QTest::keyClick(irsz, Qt::Key_Tab);
    // The first code fills the default town with Szeged.
    QCOMPARE(m_ugyfel->value("Cim_varos").toString(), QStringLiteral("Szeged"));
    irsz->setFocus(Qt::TabFocusReason);
    irsz->selectAll();
    typeText(irsz, "5241");
    QTest::keyClick(irsz, Qt::Key_Tab);
    QCOMPARE(m_ugyfel->value("Cim_irsz").toString(), QStringLiteral("5241"));
    // The new code is stored, but the town is no longer the default, so the second lookup leaves
    // it alone.
    QCOMPARE(m_ugyfel->value("Cim_varos").toString(), QStringLiteral("Szeged"));
}

void TestSzerkeszt::focusColourIsBackBeforeTheLookup()
{
    open(true);
    QLineEdit *irsz = edit("DBEdit8");
    QList<QColor> atLookup;
    // Records the postal edit's base colour at the moment the lookup writes the town into the row.
    connect(m_ugyfel.get(), &DataSet::bufferChanged, this, [&](const QString &f) {
        if (f == QLatin1String("Cim_varos"))
            atLookup << irsz->palette().color(QPalette::Base);
    });
    irsz->setFocus(Qt::TabFocusReason);
    QCOMPARE(irsz->palette().color(QPalette::Base), FocusColor);
    typeText(irsz, "6720");
    QTest::keyClick(irsz, Qt::Key_Tab);
    // One lookup, one write of the town.
    QCOMPARE(atLookup.size(), 1);
    // By then the edit already has its normal colour back: the focus colour is removed before the
    // lookup runs.
    QVERIFY(atLookup[0] != FocusColor);
    // The other kinds of control are coloured too.
    for (const char *name : {"DBEdit2", "Dat_szul", "DBEdit17"}) {
        QWidget *w = control<QWidget>(name);
        w->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->palette().color(QPalette::Base), FocusColor);
        control<QWidget>("DBEdit5")->setFocus(Qt::TabFocusReason);
        QVERIFY(w->palette().color(QPalette::Base) != FocusColor);
    }
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *memo = control<QPlainTextEdit>("DBMemo1");
    memo->setFocus(Qt::TabFocusReason);
    QCOMPARE(memo->palette().color(QPalette::Base), FocusColor);
}

void TestSzerkeszt::typeButton_data()
{
    QTest::addColumn<QVariant>("tipus"); // in the row before
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("name");
    // The chooser gets the row's current type; -1 leaves the type as it was, a null type is passed
    // as 0, and 0 is stored as a real choice with an empty name, since no type 0 exists.
    QTest::newRow("chosen") << QVariant(1) << 2 << 1 << QVariant(2) << "Ifjúsági";
    QTest::newRow("cancelled") << QVariant(1) << -1 << 1 << QVariant(1) << "Felnőtt";
    QTest::newRow("null type asked as 0") << QVariant() << 1 << 0 << QVariant(1) << "Felnőtt";
    QTest::newRow("null type, cancelled") << QVariant() << -1 << 0 << QVariant() << "";
    QTest::newRow("zero is a choice") << QVariant(1) << 0 << 1 << QVariant(0) << "";
}

void TestSzerkeszt::typeButton()
{
    QFETCH(QVariant, tipus);
    QFETCH(int, answer);
    QFETCH(int, asked);
    QFETCH(QVariant, result);
    QFETCH(QString, name);
    // The row is put in edit state before open, so the type set here is what the dialog shows.
    m_ugyfel->edit();
    m_ugyfel->setValue("Tipus", tipus);
    m_answer = answer;
    open();
    QTest::mouseClick(control<QPushButton>("btnUgyfelValaszt"), Qt::LeftButton);
    // The chooser was asked exactly once.
    QCOMPARE(m_asked, QList<int>{asked});
    QCOMPARE(m_ugyfel->value("Tipus"), result);
    QCOMPARE(edit("DBEdit4")->text(), name);
    // After the type button the focus moves on to DBEdit3, chosen or cancelled alike.
    QCOMPARE(fokusz(), QStringLiteral("DBEdit3"));
}

void TestSzerkeszt::datesReachTheRowOnlyOnOk_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Mégsem") << false;
}

void TestSzerkeszt::datesReachTheRowOnlyOnOk()
{
    QFETCH(bool, ok);
    open();
    // Up steps the section the picker selects on entry: the year.
    const char *pickers[] = {"Dat_szul", "Dat_tag", "Dat_belep"};
    const QDate before[] = {SzulDatum, TagDatum, BelepDatum};
    for (int i = 0; i < 3; ++i) {
        auto *d = control<QDateEdit>(pickers[i]);
        QCOMPARE(d->date(), before[i]);
        d->setFocus(Qt::TabFocusReason);
        // Up on entry changes the year by one, for example SzulDatum becomes a year later, while
        // the row keeps the old date.
        QTest::keyClick(d, Qt::Key_Up);
        QCOMPARE(d->date(), before[i].addYears(1));
        QCOMPARE(m_ugyfel->value(pickers[i]).toDate(), before[i]);
    }
    // Only OK copies the picker dates into the row; Mégsem leaves them.
    QTest::mouseClick(control<QPushButton>(ok ? "Button1" : "Button2"), Qt::LeftButton);
    QCOMPARE(m_dlg->result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    for (int i = 0; i < 3; ++i) {
        const QVariant v = m_ugyfel->value(pickers[i]);
        // The row gets a plain date, not a date and time.
        QCOMPARE(v.typeId(), int(QMetaType::QDate)); // the date part only
        QCOMPARE(v.toDate(), ok ? before[i].addYears(1) : before[i]);
    }
    // The dialog leaves the row in edit state; posting it or cancelling it is the caller's part.
    QVERIFY(m_ugyfel->isEditing()); // the caller posts or cancels
    // The table on disk still has the birth date init stored.
    QCOMPARE(Db::scalar("SELECT Dat_szul FROM ugyfel").toString(), SzulDatum.toString(Qt::ISODate));
}

void TestSzerkeszt::nullDateStaysNull_data()
{
    QTest::addColumn<bool>("emptied"); // by Delete in the picker, else stored empty
    QTest::newRow("stored empty") << false;
    QTest::newRow("emptied with Delete") << true;
}

void TestSzerkeszt::nullDateStaysNull()
{
    QFETCH(bool, emptied);
    m_ugyfel->edit();
    // Without Delete the birth date is stored empty in the row before the dialog opens.
    if (!emptied)
        m_ugyfel->setValue("Dat_szul", QVariant());
    open();
    auto *d = control<QDateEdit>("Dat_szul");
    if (emptied) {
        d->setFocus(Qt::TabFocusReason);
        // Delete goes to the picker's inner edit, which has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    }
    // An empty date shows as a blank picker, not as some default date.
    QCOMPARE(d->text().trimmed(), QString());
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    // OK keeps the empty date null instead of writing the blank picker's date, and the other dates
    // are not touched.
    QVERIFY(m_ugyfel->value("Dat_szul").isNull());
    QCOMPARE(m_ugyfel->value("Dat_tag").toDate(), TagDatum);
}

void TestSzerkeszt::leavingDate()
{
    open();
    QLineEdit *kilep = edit("DBEdit17");
    // The masked edit shows the date as year, month and day, each followed by a dot and separated
    // by spaces.
    QCOMPARE(kilep->displayText(), QStringLiteral("2020. 05. 01."));

    // The button empties the field and the masked edit with it.
    QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
    QVERIFY(m_ugyfel->value("Dat_kilep").isNull());
    // An empty date shows underscores in each digit place of the mask.
    QCOMPARE(kilep->displayText(), QStringLiteral("____. __. __."));
    QCOMPARE(m_ugyfel->value("Dat_belep").toDate(), BelepDatum); // nothing else

    // Typed digits fill the mask's places.
    kilep->setFocus(Qt::TabFocusReason);
    kilep->setCursorPosition(0);
    // Eight digits fill the year, month and day places in turn; the dots and spaces of the mask
    // are skipped.
    typeText(kilep, "20230415");
    QCOMPARE(kilep->displayText(), QStringLiteral("2023. 04. 15."));
    // Leaving the edit writes the date into the row.
    QTest::keyClick(kilep, Qt::Key_Tab);
    QCOMPARE(m_ugyfel->value("Dat_kilep").toDate(), QDate(2023, 4, 15));

    // Erased by hand it is empty too, not a bad date.
    MessageBoxHook::clear();
    // Clearing and re-arming the hook starts an empty record of shown boxes for the check below.
    MessageBoxHook::arm();
    kilep->setFocus(Qt::TabFocusReason);
    kilep->selectAll();
    QTest::keyClick(kilep, Qt::Key_Backspace);
    QTest::keyClick(kilep, Qt::Key_Tab);
    // An erased edit raises no message box about a wrong date.
    QVERIFY(MessageBoxHook::shown().isEmpty());
    QVERIFY(m_ugyfel->value("Dat_kilep").isNull());

    // Cancelled, the caller's cancel gives the old date back.
    QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    // Mégsem left the cleared leaving date in the row; the row's cancel restores the date stored
    // on disk.
    m_ugyfel->cancel();
    QCOMPARE(m_ugyfel->value("Dat_kilep").toDate(), KilepDatum);
}

// The day the member signed the club's data-handling notice: a masked date like the leaving date.
void TestSzerkeszt::dataHandlingNoticeDate()
{
    open();
    QLineEdit *datum = edit("DBEdit23");
    // The row has no data-handling date yet, so the mask starts with empty places.
    QCOMPARE(datum->displayText(), QStringLiteral("____. __. __."));
    datum->setFocus(Qt::TabFocusReason);
    datum->setCursorPosition(0);
    typeText(datum, "20240210");
    QTest::keyClick(datum, Qt::Key_Tab);
    QCOMPARE(m_ugyfel->value("adatkezeles").toDate(), QDate(2024, 2, 10));
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    // OK leaves the row in edit state; posting it here stores the date, as an ISO date string on
    // disk.
    m_ugyfel->post();
    QCOMPARE(Db::scalar("SELECT adatkezeles FROM ugyfel").toString(), QStringLiteral("2024-02-10"));
}

void TestSzerkeszt::captionsFromTheSettings_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("own captions") << QStringList{"anyja neve", "MOHOSZ lap", "csónakkikötő",
                                                 "fog.napló",  "törv.képv.", "horgászhely"};
    QTest::newRow("empty captions") << QStringList{"", "", "", "", "", ""};
}

void TestSzerkeszt::captionsFromTheSettings()
{
    QFETCH(QStringList, settings);
    // The six caption settings m[0] to m[5] are set before the dialog is built.
    for (int i = 0; i < 6; ++i)
        Beall().m[size_t(i)] = settings[i];
    open();
    // m1 anya, m2 taglap, m3 csonak, m4 fognaplo, m5 torvkep, m6 horgaszhely
    const char *fields[] = {"DBEdit19", "DBEdit20", "DBEdit21", "DBEdit22", "DBEdit6", "DBEdit15"};
    for (int i = 0; i < 6; ++i) {
        auto *label = control<QLabel>(qPrintable(QString("m%1").arg(i + 1)));
        // Each label shows its setting as given, an empty setting too, and stays the buddy of its
        // field's edit.
        QCOMPARE(label->text(), settings[i]);
        QCOMPARE(label->buddy(), control<QWidget>(fields[i]));
    }
    QLineEdit *anya = edit("DBEdit19");
    anya->setFocus(Qt::TabFocusReason);
    typeText(anya, "Nagy Ilona");
    // A relabelled field is still the row's anya field.
    QCOMPARE(m_ugyfel->value("anya").toString(), QStringLiteral("Nagy Ilona"));
}

void TestSzerkeszt::enterKey()
{
    open();
    QCOMPARE(fokusz(), QStringLiteral("DBEdit2"));
    // Enter in an edit moves the focus to the next control in Tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(fokusz(), QStringLiteral("btnUgyfelValaszt"));
    // Enter on a button presses it.
    m_answer = 2;
    // With m_answer 2 the pressed type button stores type 2, and the focus moves on as after a
    // click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_ugyfel->value("Tipus"), QVariant(2));
    QCOMPARE(fokusz(), QStringLiteral("DBEdit3"));
    // From a check box and from a date picker Enter moves on as well.
    control<QWidget>("DBCheckBox1")->setFocus(Qt::TabFocusReason);
    // Enter from the keypad moves on from a check box just as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(fokusz(), QStringLiteral("DBEdit5"));
    control<QWidget>("Dat_belep")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // From the last date picker the focus goes on to the masked leaving-date edit, as in the Tab
    // order.
    QCOMPARE(fokusz(), QStringLiteral("DBEdit17"));
    QVERIFY(m_dlg->isVisible()); // no default button closed the dialog

    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *memo = control<QPlainTextEdit>("DBMemo1");
    memo->setFocus(Qt::TabFocusReason);
    typeText(memo, "első");
    // In the memo Return starts a new line and the focus stays there.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, "második");
    QCOMPARE(fokusz(), QStringLiteral("DBMemo1"));
    QCOMPARE(m_ugyfel->value("Megjegyzes").toString(), QStringLiteral("első\nmásodik"));
}

void TestSzerkeszt::fontAndPosition()
{
    Beall().Betumeret = 12;
    // A stored position for this window, which the dialog uses when it opens.
    AblakHelyMent("frm_Szerkeszt", 123, 77);
    open();
    QCOMPARE(m_dlg->geometry().topLeft(), QPoint(123, 77));
    // The program's font size applies to the dialog and to ordinary edits.
    QCOMPARE(m_dlg->font().pointSize(), 12);
    QCOMPARE(edit("DBEdit5")->font().pointSize(), 12);
    // The large bold edits and the memo keep their own fonts.
    const QFont nagy = edit("DBEdit12")->font();
    // The large edits keep a 15-pixel bold font and the memo a 12-pixel one, whatever the font
    // size setting is.
    QCOMPARE(nagy.pixelSize(), 15);
    QVERIFY(nagy.bold());
    QCOMPARE(control<QPlainTextEdit>("DBMemo1")->font().pixelSize(), 12);
    m_dlg->setGeometry(QRect(QPoint(200, 150), m_dlg->size()));
    // The position is saved on closing, even with Mégsem.
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    int left = 0, top = 0;
    AblakHelyBetolt("frm_Szerkeszt", left, top);
    // The saved position is where the dialog was moved to, not where it opened.
    QCOMPARE(QPoint(left, top), QPoint(200, 150));
}

QTEST_MAIN(TestSzerkeszt)
#include "tst_szerkeszt.moc"
