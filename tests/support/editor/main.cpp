// A workstation a test drives line by line: `vorn_editor <data folder>` opens
// the tables as the register does (where the Vorn.ini beside the data folder
// says), opens the member list in name order, writes "open" and then answers
// each line of its standard input with one line: "ok", or "refused <the
// message the user would see>".
//   goto <Ugyfel>            the member found in the list and shown
//   edit                     the member shown edited
//   set <field> <value...>   a value typed into the edit
//   post                     the edit stored
//   delete                   the member shown deleted
//   exec <statement...>      a statement run as the SQL console runs it
// When the tables cannot be opened, the message goes to standard error and
// the exit code is 1; the end of standard input ends it.
#include "foundation/IniFile.h"
#include "platform/db/DataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vorn_editor <data folder>\n");
        return 2;
    }
    DataSet tagok;
    try {
        Db::open(args[1], Db::ServerSettings::read(IniFile(QDir(args[1]).filePath("../Vorn.ini"))));
        tagok.setTable("ugyfel", "Ugyfel_nev");
        tagok.open();
    } catch (const VornError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        const QStringList words = QString::fromUtf8(line).trimmed().split(' ');
        const QString &command = words[0];
        QString answer = QStringLiteral("ok");
        try {
            if (command == "goto") {
                if (!tagok.locate("Ugyfel", words.value(1).toInt()))
                    answer = QStringLiteral("refused no such member in the list");
            } else if (command == "edit")
                tagok.edit();
            else if (command == "delete")
                tagok.remove();
            else if (command == "set")
                tagok.setValue(words.value(1), QStringList(words.mid(2)).join(' '));
            else if (command == "post")
                tagok.post();
            else if (command == "exec")
                Db::exec(QStringList(words.mid(1)).join(' '));
            else
                answer = QStringLiteral("refused unknown command");
        } catch (const VornError &e) {
            answer = "refused " + e.message().simplified();
        }
        std::printf("%s\n", answer.toUtf8().constData());
        std::fflush(stdout);
    }
    Db::close();
    return 0;
}
