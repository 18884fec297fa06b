/*
 * Exercises IniFile, which holds a settings file as its lines of text, so rewriting the file
 * changes only the keys that were set. Text comes in through setText() or the path constructor and
 * goes out through text() or save(). Section and key lookups ignore case, and lines that cannot be
 * read stay where they are without being taken as keys. The cases cover where new keys and
 * sections go, how numbers and booleans are parsed, each line being decoded on its own from UTF-8
 * or code page 1250, and a failed save leaving the old file and no temporary files behind.
 */
#include "foundation/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the marker <unreadable> when the file cannot be opened, so a comparison with the
// expected bytes fails instead of matching an empty file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Counts as written only when every byte went out, so a short write fails the QVERIFY around
    // the call.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A settings file as an older installation and other windows leave it.
const char *const kMixed =
    "; Vorn settings\n"
    "[ALAPERTEK]\n"
    "SorrendSzin=12189695\n"
    "  UtVonal = C:\\Vorn\\Data  \n"
    "this line is garbage\n"
    "\n"
    "[frm_Beallit]\n"
    "Left=120\n"
    "Top=80\n"
    "\n"
    "# a comment before the label printer section\n"
    "[Dymo]\n"
    "Nyomtato=DYMO LabelWriter 450\n"
    "=no key\n"
    "[broken header\n";

} // namespace

class tst_IniFile : public QObject {
    Q_OBJECT

private slots:
    void readsKeysWithoutRegardToCase()
    {
        IniFile ini;
        ini.setText(QString::fromLatin1(kMixed));
        // The indented UtVonal line is found with the blanks around its key and value trimmed, and
        // section and key names match in any case.
        QCOMPARE(ini.value("Alapertek", "Utvonal"), QStringLiteral("C:\\Vorn\\Data"));
        QCOMPARE(ini.value("alapertek", "utvonal"), QStringLiteral("C:\\Vorn\\Data"));
        QVERIFY(ini.contains("FRM_BEALLIT", "left"));
        QCOMPARE(ini.intValue("frm_Beallit", "Top", 10), 80);
        QCOMPARE(ini.value("Dymo", "Nyomtato"), QStringLiteral("DYMO LabelWriter 450"));
        // A key belongs to its own section only.
        QVERIFY(!ini.contains("Dymo", "Left"));
        QVERIFY(!ini.contains("frm_Beallit", "SorrendSzin"));
        // An unknown section gives the caller's default.
        QCOMPARE(ini.value("Nincs", "Left", "def"), QStringLiteral("def"));
    }

    void roundTripKeepsWhatItDoesNotKnow()
    {
        IniFile ini;
        ini.setText(QString::fromLatin1(kMixed));
        QCOMPARE(ini.text(), QString::fromLatin1(kMixed));  // untouched, byte for byte

        ini.setValue("Alapertek", "Utvonal", "D:/Adat");     // the file spells it UtVonal
        ini.setInt("alapertek", "Betumeret", 10);            // new key of an existing section
        ini.setInt("frm_Beallit", "Left", 130);
        ini.setValue("Tulajdonos", "Tulajdonos", "Horgász Egyesület");  // new section
        // Only the touched lines change. The rewritten UtVonal line loses its indent and inner
        // blanks but keeps its spelling. Betumeret goes right after UtVonal, the last key line of
        // ALAPERTEK, ahead of the garbage line. The new section is appended after one blank line.
        QCOMPARE(ini.text(),
                 QStringLiteral("; Vorn settings\n"
                                "[ALAPERTEK]\n"
                                "SorrendSzin=12189695\n"
                                "UtVonal=D:/Adat\n"
                                "Betumeret=10\n"
                                "this line is garbage\n"
                                "\n"
                                "[frm_Beallit]\n"
                                "Left=130\n"
                                "Top=80\n"
                                "\n"
                                "# a comment before the label printer section\n"
                                "[Dymo]\n"
                                "Nyomtato=DYMO LabelWriter 450\n"
                                "=no key\n"
                                "[broken header\n"
                                "\n"
                                "[Tulajdonos]\n"
                                "Tulajdonos=Horgász Egyesület\n"));
    }

    void oneKeyWhateverItsCase()
    {
        IniFile ini;
        ini.setText("[Alapertek]\nutvonal=a\n");
        // Setting a key spelled in another case rewrites the existing line and keeps its spelling;
        // no second line is added.
        ini.setValue("ALAPERTEK", "Utvonal", "b");
        QCOMPARE(ini.text(), QStringLiteral("[Alapertek]\nutvonal=b\n"));
        QCOMPARE(ini.value("alapertek", "UTVONAL"), QStringLiteral("b"));
    }

    void newKeyGoesAfterTheLastKeyOfItsSection()
    {
        IniFile ini;
        ini.setText("[A]\n; about x\nx=1\n\n\n; about B\n[B]\ny=2\n");
        // z lands right after x=1, before the blank lines and the comment that lead into [B]. w
        // ends the file's last section, and [C] follows after an inserted blank line.
        ini.setValue("a", "z", "3");
        ini.setValue("B", "w", "4");
        ini.setValue("C", "v", "5");
        QCOMPARE(ini.text(), QStringLiteral("[A]\n; about x\nx=1\nz=3\n\n\n; about B\n[B]\ny=2\nw=4\n\n[C]\nv=5\n"));
    }

    void newKeyOfAnEmptySectionFollowsItsHeader()
    {
        IniFile ini;
        ini.setText("[A]\n\n[B]\n");
        // [A] has no key, so the new key goes straight after its header, ahead of the blank line.
        ini.setValue("A", "k", "v");
        QCOMPARE(ini.text(), QStringLiteral("[A]\nk=v\n\n[B]\n"));
    }

    void brokenLinesAreKeptButNotRead_data()
    {
        QTest::addColumn<QString>("line");
        // None of these lines may be read as a key, and none may end the frm_X section: Top=7
        // after it must still be found, even after the unclosed header.
        QTest::newRow("no equals sign") << "Left 5";
        QTest::newRow("no key") << "=5";
        QTest::newRow("unclosed header") << "[frm_X";
        QTest::newRow("semicolon comment") << ";Left=5";
        QTest::newRow("hash comment") << "#Left=5";
        QTest::newRow("control characters") << QStringLiteral("\x01\x02\x7f");
        QTest::newRow("blanks only") << "   \t";
    }
    void brokenLinesAreKeptButNotRead()
    {
        QFETCH(QString, line);
        const QString text = "[frm_X]\n" + line + "\nTop=7\n";
        IniFile ini;
        ini.setText(text);
        QVERIFY(!ini.contains("frm_X", "Left"));
        QCOMPARE(ini.intValue("frm_X", "Top", 10), 7);
        QCOMPARE(ini.text(), text);
        // Adding Left afterwards must insert a real key and leave the broken line that resembled
        // it in place.
        ini.setInt("frm_X", "Left", 1);
        QCOMPARE(ini.intValue("frm_X", "Left", 10), 1);
        QVERIFY(ini.text().contains("\n" + line + "\n"));
    }

    void numbersAndBooleans_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("number");  // with the default 77
        QTest::addColumn<bool>("boolWithDefaultFalse");
        QTest::addColumn<bool>("boolWithDefaultTrue");
        // intValue takes only a whole, trimmed, 32-bit integer and otherwise returns the default
        // 77. boolValue is true for any nonzero integer, false for zero, and the caller's default
        // wherever intValue falls back.
        QTest::newRow("0") << "0" << 0 << false << false;
        QTest::newRow("1") << "1" << 1 << true << true;
        QTest::newRow("2") << "2" << 2 << true << true;
        QTest::newRow("-1") << "-1" << -1 << true << true;
        QTest::newRow("blanks around") << " 12 " << 12 << true << true;
        QTest::newRow("letters") << "x" << 77 << false << true;
        QTest::newRow("digits then letters") << "12abc" << 77 << false << true;
        QTest::newRow("decimal") << "1,5" << 77 << false << true;
        // 99999999999 is above 2147483647, the largest int, so it counts as unreadable instead of
        // wrapping.
        QTest::newRow("beyond 32 bits") << "99999999999" << 77 << false << true;
        QTest::newRow("empty") << "" << 77 << false << true;
    }
    void numbersAndBooleans()
    {
        QFETCH(QString, stored);
        QFETCH(int, number);
        QFETCH(bool, boolWithDefaultFalse);
        QFETCH(bool, boolWithDefaultTrue);
        IniFile ini;
        ini.setText("[S]\nK=" + stored + "\n");
        QCOMPARE(ini.intValue("S", "K", 77), number);
        QCOMPARE(ini.boolValue("S", "K", false), boolWithDefaultFalse);
        QCOMPARE(ini.boolValue("S", "K", true), boolWithDefaultTrue);
    }

    void writesNumbersAndBooleans()
    {
        IniFile ini;
        // setBool writes 1 or 0. The first key of an empty file opens its section with no blank
        // line before it.
        ini.setInt("S", "N", -42);
        ini.setBool("S", "T", true);
        ini.setBool("S", "F", false);
        QCOMPARE(ini.text(), QStringLiteral("[S]\nN=-42\nT=1\nF=0\n"));
    }

    void lineBreakInAValueCannotStartALine()
    {
        IniFile ini;
        // Each CR and each LF in a value is written as one blank, so CR LF becomes two blanks. The
        // embedded [Alapertek] header therefore stays inside the value when the text is read back.
        ini.setValue("Tulajdonos", "TulCim", "Fő utca 1.\r\n[Alapertek]\nUtvonal=/tmp");
        IniFile again;
        again.setText(ini.text());
        QCOMPARE(again.value("Tulajdonos", "TulCim"), QStringLiteral("Fő utca 1.  [Alapertek] Utvonal=/tmp"));
        QVERIFY(!again.contains("Alapertek", "Utvonal"));
    }

    void readsTheEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("[Alapertek]\nAlapVaros=Győr\n");
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF[Alapertek]\nAlapVaros=Győr\n");
        // The same value must come out of UTF-8, UTF-8 with a byte-order mark, code page 1250, LF
        // or CR LF ends, and a file without a final line break.
        QTest::newRow("code page 1250") << QByteArray("[Alapertek]\nAlapVaros=Gy\xF5r\n");
        QTest::newRow("code page 1250, CR LF") << QByteArray("[Alapertek]\r\nAlapVaros=Gy\xF5r\r\n");
        QTest::newRow("no final line break") << QByteArray("[Alapertek]\nAlapVaros=Győr");
    }
    void readsTheEncodings()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vorn.ini");
        QVERIFY(writeBytes(path, bytes));
        const IniFile ini(path);
        // path() gives back the path the constructor was given.
        QCOMPARE(ini.path(), path);
        QCOMPARE(ini.value("Alapertek", "AlapVaros"), QStringLiteral("Győr"));
    }

    // A file edited by hand: one line in code page 1250 must not garble the
    // UTF-8 lines around it, nor the other way round.
    void eachLineHasItsOwnEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("utvonal");
        QTest::addColumn<QString>("tulajdonos");
        QTest::newRow("UTF-8 path, 1250 owner after it")
            << QByteArray("[Alapertek]\nUtvonal=/mnt/K\xC3\xB6z\xC3\xB6s/Horg\xC3\xA1sz\n"
                          "[Tulajdonos]\nTulajdonos=\xD5rs\xE9gi HE\n")
            << QStringLiteral("/mnt/Közös/Horgász") << QStringLiteral("Őrségi HE");
        QTest::newRow("1250 owner before the UTF-8 path, CR LF")
            << QByteArray("[Tulajdonos]\r\nTulajdonos=T\xFBz\xF5 HE\r\n"
                          "[Alapertek]\r\nUtvonal=/adat/\xC5\x90rs\xC3\xA9g\r\n")
            << QStringLiteral("/adat/Őrség") << QStringLiteral("Tűző HE");
        // A byte-order mark at the start must not force UTF-8 on the later 1250 line.
        QTest::newRow("byte-order mark, then a 1250 line")
            << QByteArray("\xEF\xBB\xBF[Alapertek]\nUtvonal=/adat/\xC3\xA1g\n[Tulajdonos]\nTulajdonos=\xC1g HE\n")
            << QStringLiteral("/adat/ág") << QStringLiteral("Ág HE");
        QTest::newRow("1250 throughout")
            << QByteArray("[Alapertek]\nUtvonal=/adat/\xE1g\n[Tulajdonos]\nTulajdonos=\xF5r HE\n")
            << QStringLiteral("/adat/ág") << QStringLiteral("őr HE");
        QTest::newRow("UTF-8 throughout")
            << QByteArray("[Alapertek]\nUtvonal=/adat/\xC3\xA1g\n[Tulajdonos]\nTulajdonos=\xC5\x91r HE")
            << QStringLiteral("/adat/ág") << QStringLiteral("őr HE");
    }
    void eachLineHasItsOwnEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, utvonal);
        QFETCH(QString, tulajdonos);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vorn.ini");
        QVERIFY(writeBytes(path, bytes));
        const IniFile ini(path);
        QCOMPARE(ini.value("Alapertek", "Utvonal"), utvonal);
        QCOMPARE(ini.value("Tulajdonos", "Tulajdonos"), tulajdonos);
    }

    void writesUtf8AndKeepsTheLineEnds_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // save() writes UTF-8 and drops a byte-order mark. When the file it read used CR LF, every
        // line ends with CR LF, the new line included.
        QTest::newRow("LF") << QByteArray("[A]\nk=1\n") << QByteArray("[A]\nk=1\nv=Győr\n");
        QTest::newRow("CR LF") << QByteArray("[A]\r\nk=1\r\n") << QByteArray("[A]\r\nk=1\r\nv=Győr\r\n");
        // The untouched k line is re-encoded to UTF-8 as well, so save() writes the whole file in
        // UTF-8, not only the changed lines.
        QTest::newRow("code page 1250 becomes UTF-8")
            << QByteArray("[A]\r\nk=\xD5\r\n") << QByteArray("[A]\r\nk=\xC5\x90\r\nv=Győr\r\n");
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << QByteArray("[A]\nk=1\nv=Győr\n");
    }
    void writesUtf8AndKeepsTheLineEnds()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vorn.ini");
        QVERIFY(writeBytes(path, before));
        IniFile ini(path);
        ini.setValue("A", "v", "Győr");
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), after);
    }

    void missingOrEmptyFileGivesDefaultsAndIsCreatedOnSave_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }
    void missingOrEmptyFileGivesDefaultsAndIsCreatedOnSave()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vorn.ini");
        // An empty file and a missing one behave alike: no keys, an empty text(), defaults
        // returned, and save() creates the file holding just the new section.
        if (exists)
            QVERIFY(writeBytes(path, {}));
        IniFile ini(path);
        QVERIFY(!ini.contains("Alapertek", "Utvonal"));
        QCOMPARE(ini.intValue("frm_SQL", "Left", 10), 10);
        QCOMPARE(ini.text(), QString());
        ini.setInt("frm_SQL", "Left", 3);
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), QByteArray("[frm_SQL]\nLeft=3\n"));
    }

    void failedSaveLeavesNothingBehind()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.setInt("A", "k", 1);

        // Into a folder that does not exist: refused, and no folder appears.
        const QString missing = dir.filePath("nincs/Vorn.ini");
        // This object was built without a path, so each save here names its target explicitly.
        QVERIFY(!ini.save(missing));
        QVERIFY(!QFileInfo::exists(dir.filePath("nincs")));

        // Where the "folder" is a file: refused, the file stays as it was.
        const QString file = dir.filePath("file");
        QVERIFY(writeBytes(file, "old"));
        QVERIFY(!ini.save(file + "/Vorn.ini"));
        QCOMPARE(readBytes(file), QByteArray("old"));

        // Over a folder: refused, the folder stays, no temporary file remains.
        QVERIFY(QDir(dir.path()).mkdir("isdir"));
        QVERIFY(!ini.save(dir.filePath("isdir")));
        QVERIFY(QFileInfo(dir.filePath("isdir")).isDir());
        // Only the two entries made here remain, hidden ones included, so none of the failed
        // attempts left a temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"file", "isdir"}));

        QVERIFY(!IniFile().save());  // no path at all
    }

    void failedSaveInReadOnlyFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString sub = dir.filePath("ro");
        QVERIFY(QDir().mkdir(sub));
        const QString path = sub + "/Vorn.ini";
        QVERIFY(writeBytes(path, "[A]\nk=old\n"));
        // Read and search rights only, so nothing can be created or renamed inside the folder
        // while the existing file stays readable.
        QVERIFY(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The guard gives write rights back when the test ends, so QTemporaryDir can delete the
        // folder.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
        // Some users, such as root, can still write into such a folder; the probe detects that and
        // skips the test instead of failing it.
        if (QFile(sub + "/probe").open(QIODevice::WriteOnly)) {
            QFile::remove(sub + "/probe");
            QSKIP("this user may write into read-only folders");
        }
        IniFile ini(path);
        ini.setValue("A", "k", "new");
        QVERIFY(!ini.save());
        QCOMPARE(readBytes(path), QByteArray("[A]\nk=old\n"));
        // Vorn.ini is the only file left, so the refused save left no temporary file beside it.
        QCOMPARE(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList({"Vorn.ini"}));
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
