#pragma once
// Shared fixtures of the tests.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/db/Database.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <vector>

class ListWindow;
class QAbstractItemView;
class QDialog;
class QWidget;

// The bytes of a file; the text "<missing>" when it cannot be read, so that a
// missing file never passes for an empty one.
QByteArray fileBytes(const QString &path);

// Every row sql gives (with binds), its values joined by separator and a null
// shown as nullText: a table's rows as the tests compare them.
QStringList storedRows(const QString &sql, const QVariantList &binds = {}, const QString &nullText = "null",
                       QChar separator = u'|');

// Three more rows in every table of the layout, each field by its kind:
// Hungarian texts, reals, dates, times; the second row empty wherever the key
// allows; the third row's numbers leave a gap after the second's. Then a halfaj
// key given and deleted (DeletedHalfaj), which no counter may give again.
void fillEveryTable(const QString &connection = Db::Regiszter);
inline constexpr qint64 DeletedHalfaj = 100100;

// For every table of the layout, its name, row count and the sum of each
// numeric field (reals to 12 digits, as engines add in their own order): what
// a copy of the tables must keep.
QStringList countsAndSums(const QString &connection = Db::Regiszter);

// Types text into w one key event per character, as a user would; unlike
// QTest::keyClicks it takes letters beyond Latin-1 (ő, ű).
void typeText(QWidget *w, const QString &text);

// A temporary data root with a data folder made as an installation makes it;
// folders() points at it and the connection regiszter is open on it. With
// VORN_TEST_ENGINE=PostgreSQL the tables live in a new database of the tests'
// own cluster, made as the register makes an empty server database.
class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();
    QString root() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + "/Data"; }
    // Where the tables are: the embedded file or the test database.
    const Db::ServerSettings &server() const { return m_server; }
    // Opens one more connection on the same tables, as another workstation does.
    void openOther(const QString &name, FolderLock::Use use = FolderLock::Use::Shared) const;

private:
    QTemporaryDir m_dir;
    Db::ServerSettings m_server;
};

// While it lives, this thread writes only where the permissions let it, as a
// user does: root's power to write anywhere is set aside. reason() says why
// that could not be done (the test then skips); empty when it was.
class WithoutWriteOverride {
public:
    WithoutWriteOverride();
    ~WithoutWriteOverride();
    WithoutWriteOverride(const WithoutWriteOverride &) = delete;
    WithoutWriteOverride &operator=(const WithoutWriteOverride &) = delete;
    const QString &reason() const { return m_reason; }

private:
    bool m_dropped = false;
    QString m_reason;
};

// Runs call, which shows a modal dialog, and meanwhile runs act on that dialog as
// soon as it is the active window. True when act closed the dialog; one that act
// left open is rejected then, so a test never waits for a click. A dialog open
// before call (the one whose act calls this) is never taken for call's.
bool driveModal(const std::function<void()> &call, const std::function<void(QDialog *)> &act);

// The same for every modal dialog call shows, one after another: act runs on
// each in turn. Gives how many came.
int driveModals(const std::function<void()> &call, const std::function<void(QDialog *)> &act);

// Clicks the cell at row and column of view, then double-clicks it, as a user
// picks a row.
void doubleClickCell(QAbstractItemView *view, int row, int column = 0);

// While it lives, the documents that reports send to the preview or the
// printer are kept here instead of being shown or printed.
struct CapturedReports {
    std::vector<ReportDocument> docs;
    std::vector<ReportOutputMode> modes;
    CapturedReports();
    ~CapturedReports();
    // The one document sent; fails the test run when there were more or none.
    const ReportDocument &only() const;
};

// Over every page of a laid-out document: the texts bands of a kind printed;
// those of them whose box starts left mm from the paper's edge; the first text
// equal to text, or nullptr.
std::vector<const ReportText *> textsOf(const ReportDocument &doc, ReportBand::Kind band);
QStringList column(const ReportDocument &doc, ReportBand::Kind band, double left);
const ReportText *findIn(const ReportDocument &doc, const QString &text);

// The ways a user closes a list window.
enum class CloseBy { Esc, Enter, Bezar, Elfogad, CloseBox, DoubleClick };
Q_DECLARE_METATYPE(CloseBy)

// Closes w that way: Esc or Enter on the grid, the Bezár or Elfogad tool
// button, the close box, or a double click on the grid's row `row`.
void closeListWindow(ListWindow *w, CloseBy way, int row = 1);
