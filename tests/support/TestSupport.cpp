/*
 * Fixtures for the tests: a throwaway installation whose tables live in an SQLite file or, with
 * the PostgreSQL engine, in a new database of the process's test cluster; table fillers and
 * fingerprints for comparing data; helpers that type, click and answer modal dialogs; and capture
 * of report documents. The table helpers work on a connection that is already open, as a
 * TestDataFolder leaves it. Several types are scope guards whose destructor undoes what the
 * constructor set: the data connection, root's write override, the report output hook.
 */
#include "tests/support/TestSupport.h"
#include "tests/support/PgCluster.h"

#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ListWindow.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

TestDataFolder::TestDataFolder()
{
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    // Vorn.ini beside the "program" makes the temporary folder a self-contained installation.
    QFile ini(m_dir.filePath("Vorn.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Alapertek]\n");
    ini.close();
    folders() = Folders::fix(m_dir.path(), QString(), QRect(0, 0, 1280, 1024));
    if (PgCluster::testEngine() == Db::Engine::SQLite) {
        DataFolder::create(data());
        return;
    }
    // The folder keeps pictures and archives; the tables are on the server
    // only, so nothing can pass by reading a file of its own.
    QVERIFY(QDir().mkpath(data()));
    try {
        m_server = PgCluster::newDatabase(PgCluster::Contents::Layout);
        // Where the programs the tests start (other workstations) find it, as the register does.
        IniFile ini(m_dir.filePath("Vorn.ini"));
        // With the server settings in the Vorn.ini beside the data folder, a child process such as
        // vorn_editor opens the same database from the folder alone.
        m_server.write(ini);
        if (!ini.save())
            throw VornError(QStringLiteral("Vorn.ini cannot be written"));
        Db::open(data(), m_server);
    } catch (const VornError &e) {
        // The reason first, then the test ends here.
        QTest::qFail(qPrintable(e.message()), __FILE__, __LINE__);
        throw;
    }
}

void TestDataFolder::openOther(const QString &name, FolderLock::Use use) const
{
    Db::open(data(), m_server, name, use);
}

TestDataFolder::~TestDataFolder()
{
    Db::close();
}

#ifdef Q_OS_LINUX
// Sets root's write override (CAP_DAC_OVERRIDE) of this thread on or off;
// false when the system refuses.
static bool setWriteOverride(bool on)
{
    // Version 3 of the capability interface uses _LINUX_CAPABILITY_U32S_3 words per set;
    // CAP_DAC_OVERRIDE is a low capability number, so its bit is in the first word.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    // An effective bit can be raised again only while its permitted bit is set; without that the
    // override could not be restored, so nothing is changed.
    if (syscall(SYS_capget, &header, caps) != 0 || !(caps[0].permitted & (1u << CAP_DAC_OVERRIDE)))
        return false;
    if (on)
        caps[0].effective |= 1u << CAP_DAC_OVERRIDE;
    else
        caps[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    return syscall(SYS_capset, &header, caps) == 0;
}
#endif

WithoutWriteOverride::WithoutWriteOverride()
{
#ifdef Q_OS_LINUX
    if (geteuid() != 0)
        return;  // an ordinary user already
    // The destructor restores the override only when it was really dropped here.
    m_dropped = setWriteOverride(false);
    if (!m_dropped)
        m_reason = QStringLiteral("root's write override cannot be set aside here");
#else
    m_reason = QStringLiteral("setting aside the write override is done on Linux only");
#endif
}

WithoutWriteOverride::~WithoutWriteOverride()
{
#ifdef Q_OS_LINUX
    if (m_dropped)
        setWriteOverride(true);
#endif
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList storedRows(const QString &sql, const QVariantList &binds, const QString &nullText,
                       QChar separator)
{
    Db::Statement st(sql);
    st.bind(binds);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int i = 0; i < st.columnCount(); ++i)
            values << (st.column(i).isNull() ? nullText : st.column(i).toString());
        rows << values.join(separator);
    }
    return rows;
}

void fillEveryTable(const QString &connection)
{
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names, marks;
        for (const Schema::Field &f : t.fields) {
            names << Db::quotedName(f.name);
            marks << "?";
        }
        Db::Statement ins("INSERT INTO " + Db::quotedName(t.name) + " (" + names.join(", ") + ") VALUES (" +
                              marks.join(", ") + ")",
                          connection);
        for (int r = 0; r < 3; ++r) {
            QVariantList row;
            for (const Schema::Field &f : t.fields) {
                if (r == 1 && !t.key.contains(f.name)) {
                    row << QVariant();
                    continue;
                }
                // Rows 0 and 2 fill every field, row 1 only the key fields. Numbers: row 0 gives
                // 100000, row 1 gives 100010, row 2 gives 100000 + 20 + 37 = 100057, leaving
                // 100011 to 100056 unused; all stay below DeletedHalfaj (100100).
                const int n = 100000 + r * 10 + (r == 2 ? 37 : 0);
                switch (f.type) {
                case Schema::Type::Integer:
                case Schema::Type::AutoInc:
                    row << n;
                    break;
                case Schema::Type::Real:
                    // A repeating fraction, so any change in how reals are stored or summed shows
                    // up in countsAndSums.
                    row << (r == 0 ? 1234.5678 : -0.1 / 3.0);
                    break;
                case Schema::Type::Date:
                    row << QStringLiteral("2024-02-29");
                    break;
                case Schema::Type::Time:
                    row << QStringLiteral("13:45:10");
                    break;
                case Schema::Type::Timestamp:
                    row << QStringLiteral("1999-12-31 23:59:58");
                    break;
                case Schema::Type::Text:
                case Schema::Type::Memo: {
                    const QString s = QString::number(r) + QStringLiteral("Árvíztűrő tükörfúrógép, Őszike Ödön 'csíz'");
                    // The leading row digit keeps the texts of different rows distinct even when
                    // the width cuts the rest off; a width of 0 or less means no limit.
                    row << (f.width > 0 ? s.left(f.width) : s);
                    break;
                }
                }
            }
            ins.bind(row);
            ins.step();
            // reset() lets the same prepared insert run again with the next row's binds.
            ins.reset();
        }
    }
    Db::exec(QStringLiteral("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (?, 'törölt')"), {DeletedHalfaj}, connection);
    Db::exec(QStringLiteral("DELETE FROM halfaj WHERE halfaj = ?"), {DeletedHalfaj}, connection);
}

QStringList countsAndSums(const QString &connection)
{
    QStringList out;
    for (const Schema::Table &t : Schema::tables()) {
        // count(*) comes first, then one sum per numeric field in field order; text, date and time
        // fields are left out.
        QStringList terms{QStringLiteral("count(*)")};
        for (const Schema::Field &f : t.fields)
            if (f.type == Schema::Type::Integer || f.type == Schema::Type::AutoInc || f.type == Schema::Type::Real)
                terms << "sum(" + Db::quotedName(f.name) + ")";
        Db::Statement st("SELECT " + terms.join(", ") + " FROM " + Db::quotedName(t.name), connection);
        // An aggregate without GROUP BY gives exactly one row, so one step is enough; the sums of
        // an empty table come back null and are printed as null.
        st.step();
        QStringList values{t.name};
        for (int i = 0; i < st.columnCount(); ++i)
            values << (st.kind(i) == Db::Kind::Null   ? QStringLiteral("null")
                       : st.kind(i) == Db::Kind::Real ? QString::number(st.real(i), 'g', 12)
                                                      : QString::number(st.integer(i)));
        out << values.join(' ');
    }
    return out;
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

namespace {

// Runs call and meanwhile act on the modal dialogs it shows, as each becomes the
// active window; only on the first when once. Gives how many were acted on.
int drive(const std::function<void()> &call, bool once, const std::function<void(QDialog *)> &act)
{
    int count = 0;
    // The dialog already modal when drive starts, such as the one whose act called this, is set
    // aside so it is never acted on.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer timer;
    // Fires every 10 ms from inside the event loop that the modal dialog in call runs, so act runs
    // while call is still blocked.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A new dialog is taken only once it is the active window, so the keys and clicks that act
        // sends reach it.
        if (!dlg || dlg == before || !dlg->isActiveWindow())
            return;
        ++count;
        // Stopped before act runs, since act may open and drive further modals whose loops would
        // fire this timer again.
        if (once)
            timer.stop();
        act(dlg);
        // A dialog that act left open is rejected so its exec returns and call goes on.
        if (dlg->isVisible())
            dlg->reject();
    });
    timer.start(10);
    call();
    return count;
}

} // namespace

bool driveModal(const std::function<void()> &call, const std::function<void(QDialog *)> &act)
{
    bool closed = false;
    drive(call, true, [&](QDialog *dlg) {
        act(dlg);
        // Read before drive rejects the dialog, so it tells whether act itself closed it.
        closed = !dlg->isVisible();
    });
    return closed;
}

int driveModals(const std::function<void()> &call, const std::function<void(QDialog *)> &act)
{
    return drive(call, false, act);
}

void doubleClickCell(QAbstractItemView *view, int row, int column)
{
    // The centre of the cell's visual rectangle; the first click makes that cell current before
    // the double click.
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

CapturedReports::CapturedReports()
{
    // The hook holds this, so it is valid only while this object lives; the destructor clears it
    // before this goes.
    ReportOutputHook::set([this](const ReportDocument &d, ReportOutputMode m) {
        docs.push_back(d);
        modes.push_back(m);
    });
}

CapturedReports::~CapturedReports()
{
    ReportOutputHook::clear();
}

const ReportDocument &CapturedReports::only() const
{
    // qFatal ends the whole test process, not only the current test.
    if (docs.size() != 1)
        qFatal("expected one document, got %d", int(docs.size()));
    return docs.front();
}

std::vector<const ReportText *> textsOf(const ReportDocument &doc, ReportBand::Kind band)
{
    std::vector<const ReportText *> out;
    for (const ReportPage &p : doc.pages)
        for (const ReportText *t : p.textsOf(band))
            out.push_back(t);
    return out;
}

QStringList column(const ReportDocument &doc, ReportBand::Kind band, double left)
{
    QStringList out;
    for (const ReportText *t : textsOf(doc, band))
        if (qAbs(t->rect.left() - left) < 0.05)
            out << t->text;
    return out;
}

const ReportText *findIn(const ReportDocument &doc, const QString &text)
{
    // Pages are searched in order, so the first match on the earliest page wins.
    for (const ReportPage &p : doc.pages)
        if (const ReportText *t = p.find(text))
            return t;
    return nullptr;
}

void closeListWindow(ListWindow *w, CloseBy way, int row)
{
    switch (way) {
    case CloseBy::Esc:
        QTest::keyClick(w->grid(), Qt::Key_Escape);
        break;
    case CloseBy::Enter:
        QTest::keyClick(w->grid(), Qt::Key_Return);
        break;
    case CloseBy::Bezar:
        // Clicks the widget the tool bar made for the action, as a user does, rather than
        // triggering the action directly.
        QTest::mouseClick(w->toolBar()->widgetForAction(w->aBezar()), Qt::LeftButton);
        break;
    case CloseBy::Elfogad:
        QTest::mouseClick(w->toolBar()->widgetForAction(w->aElfogad()), Qt::LeftButton);
        break;
    case CloseBy::CloseBox:
        w->close();
        break;
    case CloseBy::DoubleClick:
        // Double-clicks the given row in column 0.
        doubleClickCell(w->grid(), row);
        break;
    }
}
