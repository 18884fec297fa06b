// The version upgrade in a process of its own, so that a test survives what
// a damaged table might do to it (a crash, a hang): `vorn_atvetel <data
// folder>` runs "Verzióváltás" on the folder with the message boxes caught.
// Standard output gets the message the user would read: the closing one
// (exit code 0) or the error's (exit code 1).
#include "foundation/Error.h"
#include "maintenance/Karbantartas.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <cstdio>

namespace {

struct Csendes : Kijelzo {
    void kezd(int) override {}
    void lep() override {}
    void allapot(const QString &) override {}
    void alaphelyzet() override {}
};

void ki(const QString &szoveg)
{
    std::printf("%s\n", szoveg.toUtf8().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: vorn_atvetel <data folder>\n");
        return 2;
    }
    MessageBoxHook::arm();
    Csendes kijelzo;
    try {
        Verziovaltas(app.arguments()[1], kijelzo, nullptr);
    } catch (const VornError &e) {
        ki(e.message());
        return 1;
    }
    for (const MessageBoxHook::Shown &m : MessageBoxHook::shown())
        ki(m.text);
    return 0;
}
