// A workstation that keeps a data folder open: `vorn_holder <data folder>
// [exclusive]` opens the connection as the main program does (or alone, as the
// maintenance program does), writes "open" on standard output and holds it
// until its standard input ends. When the folder cannot be had, the message
// goes to standard error and the exit code is 1.
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: vorn_holder <data folder> [exclusive]\n");
        return 2;
    }
    const auto use = args.size() == 3 && args[2] == "exclusive" ? FolderLock::Use::Exclusive : FolderLock::Use::Shared;
    try {
        Db::open(args[1], Db::Regiszter, use);
    } catch (const VornError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    Db::close();
    return 0;
}
