/*
 * Builds the maintenance program's fixed-size window and puts it at the centre of the primary
 * screen. The path box is filled from the settings file, or from the program folder's Data folder
 * when no path is set. The upgrade and index-rebuild buttons pass that path to their operations,
 * and the move-to-server button goes through atteres; each first gets the database settings and
 * any password through adatbazis. While those operations run they report through this window's
 * Kijelzo overrides: kezd sets the range, lep advances the bar, allapot sets the status line, and
 * alaphelyzet clears both.
 */
#include "maintenance/Upd_Main.h"

#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "maintenance/Atteres.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ServerConnection.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

namespace {

// Every widget is placed at fixed coordinates inside this size. The bottom three are stacked up
// from Height: the progress bar at 338 − 32 = 306, the status line at 306 − 17 = 289, and the
// instructions memo at 289 − 177 = 112.
constexpr int Width = 823, Height = 338;

// The program's emblem: a fish over water, in the colours of the main program's logo.
QPixmap emblema()
{
    // 64 by 64 pixels, the same size as the label that shows it, so it is drawn without scaling.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 60, 110));
    p.setBrush(QColor(232, 241, 250));
    p.drawRoundedRect(QRectF(1.5, 1.5, 61, 61), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 190));
    // A thin strip of water at y 44 to 48, under the fish.
    p.drawRect(QRectF(8, 44, 48, 4));
    p.setBrush(QColor(30, 90, 150));
    // The body is two cubic curves that run from (18,28) out to the snout at (54,28) and back. The
    // tail is a separate closed subpath from (20,28) through (9,19), (12,28) and (9,37). The eye
    // is drawn afterwards as a white dot at (47,26).
    QPainterPath fish;
    fish.moveTo(18, 28);
    fish.cubicTo(28, 16, 46, 16, 54, 28);
    fish.cubicTo(46, 40, 28, 40, 18, 28);
    fish.moveTo(20, 28);
    fish.lineTo(9, 19);
    fish.lineTo(12, 28);
    fish.lineTo(9, 37);
    fish.closeSubpath();
    p.drawPath(fish);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 26), 2, 2);
    return pm;
}

} // namespace

Tfrm_Upd_Main::Tfrm_Upd_Main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("frm_Upd_Main");
    setWindowTitle(QStringLiteral("Vorn program adatbázis karbantartás") + QStringLiteral("5.0.1.158"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    auto *client = new QWidget(this);
    setCentralWidget(client);
    setFixedSize(Width, Height);

    auto *Image1 = new QLabel(client);
    Image1->setObjectName("Image1");
    Image1->setGeometry(4, 4, 64, 64);
    Image1->setPixmap(emblema());

    auto *Label1 = new QLabel(QStringLiteral("Adatbázis elérési útvonala"), client);
    Label1->setObjectName("Label1");
    Label1->move(76, 16);
    Label1->adjustSize();

    Edit1 = new QLineEdit(client);
    Edit1->setObjectName("Edit1");
    QFont bold(QStringLiteral("Tahoma"), 8);
    bold.setBold(true);
    Edit1->setFont(bold);
    // It is 601 wide, so it ends at x 677, which leaves a gap before the button column at 692.
    // Only the height is taken from the box's own size hint.
    Edit1->setGeometry(76, 32, 601, Edit1->sizeHint().height());

    // All three stacked buttons share one column: x 692 and width 121, so they end at 813, inside
    // the 823 width.
    const auto button = [client](const char *name, const QString &text, int top) {
        auto *b = new QPushButton(text, client);
        b->setObjectName(name);
        b->setGeometry(692, top, 121, 25);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Verzióváltás"), 12);
    Button1 = button("Button1", QStringLiteral("Karbantartás"), 40);
    Button2 = button("Button2", QStringLiteral("Bezárás"), 80);
    // It sits under the path box, and 537 + 140 = 677 lines up its right edge with the box's right
    // edge.
    Button4 = new QPushButton(QStringLiteral("Áttérés kiszolgálóra"), client);
    Button4->setObjectName("Button4");
    Button4->setGeometry(537, 64, 140, 25);

    // Docked from the bottom up: progress bar, status line, instructions.
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(0, Height - 32, Width, 32);
    ProgressBar1->setTextVisible(false);
    // The range starts at 1 and the value starts at that minimum, which shows an empty bar. kezd
    // later replaces only the maximum.
    ProgressBar1->setRange(1, 100);
    ProgressBar1->setValue(1);

    Label2 = new QLabel(client);
    Label2->setObjectName("Label2");
    Label2->setGeometry(0, Height - 32 - 17, Width, 17);

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(0, Height - 32 - 17 - 177, Width, 177);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Lucida Console where the system has it, else a fixed face whose ten
    // lines fit the memo as well.
    QFont console;
    // The families are tried in this order, so the first one installed is used. The monospace
    // style hint covers systems that have none of them.
    console.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("DejaVu Sans Mono")});
    console.setPointSize(11);
    console.setStyleHint(QFont::Monospace);
    Memo1->setFont(console);
    Memo1->document()->setDocumentMargin(1);
    Memo1->setPlainText(QStringList{
        QStringLiteral("Lépések, ha új verziót kíván telepíteni:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se fusson a vorn program."),
        QStringLiteral("2. Nyomja meg a verzióváltás gombot a frissítéshez."),
        QStringLiteral("3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
        QString(),
        QStringLiteral("Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a vorn program."),
        QStringLiteral("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
        QString(),
        QStringLiteral("Lépések, ha az adatbázist kiszolgálóra (PostgreSQL) kívánja áttenni:"),
        QString(),
        QStringLiteral("1. Állítsa be a kiszolgálót a Vorn beállításainak \"Adatbázis\" lapján."),
        QStringLiteral("2. Nyomja meg az áttérés kiszolgálóra gombot; az adatmappa nem változik."),
        QStringLiteral("3. Ezután a verzióváltás és a karbantartás a kiszolgálón dolgozik."),
    }.join('\n'));

    // The chain follows the window's reading order: path, upgrade, maintenance, move, close.
    setTabOrder(Edit1, Button3);
    setTabOrder(Button3, Button1);
    setTabOrder(Button1, Button4);
    setTabOrder(Button4, Button2);
    // Outside a dialog Qt presses a button by Space only; Enter does it here too.
    for (QPushButton *b : {Button3, Button1, Button4, Button2})
        b->setAutoDefault(true);

    // The data folder the main program uses; the settings file is only read here.
    const Folders &f = folders();
    // Only the [Alapertek] section's Utvonal key is read. When it is empty, the folder falls back
    // to <program>/Data.
    QString utvonal = IniFile(f.settingsFile).value(QStringLiteral("Alapertek"), QStringLiteral("Utvonal"));
    if (utvonal.isEmpty())
        utvonal = f.program + QStringLiteral("/Data");
    Edit1->setText(QDir::toNativeSeparators(utvonal));

    // The path is read from the box at click time, so a path typed by the user is the one that is
    // used. The window is passed both as the progress sink and as the owner of message boxes.
    connect(Button3, &QPushButton::clicked, this, guarded(this, [this] {
                Db::ServerSettings s;
                // Settings are read again on every click, so a change made to Vorn.ini while the
                // window is open is taken into account. A false result means the user has already
                // been told why, and nothing runs.
                if (adatbazis(s))
                    Verziovaltas(Edit1->text(), *this, this, s);
            }));
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] {
                Db::ServerSettings s;
                if (adatbazis(s))
                    Karbantartas(Edit1->text(), *this, this, s);
            }));
    connect(Button4, &QPushButton::clicked, this, guarded(this, [this] { atteres(); }));
    // Closing needs no settings or database, so it is connected directly.
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);

    // Centring is exact because the size was fixed above. Without a primary screen, the window
    // stays where Qt puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Tfrm_Upd_Main::adatbazis(Db::ServerSettings &s)
{
    // A non-empty hiba means the settings could not be used. Its text is shown as the error, and
    // nothing is opened.
    s = Db::ServerSettings::read(IniFile(folders().settingsFile));
    if (!s.hiba.isEmpty()) {
        HibaUzenet(s.hiba, this);
        return false;
    }
    // The checks short-circuit. SQLite never asks for a password. A server whose password is
    // already known passes. Otherwise the result is whether the user typed one into the dialog.
    return s.motor == Db::Engine::SQLite || !Db::needsPassword(s) || askDatabasePassword(s, this);
}

void Tfrm_Upd_Main::atteres()
{
    Db::ServerSettings s;
    if (!adatbazis(s))
        return;
    // adatbazis lets SQLite through without a password, so this is where a folder-only setup is
    // refused for the move.
    if (s.motor != Db::Engine::PostgreSQL) {
        HibaUzenet(QStringLiteral("Nincs kiszolgáló beállítva. Állítsa be a PostgreSQL kiszolgálót a Vorn.ini "
                                  "[Adatbazis] szakaszában (Motor=PostgreSQL), vagy a nyilvántartás beállításainak "
                                  "\"Adatbázis\" lapján, majd próbálja újra."),
                   this);
        return;
    }
    // An empty server name is shown as "helyi" in the confirmation. A "no" ends the move before
    // anything is touched.
    if (!KerdesUzenet(QStringLiteral("Az adatmappa minden táblája átkerül a(z) %1 kiszolgáló %2 adatbázisába. "
                                     "Az adatmappa nem változik. Indulhat az áttérés?")
                          .arg(s.kiszolgalo.isEmpty() ? QStringLiteral("helyi") : s.kiszolgalo, s.adatbazis),
                      QStringLiteral("Megerősítés"), this))
        return;
    AtteresKiszolgalora(Edit1->text(), s, *this, this);
}

void Tfrm_Upd_Main::kezd(int maximum)
{
    // Each operation calls this once with its step count. The bar then restarts at 1, and lep
    // moves it toward that maximum.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(1);
    // repaint paints at once instead of waiting for the event loop, so the bar can move during a
    // long operation.
    ProgressBar1->repaint();
}

void Tfrm_Upd_Main::lep()
{
    // Starting from 1, maximum − 1 calls fill the bar. For example, with a maximum of 50, 49 calls
    // bring it to full.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->repaint();
}

void Tfrm_Upd_Main::allapot(const QString &szoveg)
{
    Label2->setText(szoveg);
    Label2->repaint();
}

// The bar returns to its minimum of 1, which shows as empty. Unlike the other sinks, nothing is
// repainted at once here.
void Tfrm_Upd_Main::alaphelyzet()
{
    Label2->clear();
    ProgressBar1->setValue(ProgressBar1->minimum());
}
