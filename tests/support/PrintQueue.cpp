/*
 * Starts a CUPS test server through an external script, reads back the settings that the script
 * prints, and later collects the job files it drops into an output folder. The constructor and the
 * destructor call the script's start and stop on the same folder inside m_server, and takeJobs()
 * polls the output folder.
 */
#include "tests/support/PrintQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

TestPrintQueue::TestPrintQueue() : m_script(qEnvironmentVariable("VORN_PRINT_QUEUE_SCRIPT"))
{
    if (!QFile::exists(m_script)) {
        m_skip = QStringLiteral("VORN_PRINT_QUEUE_SCRIPT names no script");
        return;
    }
    QProcess p;
    p.start("bash", {m_script, "start", m_server.path() + "/cups"});
    p.waitForFinished(60000);
    // Each output line is KEY=VALUE, with the value being everything after the first '='. Keys
    // other than the two the class keeps go into this process's environment, where in-process
    // printing finds them.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString key = line.section('=', 0, 0);
        const QString value = line.section('=', 1);
        if (key == "VORN_PRINT_SKIP")
            m_skip = value;
        else if (key == "VORN_PRINT_OUT")
            m_out = value;
        else
            qputenv(key.toUtf8().constData(), value.toUtf8());
    }
    if (m_skip.isEmpty() && m_out.isEmpty())
        m_skip = QStringLiteral("the print queue script gave no queue");
    if (m_skip.isEmpty() && QStandardPaths::findExecutable("pdfinfo").isEmpty())
        m_skip = QStringLiteral("pdfinfo (poppler-utils) is not installed");
}

TestPrintQueue::~TestPrintQueue()
{
    if (QFile::exists(m_script))
        QProcess::execute("bash", {m_script, "stop", m_server.path() + "/cups"});
}

bool TestPrintQueue::hasJobs() const
{
    return !QDir(m_out).entryList({"*.prn"}, QDir::Files).isEmpty();
}

QStringList TestPrintQueue::takeJobs()
{
    QElapsedTimer t;
    t.start();
    // qWait keeps the event loop running between polls; after 30 s with no job the list comes back
    // empty.
    while (!hasJobs() && t.elapsed() < 30000)
        QTest::qWait(100);
    QStringList files;
    for (const QString &name : QDir(m_out).entryList({"*.prn"}, QDir::Files, QDir::Name))
        files << m_out + "/" + name;
    return files;
}
