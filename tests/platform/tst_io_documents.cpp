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
};

QTEST_MAIN(TestDocuments)
#include "tst_io_documents.moc"
