// Several workstations on one data folder: two connections stand for two
// workstations. An edit starts from what is stored, a post writes only what
// the user changed and never over another workstation's change unseen; the
// other data sets of the program follow a post. The same refusals hold
// between workstations in processes of their own, and the maintenance waits
// until every one of them has ended. Posting processes, some of them killed
// halfway, leave every returned post stored and the file sound.
#include "platform/db/DataSet.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

const QString B = QStringLiteral("masik");

QString stored(const QString &field, int ugyfel = 1)
{
    return Db::scalar(QStringLiteral("SELECT %1 FROM ugyfel WHERE Ugyfel = ?").arg(field), {ugyfel}).toString();
}

// What workstation B does in one go: edit member 1, set the fields, post.
void postOnB(const QVariantMap &values)
{
    DataSet ds(nullptr, B);
    ds.setTable("ugyfel");
    ds.open();
    QVERIFY(ds.locate("Ugyfel", 1));
    ds.edit();
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.setValue(it.key(), it.value());
    ds.post();
}

// The posts a poster process reported as returned, as "ugyfel osszeg" lines.
QStringList reported(QProcess &p)
{
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

int storedCount(const QString &post)
{
    const QStringList parts = post.split(' ');
    return Db::scalar("SELECT count(*) FROM ugyfel_fiz WHERE ugyfel = ? AND osszeg = ?",
                      {parts.value(0).toInt(), parts.value(1).toInt()})
        .toInt();
}

// A workstation in a process of its own (vorn_editor), driven line by line.
class Editor {
public:
    explicit Editor(const QString &dataFolder)
    {
        m_p.start(VORN_EDITOR, {dataFolder});
        m_first = answer();
    }
    ~Editor() { end(); }
    // "open" once its member list is open; otherwise why it is not.
    const QString &first() const { return m_first; }
    // Its answer to one command: "ok" or "refused <message>".
    QString say(const QString &command)
    {
        send(command);
        return answer();
    }
    // One command given, its answer read later.
    void send(const QString &command) { m_p.write(command.toUtf8() + '\n'); }
    // The process ended, its connection gone with it.
    void end()
    {
        m_p.closeWriteChannel();
        m_p.waitForFinished(30000);
    }

    QString answer()
    {
        while (!m_p.canReadLine() && m_p.waitForReadyRead(30000)) {
        }
        return m_p.canReadLine() ? QString::fromUtf8(m_p.readLine()).trimmed()
                                 : QString::fromUtf8(m_p.readAllStandardError()).trimmed();
    }

private:
    QProcess m_p;
    QString m_first;
};

// The file's own check finds it sound; a server keeps its own tables sound.
bool sound()
{
    return Db::engine() != Db::Engine::SQLite || Db::scalar("PRAGMA integrity_check").toString() == "ok";
}

} // namespace

class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editStartsFromWhatIsStored();
    void otherFieldsChangedElsewhereAreKept();
    void sameFieldChangedElsewhereRefusesThePost();
    void editOfRowDeletedMeanwhile();
    void unchangedPostWritesNothing();
    void lookupsFollowAPostThroughAnotherDataSet();
    void sameFieldChangedInAnotherProcessRefusesThePost();
    void rowDeletedByAnotherProcessRefusesTheEdit();
    void maintenanceWaitsForEveryWorkstationProcess();
    void keyLeftOutByTwoWorkstationsAtOnce();
    void postersInParallelLoseNothing();
    void killedPostersLeaveEveryReturnedPost();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<DataSet> m_a; // workstation A's member list, member 1 shown
};

void TestWorkstations::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', 255), (2, 'Ifjúsági', -1)");
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Tipus, Telefon, Cim_cim, Dat_tag) VALUES "
             "(1, 'Kiss Péter', 1, '111', 'Régi utca 1', '2026-01-01'), (2, 'Nagy Éva', 2, '999', 'Fő tér 2', NULL)");
    m_folder->openOther(B);
    m_a = std::make_unique<DataSet>();
    m_a->setTable("ugyfel", "Ugyfel_nev");
    m_a->open();
    QVERIFY(m_a->locate("Ugyfel", 1));
    QCOMPARE(m_a->value("Telefon").toString(), QString("111")); // read and kept by the list
}

void TestWorkstations::cleanup()
{
    m_a.reset();
    Db::close(B);
    m_folder.reset();
}

void TestWorkstations::editStartsFromWhatIsStored()
{
    postOnB({{"Telefon", "222"}});
    QSignalSpy repaint(m_a.get(), &DataSet::valuesChanged);
    m_a->edit();
    QCOMPARE(m_a->value("Telefon").toString(), QString("222"));
    QCOMPARE(m_a->valueAt(m_a->currentRow(), "Telefon").toString(), QString("222")); // the list row too
    QVERIFY(repaint.count() >= 1);
}

void TestWorkstations::otherFieldsChangedElsewhereAreKept()
{
    // Both in edit at once: B posts the phone, then A posts the address.
    m_a->edit();
    postOnB({{"Telefon", "222"}});
    m_a->setValue("Cim_cim", "Új utca 2");
    m_a->post();
    QCOMPARE(stored("Telefon"), QString("222"));
    QCOMPARE(stored("Cim_cim"), QString("Új utca 2"));
    QCOMPARE(m_a->state(), DataSet::State::Browse);
    QCOMPARE(m_a->value("Telefon").toString(), QString("222"));

    // And after B's post, from the list A read before it.
    postOnB({{"Telefon", "333"}});
    m_a->edit();
    m_a->setValue("Dat_tag", QDate(2026, 3, 1));
    m_a->post();
    QCOMPARE(stored("Telefon"), QString("333"));
    QCOMPARE(stored("Dat_tag"), QString("2026-03-01"));
}

void TestWorkstations::sameFieldChangedElsewhereRefusesThePost()
{
    m_a->edit();
    postOnB({{"Telefon", "222"}, {"Ugyfel_nev", "Kiss Péter Pál"}});
    m_a->setValue("Telefon", "333");
    m_a->setValue("Cim_cim", "Új utca 2");
    QSignalSpy buffer(m_a.get(), &DataSet::bufferChanged);
    try {
        m_a->post();
        QFAIL("the post went through");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("A sort időközben egy másik munkaállomás is módosította (Telefon). A módosítás "
                                      "nem menthető; a sor friss adatai betöltve."));
    }
    // Nothing written, still editing, the user's typing kept; the name the
    // user did not touch follows the stored row.
    QCOMPARE(stored("Telefon"), QString("222"));
    QCOMPARE(stored("Cim_cim"), QString("Régi utca 1"));
    QCOMPARE(m_a->state(), DataSet::State::Edit);
    QCOMPARE(m_a->value("Telefon").toString(), QString("333"));
    QCOMPARE(m_a->value("Cim_cim").toString(), QString("Új utca 2"));
    QCOMPARE(m_a->value("Ugyfel_nev").toString(), QString("Kiss Péter Pál"));
    QVERIFY(buffer.contains({QString("Ugyfel_nev")}));

    // Posted again once the user has seen the refusal, the typed values win.
    m_a->post();
    QCOMPARE(stored("Telefon"), QString("333"));
    QCOMPARE(stored("Cim_cim"), QString("Új utca 2"));
    QCOMPARE(stored("Ugyfel_nev"), QString("Kiss Péter Pál"));
}

void TestWorkstations::editOfRowDeletedMeanwhile()
{
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 1", {}, B);
    QCOMPARE(m_a->recordCount(), 2);
    try {
        m_a->edit();
        QFAIL("the edit began");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("A sort időközben egy másik munkaállomás törölte."));
    }
    QCOMPARE(m_a->state(), DataSet::State::Browse);
    QCOMPARE(m_a->recordCount(), 1); // reloaded
    QCOMPARE(m_a->value("Ugyfel_nev").toString(), QString("Nagy Éva"));
}

void TestWorkstations::unchangedPostWritesNothing()
{
    m_a->edit();
    m_a->setValue("Telefon", "111");                  // typed again as it was
    m_a->setValue("Dat_tag", QString("2026. 01. 01.")); // a date as text, the same day
    postOnB({{"Telefon", "222"}});
    m_a->post(); // nothing of A's differs: nothing written, no refusal
    QCOMPARE(stored("Telefon"), QString("222"));
    QCOMPARE(m_a->state(), DataSet::State::Browse);
}

void TestWorkstations::lookupsFollowAPostThroughAnotherDataSet()
{
    // The member list shows the type's name and colour; the types window renames it.
    QCOMPARE(m_a->value("tipus_nev").toString(), QString("Felnőtt"));
    DataSet types;
    types.setTable("tipus", "Tipus_nev");
    types.open();
    QVERIFY(types.locate("Tipus", 1));
    QSignalSpy repaint(m_a.get(), &DataSet::valuesChanged);
    types.edit();
    types.setValue("Tipus_nev", "Felnőtt tag");
    types.setValue("szin", 65280);
    types.post();
    QCOMPARE(repaint.count(), 1);
    QCOMPARE(m_a->value("tipus_nev").toString(), QString("Felnőtt tag"));
    QCOMPARE(m_a->value("szin").toInt(), 65280);

    // A member being edited meanwhile: its buffer's lookup follows too.
    m_a->edit();
    QVERIFY(types.locate("Tipus", 1));
    types.edit();
    types.setValue("Tipus_nev", "Rendes tag");
    types.post();
    QCOMPARE(m_a->value("tipus_nev").toString(), QString("Rendes tag"));
    m_a->cancel();

    // Deleting the type leaves the members without a name.
    QVERIFY(types.locate("Tipus", 1));
    types.remove();
    QVERIFY(m_a->value("tipus_nev").isNull());
}

void TestWorkstations::sameFieldChangedInAnotherProcessRefusesThePost()
{
    Editor a(m_folder->data()), b(m_folder->data());
    QCOMPARE(a.first(), QString("open"));
    QCOMPARE(b.first(), QString("open"));
    QCOMPARE(a.say("goto 1"), QString("ok"));
    QCOMPARE(b.say("goto 1"), QString("ok"));
    QCOMPARE(a.say("edit"), QString("ok"));
    QCOMPARE(b.say("edit"), QString("ok"));
    QCOMPARE(b.say("set Telefon 222"), QString("ok"));
    QCOMPARE(b.say("post"), QString("ok"));
    QCOMPARE(a.say("set Telefon 333"), QString("ok"));
    QCOMPARE(a.say("set Cim_cim Új utca 2"), QString("ok"));
    QCOMPARE(a.say("post"), QString("refused A sort időközben egy másik munkaállomás is módosította (Telefon). A "
                                    "módosítás nem menthető; a sor friss adatai betöltve."));
    QCOMPARE(stored("Telefon"), QString("222"));
    QCOMPARE(stored("Cim_cim"), QString("Régi utca 1"));
    // Posted again once the user has seen the refusal, the typed values win.
    QCOMPARE(a.say("post"), QString("ok"));
    QCOMPARE(stored("Telefon"), QString("333"));
    QCOMPARE(stored("Cim_cim"), QString("Új utca 2"));
}

void TestWorkstations::rowDeletedByAnotherProcessRefusesTheEdit()
{
    Editor a(m_folder->data()), b(m_folder->data());
    QCOMPARE(a.first(), QString("open"));
    QCOMPARE(b.first(), QString("open"));
    QCOMPARE(a.say("goto 1"), QString("ok"));
    QCOMPARE(b.say("goto 1"), QString("ok"));
    QCOMPARE(b.say("delete"), QString("ok"));
    QCOMPARE(a.say("edit"), QString("refused A sort időközben egy másik munkaállomás törölte."));
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel WHERE Ugyfel = 1").toInt(), 0);
}

void TestWorkstations::maintenanceWaitsForEveryWorkstationProcess()
{
    // This process is no workstation here; the two others are.
    m_a.reset();
    Db::close(B);
    Db::close();
    const auto maintenanceOpen = [this] {
        try {
            m_folder->openOther("karbantartas", FolderLock::Use::Exclusive);
            return QString("open");
        } catch (const FolderInUse &e) {
            return e.message();
        }
    };
    Editor a(m_folder->data()), b(m_folder->data());
    QCOMPARE(a.first(), QString("open"));
    QCOMPARE(b.first(), QString("open"));
    QCOMPARE(maintenanceOpen(), QString("Az adatmappát más is használja."));
    a.end();
    QCOMPARE(maintenanceOpen(), QString("Az adatmappát más is használja."));
    b.end();
    QCOMPARE(maintenanceOpen(), QString("open"));
    // While the maintenance works, a register that starts is turned away.
    Editor late(m_folder->data());
    QCOMPARE(late.first(), QString("Az adatmappán a karbantartó program dolgozik; próbálja újra, ha végzett."));
    Db::close("karbantartas");
}

// Two workstations store a row without its key at once, the first one's
// transaction still open: the second waits for the first (the file lets one
// writer in at a time, the server one key-giver per table) and then takes the
// next key, the first one's row stored by then.
void TestWorkstations::keyLeftOutByTwoWorkstationsAtOnce()
{
    Editor b(m_folder->data());
    QCOMPARE(b.first(), QString("open"));
    {
        Db::Transaction tr;
        try {
            Db::exec("INSERT INTO tipus (Tipus_nev) VALUES ('Első')");
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        b.send("exec INSERT INTO tipus (Tipus_nev) VALUES ('Második')");
        if (Db::engine() == Db::Engine::PostgreSQL)
            QTRY_VERIFY_WITH_TIMEOUT(Db::scalar("SELECT count(*) FROM pg_locks WHERE NOT granted", {}, B).toInt() > 0,
                                     10000);
        tr.commit();
    }
    QCOMPARE(b.answer(), QString("ok"));
    QCOMPARE(storedRows("SELECT Tipus, Tipus_nev FROM tipus ORDER BY Tipus"),
             (QStringList{"1|Felnőtt", "2|Ifjúsági", "3|Első", "4|Második"}));
}

void TestWorkstations::postersInParallelLoseNothing()
{
    constexpr int Processes = 4, Posts = 500;
    std::vector<std::unique_ptr<QProcess>> posters;
    for (int i = 1; i <= Processes; ++i) {
        posters.push_back(std::make_unique<QProcess>());
        posters.back()->start(VORN_POSTER, {m_folder->data(), QString::number(i), QString::number(Posts)});
    }
    QStringList returned;
    for (auto &p : posters) {
        QVERIFY(p->waitForFinished(50000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        const QByteArray errors = p->readAllStandardError();
        QVERIFY2(p->exitCode() == 0, errors.constData());
        qInfo("%s", errors.trimmed().constData()); // posts the lock refused and posted again
        returned += reported(*p);
    }
    QCOMPARE(returned.size(), Processes * Posts);
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel_fiz").toInt(), Processes * Posts);
    QCOMPARE(Db::scalar("SELECT count(*) FROM (SELECT DISTINCT ugyfel, osszeg FROM ugyfel_fiz) d").toInt(),
             Processes * Posts);
    for (const QString &post : returned)
        QCOMPARE(storedCount(post), 1);
    QVERIFY(sound());
}

void TestWorkstations::killedPostersLeaveEveryReturnedPost()
{
    for (int run = 1; run <= 20; ++run) {
        QProcess p;
        p.start(VORN_POSTER, {m_folder->data(), QString::number(100 + run), QStringLiteral("100000")});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForReadyRead(10000)); // posting has begun
        QTest::qWait(int(QRandomGenerator::global()->bounded(1, 120)));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        const QStringList returned = reported(p);
        QVERIFY(!returned.isEmpty());
        QVERIFY(sound());
        for (const QString &post : returned)
            QCOMPARE(storedCount(post), 1);
        // At most the one post under way when it was killed went in unreported.
        const int rows = Db::scalar("SELECT count(*) FROM ugyfel_fiz WHERE ugyfel = ?", {100 + run}).toInt();
        QVERIFY2(rows - returned.size() <= 1, qPrintable(QString("%1 rows, %2 reported").arg(rows).arg(returned.size())));
    }
}

QTEST_MAIN(TestWorkstations)
#include "tst_db_workstations.moc"
