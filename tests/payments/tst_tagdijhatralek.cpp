// The arrears window: the year chooser, the list of the active members who owe
// the year (its first screen shown before the rest is read), the count and
// sum, the payments window opened from a row and the row leaving once the fee
// is paid, the reminders recorded, and the CSV.
#include "output/Kimenet.h"
#include "payments/Tagdijhatralek.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/SzovegBeker.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

namespace {

const int Ev = QDate::currentDate().year();

QString nap(int ev, int ho, int n) { return QDate(ev, ho, n).toString(Qt::ISODate); }

// Members: 1 Zoltán (owes), 2 Ádám (paid this year), 3 Csaba (owes, paid last
// year), 4 Cecília (inactive), 5 Bence (left last year), 6 Dávid (paid only a
// non-fee type this year).
void adatok()
{
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
    Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES "
             "(1, 'Tagdíj', 365, 12000, 'I', 'I'), (2, 'Horgászjegy', 365, 30000, 'I', 'N')");
    const auto tag = [](int id, const char *nev, const char *aktiv, const QVariant &kilep) {
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Aktiv, Dat_kilep, Cim_irsz, Cim_varos, Cim_cim) "
                 "VALUES (?, ?, ?, 1, ?, ?, '6720', 'Szeged', 'Fő u. 1.')",
                 {id, QString::fromUtf8(nev), id, QString(aktiv), kilep});
    };
    tag(1, "Zoltán Ödön", "I", {});
    tag(2, "Ádám Éva", "I", {});
    tag(3, "Csaba Ferenc", "I", {});
    tag(4, "Cecília Nagy", "N", {});
    tag(5, "Bence Kiss", "I", nap(Ev - 1, 12, 31));
    tag(6, "Dávid Tóth", "I", {});
    const auto fizet = [](int ugyfel, int fiztip, const QString &datum, const QString &lejarat) {
        Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, 12000)",
                 {ugyfel, fiztip, datum, lejarat});
    };
    fizet(2, 1, nap(Ev, 1, 5), nap(Ev, 12, 31));
    fizet(3, 1, nap(Ev - 1, 2, 1), nap(Ev - 1, 12, 31));
    fizet(6, 2, nap(Ev, 2, 1), nap(Ev, 12, 31));
    Db::exec("INSERT INTO felszolitas (ugyfel, ev, datum, mod) VALUES (3, ?, ?, 'levél'), (3, ?, ?, 'telefon'), "
             "(3, ?, ?, 'levél')",
             {Ev, nap(Ev, 3, 1), Ev, nap(Ev, 3, 9), Ev - 1, nap(Ev - 1, 4, 1)});
}

// A long list: n more active members who owe, "Tag 00001" ... between Dávid
// and Zoltán in name order, so the list is read in several steps.
const int Sok = 2500;
void sokTag()
{
    Db::Transaction t;
    for (int i = 1; i <= Sok; ++i)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Aktiv) VALUES (?, ?, ?, 1, 'I')",
                 {100 + i, QStringLiteral("Tag %1").arg(i, 5, 10, QLatin1Char('0')), 100 + i});
    t.commit();
}

// Whether the data set had every row read when the grid first painted rows.
class ElsoFestes : public QObject {
public:
    explicit ElsoFestes(Tfrm_Tagdijhatralek &w) : m_w(w) { w.grid()->viewport()->installEventFilter(this); }
    bool festett = false;
    bool mindOlvasva = false;
    int sorok = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !festett && m_w.model()->rowCount() > 0) {
            festett = true;
            mindOlvasva = m_w.Tbl()->allRead();
            sorok = m_w.model()->rowCount();
        }
        return false;
    }

private:
    Tfrm_Tagdijhatralek &m_w;
};

QStringList sorok(Tfrm_Tagdijhatralek &w)
{
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            cells << w.model()->index(r, c).data().toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestTagdijhatralek : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        adatok();
        KimenetHook::clear();
        MessageBoxHook::arm();
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void listOfTheYear()
    {
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tagdíjhátralékosok"));
        QCOMPARE(w.evValaszto()->value(), Ev);
        QStringList titles;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            titles << w.model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"sorszám", "név", "típus", "irsz.", "város", "cím", "utolsó befizetés",
                                      "felszólítva", "utoljára"}));
        const QString tavaly = QDate(Ev - 1, 2, 1).toString("yyyy. MM. dd.");
        const QString marcius9 = QDate(Ev, 3, 9).toString("yyyy. MM. dd.");
        QCOMPARE(sorok(w), (QStringList{"3|Csaba Ferenc|Felnőtt|6720|Szeged|Fő u. 1.|" + tavaly + "|2|" + marcius9,
                                        "6|Dávid Tóth|Felnőtt|6720|Szeged|Fő u. 1.||0|",
                                        "1|Zoltán Ödön|Felnőtt|6720|Szeged|Fő u. 1.||0|"}));
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("3 tag"));

        // Last year: Ádám had not paid, Bence had not left; the reminder of that year counts.
        w.evValaszto()->setValue(Ev - 1);
        QStringList nevek;
        for (int r = 0; r < w.Tbl()->recordCount(); ++r)
            nevek << w.Tbl()->valueAt(r, "Ugyfel_nev").toString() + ":" +
                         w.Tbl()->valueAt(r, "felszolitva").toString();
        QCOMPARE(nevek, (QStringList{"Ádám Éva:0", "Bence Kiss:0", "Dávid Tóth:0", "Zoltán Ödön:0"}));
    }

    void countAndSumWithTheFeeOfTheSettings()
    {
        Db::exec("UPDATE beallit SET tagdij_osszeg = 12000");
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("3 tag, 36 000 Ft"));
        w.Tbl()->moveTo(1);
        w.Jelol();
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("3 tag, 36 000 Ft, jelölve: 1"));
        QCOMPARE(w.Kivalasztott(), QList<int>{6});
        w.Jelol();
        QCOMPARE(w.Kivalasztott(), (QList<int>{3, 6, 1}));
    }

    // Enter opens the member's payments window; a fee recorded there takes the
    // row off the list when the window closes, the others stay.
    void paymentTakesTheRowOff()
    {
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Tbl()->moveTo(2);
        QString caption, header;
        QVERIFY(driveModal([&] { QTest::keyClick(w.grid(), Qt::Key_Return); },
                           [&](QDialog *d) {
                               caption = d->windowTitle();
                               header = d->findChild<QLabel *>("DBText1")->text();
                               Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat) VALUES (1, 1, ?, ?)",
                                        {nap(Ev, 4, 1), nap(Ev, 12, 31)});
                               d->reject();
                           }));
        QCOMPARE(caption, QStringLiteral("Befizetések"));
        QCOMPARE(header, QStringLiteral("Zoltán Ödön"));
        QCOMPARE(sorok(w).size(), 2);
        QVERIFY(!sorok(w).join('\n').contains("Zoltán"));

        // A payment that does not pay the year leaves the row where it is.
        w.Tbl()->moveTo(1);
        QVERIFY(driveModal([&] { doubleClickCell(w.grid(), 1, 1); },
                           [&](QDialog *d) {
                               Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat) VALUES (6, 2, ?, ?)",
                                        {nap(Ev, 4, 1), nap(Ev, 12, 31)});
                               d->reject();
                           }));
        QCOMPARE(sorok(w).size(), 2);
    }

    // A long list paints its first screen before the rest is read; the rest
    // comes in steps, the grid growing under the user's row and scroll, and the
    // status gives the count and sum once every row is read.
    void firstScreenBeforeTheRest()
    {
        sokTag();
        Db::exec("UPDATE beallit SET tagdij_osszeg = 12000");
        Tfrm_Tagdijhatralek w;
        ElsoFestes festes(w);
        w.Megnyit();
        w.show();
        QTRY_VERIFY(festes.festett);
        QVERIFY(!festes.mindOlvasva);
        QVERIFY2(festes.sorok < Sok, qPrintable(QString::number(festes.sorok)));
        if (!w.Tbl()->allRead())
            QVERIFY2(w.statusPanel(1)->text().startsWith(QStringLiteral("olvasás… ")), qPrintable(w.statusPanel(1)->text()));
        w.Tbl()->moveTo(5);
        QScrollBar *gorgeto = w.grid()->verticalScrollBar();
        gorgeto->setValue(gorgeto->maximum());  // the current row out of sight
        const int gorgetve = gorgeto->value();
        QVERIFY(gorgetve > 100);
        QTRY_VERIFY(w.Tbl()->allRead());
        QCOMPARE(w.model()->rowCount(), Sok + 3);
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("2503 tag, 30 036 000 Ft"));
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("2503: 6"));
        QCOMPARE(w.grid()->currentIndex().row(), 5);
        QCOMPARE(gorgeto->value(), gorgetve);
        QCOMPARE(w.model()->index(Sok + 2, 1).data().toString(), QStringLiteral("Zoltán Ödön"));
    }

    // Keys that go towards the end reach rows not read yet: Ctrl+End the last
    // row of the whole list, PgDn and Down past the rows read so far.
    void keysReachRowsNotReadYet_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromLastRead");
        QTest::addColumn<int>("expected");  // -1: past the rows read before the key
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << false << Sok + 2;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << true << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << true << -1;
    }
    void keysReachRowsNotReadYet()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fromLastRead);
        QFETCH(int, expected);
        sokTag();
        Tfrm_Tagdijhatralek w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Megnyit();  // the first screen read; no events run until the key
        const int olvasott = w.Tbl()->recordCount();
        QVERIFY(!w.Tbl()->allRead());
        if (fromLastRead)
            w.Tbl()->moveTo(olvasott - 1);
        QTest::keyClick(w.grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const int sor = w.Tbl()->currentRow();
        QCOMPARE(w.grid()->currentIndex().row(), sor);
        if (expected >= 0) {
            QCOMPARE(sor, expected);
            QCOMPARE(w.Tbl()->value("Ugyfel_nev").toString(), QStringLiteral("Zoltán Ödön"));
        } else {
            QVERIFY2(sor > olvasott - 1, qPrintable(QStringLiteral("%1 of %2 read").arg(sor).arg(olvasott)));
            QCOMPARE(w.Tbl()->value("Ugyfel_nev").toString(), QStringLiteral("Tag %1").arg(sor - 1, 5, 10, QLatin1Char('0')));
        }
        QTRY_VERIFY(w.Tbl()->allRead());
        QCOMPARE(w.Tbl()->currentRow(), sor);
    }

    // Enter while the list is still read: the whole list is read first, and
    // after the payments window only the paid member's row leaves; the list is
    // not read again (a member who came to owe meanwhile is not there yet).
    void paidRowLeavesWithoutReadingTheListAgain()
    {
        sokTag();
        Tfrm_Tagdijhatralek w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Megnyit();
        QVERIFY(!w.Tbl()->allRead());
        QCOMPARE(w.Tbl()->value("Ugyfel_nev").toString(), QStringLiteral("Csaba Ferenc"));
        int olvasva = -1;
        QVERIFY(driveModal([&] { QTest::keyClick(w.grid(), Qt::Key_Return); },
                           [&](QDialog *d) {
                               olvasva = w.Tbl()->recordCount();
                               Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat) VALUES (3, 1, ?, ?)",
                                        {nap(Ev, 4, 1), nap(Ev, 12, 31)});
                               Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Aktiv) "
                                        "VALUES (99, 'Ábel Új', 99, 1, 'I')");
                               d->reject();
                           }));
        QCOMPARE(olvasva, Sok + 3);
        QCOMPARE(w.Tbl()->recordCount(), Sok + 2);
        QCOMPARE(w.Tbl()->currentRow(), 0);
        QCOMPARE(w.model()->index(0, 1).data().toString(), QStringLiteral("Dávid Tóth"));
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("2502 tag"));
        for (int r = 0; r < w.Tbl()->recordCount(); ++r)
            QVERIFY(w.Tbl()->valueAt(r, "Ugyfel").toInt() != 99);
    }

    // Another year chosen, before the first screen of the list is painted or
    // once it is read whole: the new year's list is read from its start, its
    // first screen painted before the rest, and the status counts the new
    // year's members alone.
    void anotherYear_data()
    {
        QTest::addColumn<bool>("afterRead");
        QTest::newRow("before the first paint") << false;
        QTest::newRow("after the list was read") << true;
    }
    void anotherYear()
    {
        QFETCH(bool, afterRead);
        sokTag();
        Tfrm_Tagdijhatralek w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Megnyit();
        if (afterRead)
            QTRY_VERIFY(w.Tbl()->allRead());
        ElsoFestes festes(w);
        w.evValaszto()->setValue(Ev - 1);
        QTRY_VERIFY(festes.festett);
        QVERIFY(!festes.mindOlvasva);
        QTRY_VERIFY(w.Tbl()->allRead());
        QCOMPARE(w.Tbl()->recordCount(), Sok + 4);  // Ádám had not paid, Bence had not left
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("2504 tag"));
        QCOMPARE(w.model()->index(0, 1).data().toString(), QStringLiteral("Ádám Éva"));
        QCOMPARE(w.model()->index(Sok + 3, 1).data().toString(), QStringLiteral("Zoltán Ödön"));
    }

    void reminderRecordedAnotherWay()
    {
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        w.Tbl()->moveTo(2);
        QVERIFY(driveModal([&] { w.findChild<QAction *>("aRogzit")->trigger(); },
                           [&](QDialog *d) {
                               d->findChild<QLineEdit *>("edtErtek")->setText("személyesen");
                               d->findChild<QPushButton *>("btnOK")->click();
                           }));
        QCOMPARE(storedRows("SELECT ugyfel, ev, datum, mod FROM felszolitas WHERE mod = 'személyesen'"),
                 QStringList{QStringLiteral("1|%1|%2|személyesen").arg(Ev).arg(QDate::currentDate().toString(Qt::ISODate))});
        QCOMPARE(w.Tbl()->valueAt(2, "felszolitva").toInt(), 1);
    }

    // With nobody on the list the letters, envelopes and labels print nothing:
    // to the label sheet no members would mean every member.
    void emptyListPrintsNothing()
    {
        Db::exec("UPDATE ugyfel SET Aktiv = 'N'");
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        QCOMPARE(w.Tbl()->recordCount(), 0);
        CapturedReports out;
        KimenetHook::expect(1);
        for (const char *a : {"aLevel", "aBoritek", "aCimke"})
            QCOMPARE(driveModals([&] { w.findChild<QAction *>(a)->trigger(); }, [](QDialog *d) { d->reject(); }), 0);
        QVERIFY(out.docs.empty());
        QCOMPARE(KimenetHook::asked(), 0);
    }

    void csvOfTheList()
    {
        Tfrm_Tagdijhatralek w;
        w.Tbl()->open();
        const QString file = m_folder->root() + "/hatralek.csv";
        QString proposed;
        KimenetHook::expect(2);
        driveModal([&] { w.findChild<QAction *>("aNyomtat")->trigger(); },
                   [&](QDialog *d) {
                       auto *edit = d->findChild<QLineEdit *>("Edit1");
                       proposed = edit->text();
                       edit->setText(file);
                       d->findChild<QPushButton *>("Button1")->click();
                   });
        QVERIFY2(proposed.endsWith(QStringLiteral("Tagdíjhátralék %1.csv").arg(Ev)), qPrintable(proposed));
        // One line a member who owes (the code page aside, their postal code and name show it).
        const QByteArray csv = fileBytes(file);
        QCOMPARE(csv.count("6720"), 3);
        QVERIFY2(csv.contains("Csaba Ferenc"), csv.constData());
        QVERIFY(!csv.contains("Bence Kiss") && !csv.contains("Nagy"));
        QVERIFY(w.Tbl()->isOpen());  // the window's list stays
    }
};

QTEST_MAIN(TestTagdijhatralek)
#include "tst_tagdijhatralek.moc"
