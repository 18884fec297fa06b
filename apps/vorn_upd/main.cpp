#include "foundation/Folders.h"
#include "maintenance/Upd_Main.h"
#include "platform/ui/Application.h"

int main(int argc, char *argv[])
{
    VornApplication app(argc, argv);
    // The application name only: a display name would be appended to every window title.
    app.setApplicationName(QStringLiteral("Vorn - adatbázis karbantartás"));
    folders() = Folders::fixForThisProgram();
    Tfrm_Upd_Main w;
    w.show();
    return app.exec();
}
