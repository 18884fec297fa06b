// Opening documents: a file is handed to the desktop, never run, also when it
// is executable; a missing file is named in the message; the installation's
// own programs are started through their own call.
#include "foundation/Error.h"
#include "platform/io/Documents.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DocumentHook::clear(); }

    void executableIsOpenedNotStarted()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("csatolt.sh");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch " + dir.filePath("lefutott").toUtf8() + "\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        DocumentHook::arm();
        DokumentumNyit(script);
        ProgramIndit(dir.filePath("Ujdonsag.exe"));
        QCOMPARE(DocumentHook::opened(), QStringList{script});
        QCOMPARE(DocumentHook::started(), QStringList{dir.filePath("Ujdonsag.exe")});
        QVERIFY(!QFile::exists(dir.filePath("lefutott")));
    }

    void missingFileIsNamed_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a path") << "/nincs/ilyen/irat.pdf";
        QTest::newRow("a file address") << "file:///nincs/ilyen/irat.pdf";
        QTest::newRow("empty") << "";
    }
    void missingFileIsNamed()
    {
        QFETCH(QString, target);
        try {
            DokumentumNyit(target);
            QFAIL("no message");
        } catch (const VornError &e) {
            QVERIFY2(e.message().startsWith("A fájl nem található: "), qPrintable(e.message()));
            if (!target.isEmpty())
                QVERIFY(e.message().endsWith("/nincs/ilyen/irat.pdf"));
        }
    }

    // A desktop that has no program for any type: the file is not handed on,
    // and the message says why.
    void fileWithoutAProgramIsRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("jegyzokonyv.vornproba");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x01\x02\x03", 3));
        f.close();
        const char *vars[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
        QList<QByteArray> before;
        for (const char *v : vars) {
            before << qgetenv(v);
            qputenv(v, dir.filePath("ures").toUtf8());
        }
        QString message;
        try {
            DokumentumNyit(file);
        } catch (const VornError &e) {
            message = e.message();
        }
        for (int i = 0; i < 4; ++i)
            before[i].isEmpty() ? qunsetenv(vars[i]) : qputenv(vars[i], before[i]);
        QCOMPARE(message, QString("A fájlt nem lehet megnyitni: nincs hozzá rendelt program."));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_io_documents.moc"
