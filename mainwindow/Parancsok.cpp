// The commands of the main window: one list with caption, hint, shortcut and
// picture, shown in the main menu, the pop-up menus and the two tool bars.
#include "mainwindow/Main.h"

#include "admin/Adatvedelem.h"
#include "admin/Beallit.h"
#include "admin/Felhasznalo.h"
#include "admin/SQL.h"
#include "admin/TorzsCimke.h"
#include "admin/TorzsMe.h"
#include "admin/Valtozas.h"
#include "catches/FogLeadas.h"
#include "catches/FogNaplo.h"
#include "catches/NapiFogas.h"
#include "catches/TorzsHalfaj.h"
#include "catches/rptFognaploOssz.h"
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/Seged.h"
#include "mainwindow/Archival.h"
#include "members/Importalas.h"
#include "members/Keres.h"
#include "members/Megj.h"
#include "members/Megjegyzes.h"
#include "mainwindow/Nevjegy.h"
#include "mainwindow/Readme.h"
#include "output/DymoUgyf.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "output/Kimenet.h"
#include "output/rptGridPrint.h"
#include "output/rptBoritek.h"
#include "output/rptCimke.h"
#include "output/rptUgyfel.h"
#include "platform/ui/Guard.h"
#include "output/rptUgyfel_reszl.h"
#include "payments/Befizet.h"
#include "payments/Idoszak.h"
#include "payments/TorzsFiztip.h"
#include "payments/Tagdijhatralek.h"
#include "stats/Statisztika.h"
#include "payments/rptFizLista.h"
#include "payments/rptUgyfel_reszlFiz.h"
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/ui/Rights.h"
#include "platform/io/Documents.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row of the command table. buildActions turns each row into a QAction whose object name is
// `name`, so every later lookup by name, in the wiring, the menus and JogokAlkalmaz, depends on
// these strings matching exactly.
struct Parancs {
    const char *name;
    // Stored on the action as the "kategoria" property. The menus below are built from their own
    // name lists, not from this field.
    const char *category;
    const char *caption;
    const char *hint;  // nullptr: the same as the caption
    // An empty K() means the command has no key and is reached only through menus and bars.
    QKeySequence shortcut;
    // Turned into an icon of the current style when the actions are built, so the picture follows
    // the platform style.
    QStyle::StandardPixmap picture;
};

// Every command of the main window, in the order of the command list.
const std::vector<Parancs> &parancsok()
{
    using S = QStyle;
    using K = QKeySequence;
    // A function-local static, built once on the first call and kept for the whole run. The row
    // order is the order in which the actions are added to the window. aKeres and aKeres2 share
    // the caption "Keresés" and differ only in hint and picture.
    static const std::vector<Parancs> all{
        {"aUj", "Klubtagok", "Új sor", nullptr, K(Qt::Key_Insert), S::SP_FileIcon},
        {"aSzerkeszt", "Klubtagok", "Szerkeszt", nullptr, K(Qt::Key_F2), S::SP_FileDialogDetailedView},
        {"aTorol", "Klubtagok", "Töröl", nullptr, K(Qt::CTRL | Qt::Key_Delete), S::SP_TrashIcon},
        {"aMegjegyzes", "Klubtagok", "Megj.", "Megjegyzések", K(Qt::CTRL | Qt::Key_M), S::SP_FileDialogInfoView},
        {"aUjMegjegyzes", "Klubtagok", "Új megjegyzés", nullptr, K(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
         S::SP_FileDialogNewFolder},
        {"aCsatolt", "Klubtagok", "Csatolt...", "Csatolt dokumentumok", K(Qt::Key_F3), S::SP_DirLinkIcon},
        {"aExcelbe", "Klubtagok", "Excelbe", nullptr, K(Qt::CTRL | Qt::Key_E), S::SP_DialogSaveButton},
        {"aImport", "Klubtagok", "Importálás", "Tagok importálása", K(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
         S::SP_DialogOpenButton},
        {"aKeres", "Klubtagok", "Keresés", nullptr, K(Qt::CTRL | Qt::Key_F), S::SP_FileDialogContentsView},
        {"aKeres2", "Klubtagok", "Keresés", "Részletes keresés", K(Qt::CTRL | Qt::Key_T), S::SP_FileDialogListView},
        {"aSzur", "Klubtagok", "Szűrés", "Típus szűrés", K(Qt::Key_F6), S::SP_DialogApplyButton},
        {"aHtml", "Klubtagok", "Html export", nullptr, K(Qt::CTRL | Qt::Key_H), S::SP_DriveNetIcon},
        {"aTagsagidij", "Klubtagok", "Tagdíj", "Tagsági díjak", K(Qt::Key_F4), S::SP_DialogYesButton},
        {"aTagdijhatralek", "Klubtagok", "Tagdíjhátralék", "Tagdíjhátralékosok", K(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         S::SP_MessageBoxWarning},
        {"aFogNaplo", "Klubtagok", "Fog.napló", "Fogási napló", K(Qt::CTRL | Qt::Key_O), S::SP_FileDialogStart},
        {"aNapiFogas", "Klubtagok", "Napi fogások", nullptr, K(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         S::SP_FileDialogEnd},
        {"aFogLeadas", "Klubtagok", "Fogási naplók leadása", nullptr, K(Qt::CTRL | Qt::Key_L),
         S::SP_DialogApplyButton},
        {"aBezar", "Klubtagok", "Bezár", nullptr, K(), S::SP_DialogCloseButton},
        {"aNyomtat", "Nyomtatások", "Adatlap", "Nyomtat (Adatlap)", K(Qt::CTRL | Qt::Key_P), S::SP_FileDialogInfoView},
        {"aNyomAdatFiz", "Nyomtatások", "Nyomtat (Adatlap + tagdíj)", nullptr, K(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         S::SP_FileDialogDetailedView},
        {"aTeljes", "Nyomtatások", "Teljes lista (név szerint)", "Teljes lista", K(Qt::Key_F7),
         S::SP_FileDialogListView},
        {"aLista2", "Nyomtatások", "Teljes lista (Ig.szám szerint)", nullptr, K(Qt::CTRL | Qt::Key_F7),
         S::SP_FileDialogListView},
        {"aNyomBefizet1", "Nyomtatások", "Tagok befizetései név szerint", nullptr, K(), S::SP_FileIcon},
        {"aNyomEgyJogcim", "Nyomtatások", "Egy jogcímre érkezett befizetések", nullptr, K(), S::SP_FileIcon},
        {"aNyomJogcim2", "Nyomtatások", "Összes jogcím befizetései", nullptr, K(), S::SP_FileIcon},
        {"aNyomEgyFiz", "Nyomtatások", "Egy tag befizetései", nullptr, K(), S::SP_FileIcon},
        {"aCimke", "Nyomtatások", "Címke nyomtatás", nullptr, K(Qt::CTRL | Qt::Key_B), S::SP_FileDialogContentsView},
        {"aDymo", "Nyomtatások", "Dymo címke", "Dymo címke nyomtatás", K(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         S::SP_DriveFDIcon},
        {"aBoritekNyom", "Nyomtatások", "Boríték nyomtatás", nullptr, K(Qt::CTRL | Qt::Key_I), S::SP_MessageBoxInformation},
        {"aFognaploOssz", "Nyomtatások", "Fogások összesen halfajonként", nullptr, K(), S::SP_FileIcon},
        {"aFognaploTag", "Nyomtatások", "Fogások tagonként", nullptr, K(), S::SP_FileIcon},
        {"aFognaploViz", "Nyomtatások", "Fogások vizenként", nullptr, K(), S::SP_FileIcon},
        {"aStatisztika", "Nyomtatások", "Statisztika", nullptr, K(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         S::SP_FileDialogDetailedView},
        {"aFelhaszn", "Rendszer", "Felhasználók", nullptr, K(), S::SP_DirHomeIcon},
        {"aSQL", "Rendszer", "Szabad lekérdezés", nullptr, K(), S::SP_ComputerIcon},
        {"aArchival", "Rendszer", "Adatbázis archiválása", nullptr, K(), S::SP_DriveHDIcon},
        {"aBeallit", "Rendszer", "Beállítások", nullptr, K(), S::SP_FileDialogDetailedView},
        {"aSugo", "Súgó", "Súgó", nullptr, K(Qt::Key_F1), S::SP_DialogHelpButton},
        {"aDoksi", "Súgó", "Program dokumentáció (pdf)", nullptr, K(), S::SP_FileIcon},
        {"aFontos", "Súgó", "Fontos információk", nullptr, K(Qt::CTRL | Qt::Key_F1), S::SP_MessageBoxInformation},
        {"aLevel", "Súgó", "Levélküldés Kelvarnak", nullptr, K(), S::SP_DialogOkButton},
        {"aHonlap", "Súgó", "Kelvar honlapja", nullptr, K(), S::SP_DriveNetIcon},
        {"aUjdonsag", "Súgó", "Újdonságok az Interneten", nullptr, K(), S::SP_BrowserReload},
        {"aNevjegy", "Súgó", "Névjegy", nullptr, K(Qt::ALT | Qt::Key_F1), S::SP_ComputerIcon},
        {"aBetuNovel", "Nézet", "Betűméret növelése", nullptr, K(Qt::CTRL | Qt::Key_F10), S::SP_ArrowUp},
        {"aBetuCsokkent", "Nézet", "Betűméret csökkentése", nullptr, K(Qt::SHIFT | Qt::Key_F10), S::SP_ArrowDown},
        {"aTipus", "Törzsadatok", "Tagság típusok", "Típusok", K(), S::SP_DirIcon},
        {"aFizTip", "Törzsadatok", "Fizetési típusok", nullptr, K(), S::SP_DirIcon},
        {"aHalfaj", "Törzsadatok", "Halfajok", "Halfajok", K(), S::SP_DirIcon},
        {"aValtozasok", "Klubtagok", "Változások", "A tag adatainak változásai", K(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
         S::SP_FileDialogBack},
        {"aAdatkikeres", "Klubtagok", "Adatkikérés", "A tagról tárolt összes adat", K(), S::SP_FileDialogInfoView},
        {"aAnonimizal", "Klubtagok", "Anonimizálás", "A kilépett tag személyes adatainak törlése", K(),
         S::SP_TrashIcon},
        {"aVoltTagok", "Klubtagok", "Volt tagok adatai", "Anonimizálható volt tagok", K(), S::SP_DirClosedIcon},
        {"aNyilatkozatNelkul", "Klubtagok", "Nyilatkozat nélküli tagok",
         "Aktív tagok adatkezelési nyilatkozat nélkül", K(), S::SP_FileIcon},
    };
    // A reference to the static table, valid for the rest of the program.
    return all;
}

} // namespace

// Builds in two passes. First it creates one disabled, window-owned action per table row. Then it
// wires a handler to each command by name, which enables it, so a row added to the table without a
// wire call stays disabled. buildMenus looks the actions up by name, so it needs them to exist
// first.
void Tfrm_Main::buildActions()
{
    for (const Parancs &p : parancsok()) {
        // Parented to the window, so the window owns and deletes every action.
        auto *a = new QAction(style()->standardIcon(p.picture), QString::fromUtf8(p.caption), this);
        a->setObjectName(p.name);
        a->setProperty("kategoria", QString::fromUtf8(p.category));
        const QString hint = QString::fromUtf8(p.hint ? p.hint : p.caption);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setShortcut(p.shortcut);
        // The keys work anywhere inside the main window, whether the focus is in the grid, the
        // search field or the detail panel.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);  // each command is switched on where it is wired below
        // Adding the action to the window makes its shortcut live even for commands that are in no
        // visible menu or bar.
        addAction(a);
    }
    // Looks up the action, enables it and connects triggered to the handler passed through
    // guarded(). The looked-up pointer is used without a check, so every name given to wire must
    // be in the table.
    const auto wire = [this](const char *name, auto slot) {
        QAction *a = parancs(QString::fromLatin1(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, guarded(this, slot));
    };
    wire("aUj", [this] { UjUgyfel(); });
    wire("aSzerkeszt", [this] { UgyfelSzerkeszt(); });
    wire("aTorol", [this] { UgyfelTorol(); });
    // Only moves the focus to the search field and selects its text, so the next keystrokes
    // replace the old search text.
    wire("aKeres", [this] {
        m_kereso->setFocus(Qt::ShortcutFocusReason);
        m_kereso->selectAll();
    });
    // Made checkable before wiring. Qt flips the checked state before it emits triggered, so
    // TipusSzures runs with the new state already set.
    parancs("aSzur")->setCheckable(true);
    wire("aSzur", [this] { TipusSzures(); });
    wire("aKeres2", [this] {
        // -1 means no member was chosen, and the list then stays where it is. Any other value is a
        // member key to move to.
        const int ugyfel = ReszletesKereses(this);
        if (ugyfel != -1)
            UgyfelPozicional(ugyfel);
    });
    // The notes and documents of the current member; the notes need one.
    const auto nev = [this] { return m_ugyfel->value(QStringLiteral("Ugyfel_nev")).toString(); };
    // The key is passed as the raw field value, which is null when the table has no row. The `tag`
    // helper below instead turns null into 0.
    wire("aMegjegyzes", [this, nev] { MegjegyzesLista(m_ugyfel->value(QStringLiteral("Ugyfel")), nev(), this); });
    wire("aUjMegjegyzes", [this, nev] { UjMegjegyzes(m_ugyfel->value(QStringLiteral("Ugyfel")), nev(), this); });
    wire("aCsatolt", [this, nev] { CsatoltMutat(m_ugyfel->value(QStringLiteral("Ugyfel")), nev(), this); });
    wire("aBezar", [this] { close(); });
    // Archiving can leave the connection closed. The member table is then closed as well, so no
    // data set is left on a dead connection.
    wire("aArchival", [this] {
        AdatbazisArchival(this);
        if (!Db::isOpen())
            m_ugyfel->close();  // no table stays open on a closed connection
    });
    // Help and manual are opened as documents. aUjdonsag below uses ProgramIndit instead.
    wire("aSugo", [] { DokumentumNyit(folders().help()); });
    wire("aDoksi", [] { DokumentumNyit(folders().manual()); });
    wire("aFontos", [this] {
        // A modal dialog on the stack. exec() blocks until it closes, and the dialog is destroyed
        // when the lambda returns.
        Tfrm_Readme w(this);
        w.exec();
    });
    wire("aLevel", [] { DokumentumNyit(QString::fromLatin1(Kelvar::Level)); });
    wire("aHonlap", [] { DokumentumNyit(QString::fromLatin1(Kelvar::Honlap)); });
    wire("aUjdonsag", [] { ProgramIndit(folders().news()); });
    wire("aNevjegy", [this] {
        Tfrm_Nevjegy w(this);
        w.exec();
    });
    // The same method with a step of +1 or -1, so both font commands share one code path.
    wire("aBetuNovel", [this] { BetumeretValt(+1); });
    wire("aBetuCsokkent", [this] { BetumeretValt(-1); });
    wire("aTipus", [this] { TipusValaszt(-1, false, this); });
    wire("aBeallit", [this] { BeallitasokSzerkeszt(this); });
    // The console gets a callback that exports its result rows as a delimited file with no default
    // file name. aExcelbe gives "Teljes lista.csv" for the member list.
    wire("aSQL", [this] {
        SzabadLekerdezes([this](DataSet &rows) { HataroltExport(rows, QString(), this); }, this);
        // The console writes past the data sets: the members, their type names
        // and colours are read again under the type filter, on the same member.
        m_ugyfel->refresh();
    });
    wire("aFelhaszn", [this] { FelhasznalokMutat(this); });
    wire("aHalfaj", [this] { HalfajValaszt(-1, false, this); });
    wire("aExcelbe", [this] { HataroltExport(*m_ugyfel, QStringLiteral("Teljes lista.csv"), this); });
    wire("aImport", [this] {
        if (TagImportalas(this))
            m_ugyfel->refresh(); // the new members at once, under the type filter
    });
    // The history and the privacy commands of the current member.
    wire("aValtozasok", [this, nev] {
        // The output choice decides the path. 0 and 1 both print the history grid, with `kimenet
        // == 1` passed as the flag, so choosing 1 gives GridNyomtat(grid, true, ...). 2 exports
        // the rows to "<member name> változásai.csv". Any other value does nothing.
        ValtozasokMutat(NullEgesz(m_ugyfel->value(QStringLiteral("Ugyfel")), 0), nev(),
                        [this, nev](GridView &grid, DataSet &rows) {
                            const int kimenet = KimenetValaszt(this);
                            if (kimenet == 0 || kimenet == 1)
                                GridNyomtat(grid, kimenet == 1, false, QStringLiteral("Változások"), 8, {}, nev());
                            else if (kimenet == 2)
                                HataroltExport(rows, nev() + QStringLiteral(" változásai.csv"), this);
                        },
                        this);
    });
    wire("aAdatkikeres", [this] {
        // Skipped on an empty table, where there is no current member. Otherwise the same key is
        // read twice, once as the member and once for the photo path.
        if (!m_ugyfel->isEmpty())
            Adatkikeres(m_ugyfel->value(QStringLiteral("Ugyfel")).toInt(),
                        fotoUtvonal(m_ugyfel->value(QStringLiteral("Ugyfel")).toInt()), this);
    });
    // Only after AnonimizalKerdez returns true is the table read again and soronAll called. This
    // keeps the status, photo and fee line from showing data that was just erased.
    wire("aAnonimizal", [this] {
        if (m_ugyfel->isEmpty())
            return;
        const int ugyfel = m_ugyfel->value(QStringLiteral("Ugyfel")).toInt();
        if (AnonimizalKerdez(ugyfel, fotoUtvonal(ugyfel), this)) {
            m_ugyfel->refresh();
            soronAll();
        }
    });
    wire("aVoltTagok", [this] {
        // Receives the static fotoUtvonal as a function pointer, so it can build the photo path of
        // any former member, not only the current one.
        if (VoltTagokMutat(&Tfrm_Main::fotoUtvonal, this))
            m_ugyfel->refresh();
    });
    wire("aNyilatkozatNelkul", [this] { NyilatkozatNelkulNyomtat(this); });
    wire("aHtml", [this] { Grid2HtmlExport(*m_grid, QStringLiteral("Teljes lista"), {}, {}, {}, {}, this); });
    // The member lists follow the type filter of the list; the other prints
    // take the current member (null counts as 0).
    const auto tag = [this] { return NullEgesz(m_ugyfel->value(QStringLiteral("Ugyfel")), 0); };
    // aTeljes and aLista2 pass the list's current filter, so the print shows the same members as
    // the grid. Adatlap, envelope and Dymo take only the current key.
    wire("aNyomtat", [this, tag] { AdatlapNyomtat(tag(), this); });
    wire("aTeljes", [this] { UgyfelListaNyomtat(m_ugyfel->filter(), this); });
    wire("aLista2", [this] { UgyfelLista2Nyomtat(m_ugyfel->filter(), this); });
    wire("aBoritekNyom", [this, tag] { BoritekNyomtat(tag(), true, this); });
    wire("aDymo", [this, tag] { DymoNyomtat(tag(), this); });
    // The label sheet is started with an empty first argument, without the current member.
    wire("aCimke", [this] { CimkeIvNyomtat({}, this); });
    wire("aFogNaplo", [this, nev] { FogNaploMutat(m_ugyfel->value(QStringLiteral("Ugyfel")), nev(), this); });
    wire("aNapiFogas", [this] { NapiFogasMutat(this); });
    wire("aFogLeadas", [this] {
        FogLeadasMutat(this);
        // Read again whether or not anything was submitted, because the dialog gives no result to
        // test.
        m_ugyfel->refresh(); // the flags the register set
    });
    // The catch summaries ask for a period from the same day a month ago to today.
    const auto idoszakra = [this](void (*nyomtat)(const QDate &, const QDate &, QWidget *)) {
        QDate also = EgyHonappalKorabban(QDate::currentDate()), felso = QDate::currentDate();
        if (IdoszakMegad(also, felso, {}, this))
            nyomtat(also, felso, this);
    };
    wire("aFognaploOssz", [idoszakra] { idoszakra(FogNaploOsszNyomtat); });
    wire("aFognaploTag", [idoszakra] { idoszakra(FogNaploOssz2Nyomtat); });
    wire("aFognaploViz", [idoszakra] { idoszakra(FogNaploVizNyomtat); });
    wire("aStatisztika", [this] { StatisztikaMutat(this); });
    wire("aFizTip", [this] {
        // The out-parameters are required by the signature and thrown away here. Only the
        // selection window itself matters.
        int ido = 0, osszeg = 0;
        bool eves = false;
        FiztipValaszt(-1, false, ido, osszeg, eves, this);
    });

    // Fees: the payments window of the current member and the payment prints.
    wire("aTagsagidij", [this, tag, nev] {
        // The current key, name and the "Horgigszam" field as text open the member's payments.
        BefizetMutat(tag(), nev(), m_ugyfel->value(QStringLiteral("Horgigszam")).toString(), this);
        // Runs after the payments window closes, so the fee line in the detail panel reflects
        // payments just entered. The same holds for aTagdijhatralek below.
        tagdijSor();
    });
    wire("aTagdijhatralek", [this] {
        TagdijhatralekMutat(this);
        tagdijSor();
    });
    // The prints over a period ask for it first, by default the last month up to today.
    const auto idoszak = [this](QDate &tol, QDate &ig) {
        ig = QDate::currentDate();
        tol = EgyHonappalKorabban(ig);
        return IdoszakMegad(tol, ig, {}, this);
    };
    // Passes -1 where aNyomEgyFiz passes the current member key. The two commands differ only in
    // that argument.
    wire("aNyomBefizet1", [this, idoszak] {
        QDate tol, ig;
        if (idoszak(tol, ig))
            FizListaNyomtat(-1, tol, ig, this);
    });
    wire("aNyomEgyFiz", [this, idoszak, tag] {
        QDate tol, ig;
        if (idoszak(tol, ig))
            FizListaNyomtat(tag(), tol, ig, this);
    });
    wire("aNyomJogcim2", [this, idoszak] {
        QDate tol, ig;
        if (idoszak(tol, ig))
            FizLista2Nyomtat(-1, tol, ig, this);
    });
    wire("aNyomEgyJogcim", [this, idoszak] {
        QDate tol, ig;
        if (!idoszak(tol, ig))
            return;
        int ido = 0, osszeg = 0;
        bool eves = false;
        // The period is asked first and the payment type second. Cancelling either one prints
        // nothing, since -1 stops at this point.
        const int fiztip = FiztipValaszt(-1, true, ido, osszeg, eves, this);
        if (fiztip != -1)
            FizLista2Nyomtat(fiztip, tol, ig, this);
    });
    wire("aNyomAdatFiz", [this, tag] {
        // Here the default period comes from Iden for today, not from the one-month range the
        // other period prints use.
        const Idokoz ev = Iden(QDate::currentDate());
        QDate tol = ev.also, ig = ev.felso;
        if (IdoszakMegad(tol, ig, {}, this))
            AdatlapFizNyomtat(tag(), tol, ig, this);
    });
}

// Administrators keep every command. For anyone else, each of the eight listed commands that
// exists is passed to refuseCommand with the admin-only hint. Unlike wire, a name that is not
// found is skipped.
void Tfrm_Main::JogokAlkalmaz()
{
    if (session().mayAdminister())
        return;
    for (const char *name : {"aFelhaszn", "aBeallit", "aSQL", "aArchival", "aImport", "aAdatkikeres", "aAnonimizal",
                             "aVoltTagok"})
        if (QAction *a = parancs(QString::fromLatin1(name)))
            refuseCommand(a, QString::fromUtf8(AdminOnlyHint));
}

// Puts the same QAction objects into the main menu, four pop-ups and two tool bars. Enabling or
// refusing a command therefore shows in every place it appears. "-" in a name list stands for a
// separator.
void Tfrm_Main::buildMenus()
{
    const auto a = [this](const char *name) { return parancs(QString::fromLatin1(name)); };
    const auto fill = [this, a](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (QLatin1String(n) == QLatin1String("-"))
                menu->addSeparator();
            else
                menu->addAction(a(n));
        }
    };
    // Each call appends one menu to the menu bar, so the order of the `top` calls is the order of
    // the menus.
    const auto top = [this, fill](const QString &title, std::initializer_list<const char *> names) {
        QMenu *m = menuBar()->addMenu(title);
        fill(m, names);
        return m;
    };
    top(QStringLiteral("Klubtagok"), {"aUj", "aSzerkeszt", "aTorol", "-", "aMegjegyzes", "aCsatolt", "-", "aCimke",
                                       "-", "aKeres", "aKeres2", "aSzur", "-", "aExcelbe", "aImport", "aHtml", "-", "aValtozasok",
                                       "aAdatkikeres", "aAnonimizal", "aVoltTagok", "aNyilatkozatNelkul", "-", "aBezar"});
    top(QStringLiteral("Törzsadatok"), {"aTipus", "aFizTip", "-", "aHalfaj"});
    top(QStringLiteral("Fogás"), {"aFogNaplo", "aNapiFogas", "-", "aFogLeadas"});
    top(QStringLiteral("Tagdíjak"), {"aTagsagidij", "aTagdijhatralek", "-", "aNyomEgyFiz", "aNyomBefizet1", "aNyomEgyJogcim",
                                      "aNyomJogcim2"});
    top(QStringLiteral("Nyomtatások"), {"aNyomtat", "aNyomAdatFiz", "-", "aTeljes", "aLista2", "-", "aFognaploOssz",
                                         "aFognaploTag", "aFognaploViz", "-", "aStatisztika"});
    top(QStringLiteral("Rendszer"), {"aFelhaszn", "aSQL", "-", "aArchival", "-", "aBeallit"});
    top(QStringLiteral("Súgó"), {"aSugo", "aDoksi", "-", "aFontos", "-", "aLevel", "aHonlap", "aUjdonsag", "-",
                                  "aNevjegy"});

    // The grid pop-up is kept in a member. The three pop-ups below live only as children of the
    // window and reach the user through buttons on the large bar.
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName("pmGrid");
    fill(m_gridMenu, {"aUj", "aSzerkeszt", "aTorol", "-", "aKeres", "aKeres2", "aSzur", "-", "aTagsagidij", "aTagdijhatralek", "-",
                      "aCsatolt", "aMegjegyzes", "aUjMegjegyzes", "-", "aExcelbe", "aNyomtat"});
    auto *notes = new QMenu(this);
    notes->setObjectName("pmMegjegyzes");
    fill(notes, {"aMegjegyzes", "aUjMegjegyzes", "-", "aCsatolt"});
    auto *catches = new QMenu(this);
    catches->setObjectName("pmFogas");
    fill(catches, {"aFogNaplo", "aNapiFogas"});
    auto *prints = new QMenu(this);
    prints->setObjectName("pmNyomtat");
    fill(prints, {"aNyomtat", "aTeljes", "-", "aCimke", "aDymo", "-", "aBoritekNyom", "-", "aExcelbe", "aHtml"});

    // Small bar: pictures only, at the top edge.
    QToolBar *small = addToolBar(QStringLiteral("Eszközök"));
    // QMainWindow::saveState and restoreState identify tool bars by object name, so this name has
    // to stay stable.
    small->setObjectName("tbKicsi");
    small->setMovable(false);
    small->setIconSize(QSize(16, 16));
    small->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Uses the same "-" convention as `fill`, but on the tool bar.
    for (const char *n : {"aBeallit", "-", "aBetuNovel", "aBetuCsokkent", "-", "aSugo", "aFontos", "-", "aHonlap",
                          "aUjdonsag", "-", "aBezar"}) {
        if (QLatin1String(n) == QLatin1String("-"))
            small->addSeparator();
        else
            small->addAction(a(n));
    }

    // Large bar: picture above caption, 55 by 36 buttons; three of them carry a menu.
    auto *large = findChild<QToolBar *>("tbNagy");
    large->setIconSize(QSize(16, 16));
    large->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const auto button = [large, a](const char *name, QMenu *menu) {
        large->addAction(a(name));
        // The bar creates its own button for each added action. That button is fetched and cast
        // here, so its size and menu can be set.
        auto *b = qobject_cast<QToolButton *>(large->widgetForAction(a(name)));
        b->setMinimumSize(55, 36);
        if (menu) {
            b->setMenu(menu);
            // Clicking the main part runs the command, and the arrow opens the menu. For example,
            // the "Fog.napló" button opens the log, while its arrow offers the log and the daily
            // catches.
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    };
    button("aKeres2", nullptr);
    button("aSzur", nullptr);
    large->addSeparator();
    button("aUj", nullptr);
    button("aSzerkeszt", nullptr);
    button("aTorol", nullptr);
    large->addSeparator();
    button("aTagsagidij", nullptr);
    large->addSeparator();
    button("aFogNaplo", catches);
    large->addSeparator();
    button("aMegjegyzes", notes);
    large->addSeparator();
    button("aNyomtat", prints);
}
