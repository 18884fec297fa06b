// The about window and the information window of the help menu.
#include "mainwindow/Nevjegy.h"
#include "mainwindow/Readme.h"
#include "platform/db/Password.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

// Centred on the screen, up to the window frame, which only exists once shown.
bool centred(const QWidget &w)
{
    // The tolerance is the larger of the left and top frame insets plus one pixel, so a window
    // centred by its outer frame still passes. For example, a client left edge of 108 inside a
    // frame left edge of 100 gives a frame of 8, so offsets of up to 9 px on either axis count as
    // centred.
    const QPoint off = w.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    const int frame = std::max(w.geometry().left() - w.frameGeometry().left(),
                               w.geometry().top() - w.frameGeometry().top());
    return std::abs(off.x()) <= frame + 1 && std::abs(off.y()) <= frame + 1;
}

} // namespace

// Checks the about window's layout, text and closing, and the information window's layout. It also
// checks that the readme's login lines match the user stored in a test data folder.
class TestNevjegy : public QObject {
    Q_OBJECT
private slots:
    void aboutWindow();
    void aboutOkCloses_data();
    void aboutOkCloses();
    void readmeWindow();
    void readmeNamesTheInstalledLogin();
};

void TestNevjegy::aboutWindow()
{
    Tfrm_Nevjegy w;
    w.show();
    // centred() reads the frame geometry, so every geometry check waits until the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Névjegy"));
    QCOMPARE(w.minimumSize(), w.maximumSize()); // fixed border
    QVERIFY(centred(w));

    const auto *logo = w.findChild<QLabel *>("imgLogo");
    QVERIFY(logo);
    QCOMPARE(logo->pixmap().size(), QSize(400, 240));
    QVERIFY(!logo->pixmap().mask().isNull()); // its grey is transparent

    // Product and version on two lines, right-aligned to one edge, on light green.
    const auto *termek = w.findChild<QLabel *>("lblTermek");
    const auto *verzio = w.findChild<QLabel *>("lblVerzio");
    QCOMPARE(termek->text(), QStringLiteral("Vorn"));
    QCOMPARE(verzio->text(), QStringLiteral("V5.0.1.158"));
    QVERIFY(termek->alignment() & Qt::AlignRight);
    QVERIFY(verzio->alignment() & Qt::AlignRight);
    // The two labels are right-aligned and share a right edge, so both lines end at the same x.
    // The bottom/top comparison keeps the version wholly below the product name, with no overlap.
    QCOMPARE(termek->geometry().right(), verzio->geometry().right());
    QVERIFY(termek->geometry().bottom() < verzio->geometry().top());
    const auto *panel = w.findChild<QWidget *>("pnlTermek");
    QCOMPARE(termek->parentWidget(), panel);
    QVERIFY(panel->autoFillBackground());
    const QColor green = panel->palette().color(QPalette::Window);
    // Light green is tested loosely: green must be the largest channel and lightness must be above
    // 160 on the 0–255 scale. Any such shade passes.
    QVERIFY(green.green() > green.red() && green.green() > green.blue() && green.lightness() > 160);

    QCOMPARE(w.findChild<QLabel *>("lblAlcim")->text(), QStringLiteral("Horgászegyesületi nyilvántartó"));
    const auto *elerhetoseg = w.findChild<QLabel *>("lblElerhetoseg");
    const auto *kapcsolat = w.findChild<QLabel *>("lblKapcsolat");
    QCOMPARE(elerhetoseg->text(), QStringLiteral("Elérhetőség"));
    QVERIFY(elerhetoseg->geometry().bottom() < kapcsolat->geometry().top());
    QVERIFY(kapcsolat->text().contains(Kelvar::Email));
    QVERIFY(kapcsolat->text().contains(Kelvar::Honlap));
    // The mail link must be a mailto: URL for exactly Kelvar::Email, followed at once by a subject
    // query, so the address shown and the address mailed stay the same.
    QVERIFY(QString(Kelvar::Level).startsWith(QStringLiteral("mailto:%1?subject=").arg(Kelvar::Email)));

    // Nothing is cut off: every label gets the room its text needs.
    for (const QLabel *l : w.findChildren<QLabel *>())
        QVERIFY2(l->width() >= l->sizeHint().width() && l->height() >= l->sizeHint().height(),
                 qPrintable(l->objectName()));
}

void TestNevjegy::aboutOkCloses_data()
{
    // Each row runs aboutOkCloses once: true presses the button directly, false sends Return to
    // the dialog.
    QTest::addColumn<bool>("click");
    QTest::newRow("OK clicked") << true;
    QTest::newRow("Enter, OK is the default") << false;
}

void TestNevjegy::aboutOkCloses()
{
    QFETCH(bool, click);
    Tfrm_Nevjegy w;
    int result = -1;
    // The first callback blocks in exec(); the second acts inside the open dialog to close it.
    // result starts at -1, so a comparison failure shows if exec() never returned a value.
    driveModal([&] { result = w.exec(); },
               [&](QDialog *) {
                   auto *ok = w.findChild<QPushButton *>("btnOK");
                   QCOMPARE(ok->text(), QStringLiteral("OK"));
                   // The default flag is what lets the Return row close the dialog, because a
                   // QDialog routes Return to its default button.
                   QVERIFY(ok->isDefault());
                   if (click)
                       ok->click();
                   else
                       QTest::keyClick(&w, Qt::Key_Return);
               });
    // Both rows must end Accepted, so Return and OK both accept rather than reject.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
}

void TestNevjegy::readmeWindow()
{
    Tfrm_Readme w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Fontos információk"));
    QVERIFY(centred(w));
    auto *text = w.findChild<QPlainTextEdit *>("memReadme");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // With ScrollBarAlwaysOn the bar shows even when the whole text fits.
    QVERIFY(text->verticalScrollBar()->isVisible());
    QCOMPARE(text->geometry(), w.rect()); // fills the window
    w.resize(300, 200);
    // Checking again after resize(300, 200) shows that the editor follows the window size and is
    // not placed once at a fixed size.
    QCOMPARE(text->geometry(), w.rect());

    const QStringList lines = text->toPlainText().split('\n');
    // Each dash line has 18 characters, the length of the heading "Fontos információk", so it
    // underlines the heading exactly.
    QCOMPARE(lines.mid(0, 4),
             (QStringList{QStringLiteral("Vorn - Horgászegyesületi nyilvántartó program"), QString(18, '-'),
                          QStringLiteral("Fontos információk"), QString(18, '-')}));
}

void TestNevjegy::readmeNamesTheInstalledLogin()
{
    // The login a new installation comes with: the password named opens its user (stored as a hash).
    TestDataFolder data;
    const QString user = "rendszergazda";
    const QStringList lines = Tfrm_Readme::szoveg().split('\n');
    // indexOf gives -1 when the heading is missing. Requiring a value above 3 also puts the block
    // after the four header lines.
    const int at = lines.indexOf(QStringLiteral("A program belépési kódjai alapértelmezésben"));
    QVERIFY(at > 3);
    QVERIFY(lines.value(at + 1).trimmed().endsWith(": " + user));
    // section(": ", 1) keeps everything after the first ": ", so a line "label: xyz" yields "xyz";
    // a line without ": " yields an empty string.
    const QString password = lines.value(at + 2).section(QStringLiteral(": "), 1);
    QVERIFY(!password.isEmpty());
    // The named password is checked against the stored hash with Password::verify, so the readme
    // and the seeded database have to agree.
    QVERIFY(Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?", {user}), password));
    QCOMPARE(lines.value(at + 3),
             QStringLiteral("A felhasználó, és jelszó megadásánál a kis, és nagybetű különbsége fontos."));
}

// QTEST_MAIN builds the application object that the widgets need and runs the private slots in
// their declared order.
QTEST_MAIN(TestNevjegy)
#include "tst_nevjegy.moc"
