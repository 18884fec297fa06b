// A workstation that only posts: `vorn_poster <data folder> <member> <count>`
// (on the tables that the Vorn.ini beside the data folder names)
// stores count new payments of the member through a data set, with the amounts
// 1, 2, ... count, and reports each post that returned as a line
// "<member> <amount>" on standard output, flushed at once. A post refused
// because the others held the file too long is posted again from the same
// buffer, as a user presses OK again; the number of refusals goes to standard
// error at the end. A post whose row was stored but whose list could not be
// read again afterwards counts as returned.
#include "foundation/IniFile.h"
#include "platform/db/DataSet.h"

#include <QDir>

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: vorn_poster <data folder> <member> <count>\n");
        return 2;
    }
    const int ugyfel = args[2].toInt(), count = args[3].toInt();
    int refused = 0;
    QString lastRefusal;
    const Db::ServerSettings server = Db::ServerSettings::read(IniFile(QDir(args[1]).filePath("../Vorn.ini")));
    try {
        DataSet fiz;
        fiz.setTable("ugyfel_fiz");
        fiz.setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
        // Starting while the others post may find the file held too long, as
        // a user may; then it starts again.
        for (int tries = 1;; ++tries) {
            try {
                Db::open(args[1], server);
                fiz.open();
                break;
            } catch (const DbError &) {
                Db::close();
                if (tries == 20)
                    throw;
            }
        }
        for (int osszeg = 1; osszeg <= count; ++osszeg) {
            fiz.insert();
            fiz.setValue("ugyfel", ugyfel);
            fiz.setValue("fiztip", 1);
            fiz.setValue("datum", QDate(2026, 12, 12));
            fiz.setValue("osszeg", osszeg);
            for (int tries = 1;; ++tries) {
                try {
                    fiz.post();
                    break;
                } catch (const DbError &e) {
                    if (!fiz.isEditing())
                        break; // stored; only the list was not read again
                    ++refused;
                    lastRefusal = e.message();
                    if (tries == 50)
                        throw;
                }
            }
            std::printf("%d %d\n", ugyfel, osszeg);
            std::fflush(stdout);
        }
    } catch (const VornError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "refused %d %s\n", refused, qPrintable(lastRefusal));
    return 0;
}
