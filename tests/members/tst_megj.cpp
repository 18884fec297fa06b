// A member's attached documents: the list in path order, the entry dialog with
// its browse button (the short name proposed only while empty), cancel after
// browsing, the delete question, and opening a document without running it.
#include "foundation/Beall.h"
#include "members/Megj.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/ui/GridView.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Reads a member's documents straight from the megj table in path order, as short name|path|date.
QStringList stored(int ugyfel = 1)
{
    Db::Statement st("SELECT doknev_rovid, doknev, datum FROM megj WHERE ugyfel = ? ORDER BY doknev");
    st.bind(QVariantList{ugyfel});
    QStringList rows;
    while (st.step())
        rows << st.column(0).toString() + "|" + st.column(1).toString() + "|" + st.column(2).toString();
    return rows;
}

// The helpers below find a control by name: BitBtn1 browses for a file and Button1 confirms.
QLineEdit *edit(QDialog *d, const char *name) { return d->findChild<QLineEdit *>(name); }
void browse(QDialog *d) { d->findChild<QToolButton *>("BitBtn1")->click(); }
void ok(QDialog *d) { d->findChild<QPushButton *>("Button1")->click(); }

} // namespace

class TestMegj : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetBehaviour(); }
    // Member 1's two documents are inserted out of path order, and member 2's document checks that
    // the list is filtered by member. The window is opened for member 1 and shown.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        MessageBoxHook::arm();
        DocumentHook::arm();
        Db::exec("INSERT INTO megj (ugyfel, doknev, doknev_rovid, datum) VALUES "
                 "(1, '/iratok/b_kerelem.pdf', 'kérelem', '2026-01-05'), (1, '/iratok/a_igazolas.pdf', 'igazolás', "
                 "'2026-06-01'), (2, '/iratok/mase.pdf', 'másé', '2026-01-01')");
        m_w = std::make_unique<Tfrm_Megj>(1, QStringLiteral("Kiss Péter"));
        m_w->Tbl()->open();
        m_w->show();
    }
    void cleanup()
    {
        // The window is destroyed before the hooks are cleared and the data folder is removed.
        m_w.reset();
        FileDialogHook::clear();
        DocumentHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void listInPathOrder()
    {
        QCOMPARE(m_w->findChild<QLabel *>("lblNev")->text(), QString("Kiss Péter"));
        QCOMPARE(m_w->Tbl()->recordCount(), 2);
        QCOMPARE(m_w->Tbl()->valueAt(0, "doknev_rovid").toString(), QString("igazolás")); // a_ before b_
        QCOMPARE(m_w->Tbl()->valueAt(1, "doknev_rovid").toString(), QString("kérelem"));
        QCOMPARE(m_w->statusPanel(0)->text(), QString("2 / 1"));
    }

    void browseProposesTheShortNameOnlyWhileEmpty()
    {
        // Two answers are queued, and the two browse clicks use them in order.
        FileDialogHook::expect(m_folder->root() + "/levelek/tagsagi.docx");
        FileDialogHook::expect(m_folder->root() + "/levelek/masik.odt");
        QVERIFY(driveModal([this] { m_w->aUj()->trigger(); },
                           [](QDialog *d) {
                               browse(d);
                               QCOMPARE(edit(d, "DBEdit3")->text(), QString("tagsagi.docx"));
                               browse(d); // the path changes, the short name stays
                               ok(d);
                           }));
        // The short name comes from the first browse and the path from the second. The date is
        // today's in ISO form.
        QVERIFY(stored().contains("tagsagi.docx|" + m_folder->root() + "/levelek/masik.odt|" +
                                  QDate::currentDate().toString(Qt::ISODate)));
        QCOMPARE(FileDialogHook::asked().size(), 2);
    }

    void typedShortNameStays()
    {
        FileDialogHook::expect(m_folder->root() + "/x.pdf");
        QVERIFY(driveModal([this] { m_w->aUj()->trigger(); },
                           [](QDialog *d) {
                               // The typed short name is not empty, so browsing does not replace
                               // it.
                               typeText(edit(d, "DBEdit3"), "saját név");
                               browse(d);
                               ok(d);
                           }));
        QVERIFY(stored().contains("saját név|" + m_folder->root() + "/x.pdf|" +
                                  QDate::currentDate().toString(Qt::ISODate)));
    }

    // Edits the current record, igazolás, which is first in path order. Escape must undo both the
    // emptied short name and the path that browsing filled in.
    void cancelAfterBrowseRestores()
    {
        const QStringList before = stored();
        const QString file = m_folder->root() + "/uj.pdf";
        FileDialogHook::expect(file);
        QVERIFY(driveModal([this] { m_w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               edit(d, "DBEdit3")->selectAll();
                               QTest::keyClick(edit(d, "DBEdit3"), Qt::Key_Backspace); // the short name emptied
                               browse(d);
                               // The path is shown with native separators.
                               QCOMPARE(edit(d, "DBEdit2")->text(), QDir::toNativeSeparators(file));
                               QCOMPARE(edit(d, "DBEdit3")->text(), QString("uj.pdf"));
                               QTest::keyClick(d, Qt::Key_Escape);
                           }));
        QCOMPARE(stored(), before);
        QCOMPARE(m_w->Tbl()->value("doknev").toString(), QString("/iratok/a_igazolas.pdf"));
        QCOMPARE(m_w->Tbl()->value("doknev_rovid").toString(), QString("igazolás"));
    }

    void deleteAsksFirst()
    {
        // Each queued answer is given to the next question. No keeps both rows, and Yes deletes
        // the current row.
        MessageBoxHook::expect(QMessageBox::No);
        m_w->aTorol()->trigger();
        QCOMPARE(stored().size(), 2);
        QCOMPARE(MessageBoxHook::shown().last().text, QString("Valóban töröljem a bejegyzést?"));
        QCOMPARE(MessageBoxHook::shown().last().caption, QString("Megerősítés"));
        MessageBoxHook::expect(QMessageBox::Yes);
        m_w->aTorol()->trigger();
        QCOMPARE(stored(), QStringList({"kérelem|/iratok/b_kerelem.pdf|2026-01-05"}));

        // A key part, the path is never null in the storage; an empty list has no row to delete.
        MessageBoxHook::expect(QMessageBox::Yes);
        m_w->aTorol()->trigger();
        QVERIFY(m_w->Tbl()->isEmpty());
        const int asked = MessageBoxHook::shown().size();
        m_w->aTorol()->trigger();
        QCOMPARE(MessageBoxHook::shown().size(), asked);
        // Member 2's document is untouched by all the deletes.
        QCOMPARE(stored(2).size(), 1); // the other member's stays
    }

    void openHandsThePathToTheDesktop()
    {
        // The hook records whether the path was opened as a document or started as a program. Only
        // the opened list may grow.
        m_w->findChild<QAction *>("aMegnyit")->trigger();
        QCOMPARE(DocumentHook::opened(), QStringList{"/iratok/a_igazolas.pdf"});
        QVERIFY(DocumentHook::started().isEmpty());
    }

    // As in the other list windows, a command on an empty list does nothing.
    void openOnAnEmptyListDoesNothing()
    {
        // Removes records from the data set until the list is empty.
        while (!m_w->Tbl()->isEmpty())
            m_w->Tbl()->remove();
        m_w->findChild<QAction *>("aMegnyit")->trigger();
        QVERIFY(DocumentHook::opened().isEmpty());
        QVERIFY(MessageBoxHook::shown().isEmpty());
    }

    void doubleClickDoesNothing()
    {
        // driveModals returns the number of dialogs shown, so 0 means the double click opened
        // none. The data set also stays in Browse, so no edit was started.
        QCOMPARE(driveModals([this] { doubleClickCell(m_w->grid(), 0); }, [](QDialog *d) { d->reject(); }), 0);
        QCOMPARE(m_w->Tbl()->state(), DataSet::State::Browse);
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<Tfrm_Megj> m_w;
};

QTEST_MAIN(TestMegj)
#include "tst_megj.moc"
