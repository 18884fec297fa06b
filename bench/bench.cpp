// vorn_bench: times the work users wait for on large data folders, each figure
// beside a baseline measured in the same run with the raw sqlite3 C API on a
// separate read-only connection (a writable one for the committed writes), so
// that the ratio means something on a noisy machine.
//
//   vorn_bench [--sizes 10000,100000] [--reps N] [--only PART]
//
// --only runs the opening, search, post and sort figures and the one part
// named (export, html, report, preview, search, payments, maintenance, server,
// catches, returns, stats), as for profiling one of them; --only paradox runs the
// Paradox import alone, --only import the member import from CSV alone.
//
// server: the folder of each size moved to a private PostgreSQL cluster by the
// maintenance program's move (rows and sums compared), started by the register
// (its window saved as vorn-kiszolgalo-<size>.png in the current folder), and
// the member list's figures taken there beside raw libpq; the figures of both
// engines are then printed side by side.
//
// Every data folder is synthetic: made by DataFolder::create in a temporary
// folder and filled with members in one transaction.
#include "foundation/Error.h"
#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/db/Database.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "output/Kimenet.h"
#include "platform/io/Spreadsheet.h"
#include "output/rptUgyfel.h"
#include "members/Importalas.h"
#include "members/Keres.h"
#include "stats/Abrak.h"
#include "stats/Statisztika.h"
#include "members/TagImport.h"
#include "foundation/Kodlap.h"
#include "payments/Befizet.h"
#include "payments/Tagdij.h"
#include "payments/Tagdijhatralek.h"
#include "payments/rptFelszolitas.h"
#include "payments/rptFizLista.h"
#include "catches/FogLeadas.h"
#include "catches/Leadas.h"
#include "catches/NapiFogas.h"
#include "catches/rptFognaploOssz.h"
#include "maintenance/Atteres.h"
#include "maintenance/Karbantartas.h"
#include "mainwindow/Main.h"
#include "tests/support/PgTestServer.h"
#include "foundation/Beall.h"
#include "foundation/IniFile.h"
#include "foundation/Kodlap.h"
#include "foundation/Folders.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <libpq-fe.h>
#include <sched.h>
#include <sqlite3.h>
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

const char *const Connection = "bench";

// ---------------------------------------------------------------- synthetic data

const char *const FamilyNames[] = {
    "Kovács",  "Nagy",    "Tóth",      "Szabó",  "Horváth", "Varga",   "Kiss",     "Molnár",  "Németh",
    "Farkas",  "Balogh",  "Papp",      "Takács", "Juhász",  "Lakatos", "Mészáros", "Oláh",    "Simon",
    "Rácz",    "Fekete",  "Szilágyi",  "Török",  "Fehér",   "Balázs",  "Gál",      "Kis",     "Szűcs",
    "Kocsis",  "Orsós",   "Pintér",    "Fodor",  "Szalai",  "Sipos",   "Magyar",   "Lukács",  "Gulyás",
    "Biró",    "Király",  "Balog",     "László", "Bogdán",  "Jakab",   "Katona",   "Sándor",  "Váradi",
    "Boros",   "Fazekas", "Kelemen",   "Antal",  "Orosz",   "Somogyi", "Fülöp",    "Veres",   "Vincze",
    "Hegedűs", "Budai",   "Deák",      "Pap",    "Bálint",  "Pál",     "Illés",    "Vörös",   "Vass",
    "Bakos",   "Csonka",  "Csizmadia", "Ördög",  "Őri",     "Ábrahám", "Csóka",    "Czakó",   "Zsigmond",
    "Gyurkó",  "Nyári",   "Tyukodi",   "Ujvári", "Ürge",    "Ötvös",   "Éles",     "Ézsiás",  "Dzsida",
    "Lengyel", "Halász",  "Szekeres",  "Bognár", "Kozma",   "Pásztor", "Máté",     "Szénási", "Hajdu",
    "Dobos",   "Mohácsi", "Erdős",     "Heller", "Lévai",   "Győri",
};

const char *const MaleNames[] = {
    "László", "István", "József", "János",   "Zoltán", "Sándor", "Gábor", "Ferenc", "Attila",
    "Péter",  "Tamás",  "Zsolt",  "Tibor",   "András", "Csaba",  "Imre",  "Lajos",  "György",
    "Balázs", "Róbert", "Mihály", "Béla",    "Gyula",  "Károly", "Ádám",  "Dávid",  "Norbert",
    "Ödön",   "Örs",    "Ákos",   "Szilárd", "Győző",  "Elemér", "Dezső", "Miklós", "Levente",
};

const char *const FemaleNames[] = {
    "Mária", "Erzsébet", "Katalin", "Éva",       "Ilona", "Anna",    "Zsuzsanna", "Margit",    "Judit",
    "Ágnes", "Andrea",   "Erika",   "Krisztina", "Edit",  "Mónika",  "Eszter",    "Gabriella", "Szilvia",
    "Anita", "Csilla",   "Zsófia",  "Gyöngyi",   "Nóra",  "Orsolya", "Tünde",     "Ildikó",    "Júlia",
};

struct Town {
    const char *irsz;
    const char *varos;
};
const Town Towns[] = {
    {"6000", "Kecskemét"},
    {"6720", "Szeged"},
    {"4024", "Debrecen"},
    {"7621", "Pécs"},
    {"9021", "Győr"},
    {"3525", "Miskolc"},
    {"8000", "Székesfehérvár"},
    {"5000", "Szolnok"},
    {"2400", "Dunaújváros"},
    {"8200", "Veszprém"},
    {"6500", "Baja"},
    {"2600", "Vác"},
    {"8900", "Zalaegerszeg"},
    {"5600", "Békéscsaba"},
    {"3300", "Eger"},
    {"7400", "Kaposvár"},
    {"6800", "Hódmezővásárhely"},
    {"2030", "Érd"},
    {"4400", "Nyíregyháza"},
    {"9700", "Szombathely"},
};

const char *const Streets[] = {
    "Petőfi Sándor u.", "Kossuth Lajos u.", "Rákóczi út",     "Dózsa György u.", "Ady Endre u.",
    "József Attila u.", "Szabadság tér",    "Arany János u.", "Béke u.",         "Fő u.",
    "Széchenyi tér",    "Hunyadi u.",       "Jókai Mór u.",   "Bem József u.",   "Tisza-part",
};

const char *const Waters[] = {"Holt-Tisza", "Nagy-tó", "Kis-tó", "Duna-ág", "Csatorna", "Kavicsbánya"};

const char *const Remarks[] = {
    "Tagdíjhátralék rendezve.",   "Versenyen indul.",        "Vízőr.",
    "Ifjúsági tábor szervezője.", "Címváltozás bejelentve.", "Fogási naplót pótolta.",
};

struct Type {
    int key;
    const char *name;
    int szin;
};
const Type Types[] = {
    {1, "Felnőtt", -1},
    {2, "Ifjúsági", 0xC0FFC0},
    {3, "Gyermek", 0xFFE0C0},
    {4, "Nyugdíjas", 0xC0C0FF},
    {5, "Tiszteletbeli", 0x80FFFF},
    {6, "Kedvezményes", -1},
    {7, "Pártoló", 0xE0E0E0},
    {8, "Vendég", 1},
};

template <typename T, size_t N> constexpr size_t count(const T (&)[N])
{
    return N;
}

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T, size_t N> const T &pick(const T (&list)[N]) { return list[between(0, int(N) - 1)]; }

    std::string date(int fromYear, int toYear)
    {
        const QDate from(fromYear, 1, 1);
        const QDate d = from.addDays(between(0, int(from.daysTo(QDate(toYear, 12, 31)))));
        return d.toString(Qt::ISODate).toStdString();
    }
    std::string digits(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char('0' + between(0, 9));
        return s;
    }
    std::string letters(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char('A' + between(0, 25));
        return s;
    }
    std::string memberName(bool female)
    {
        std::string s = pick(FamilyNames);
        s += ' ';
        s += female ? pick(FemaleNames) : pick(MaleNames);
        if (chance(15)) {
            s += ' ';
            s += female ? pick(FemaleNames) : pick(MaleNames);
        }
        return s;
    }

private:
    std::mt19937 m_rng;
};

// Raw statement helper for the generator and the baselines.
class Stmt {
public:
    Stmt(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(sql);
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    void bind(int i, const std::string &s)
    {
        check(sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT));
    }
    void bind(int i, int v) { check(sqlite3_bind_int(m_stmt, i, v)); }
    void bind(int i, double v) { check(sqlite3_bind_double(m_stmt, i, v)); }
    void bindNull(int i) { check(sqlite3_bind_null(m_stmt, i)); }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail("step");
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    [[noreturn]] void fail(const char *what) const
    {
        throw VornError(QStringLiteral("sqlite3: %1: %2")
                            .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            fail("bind");
    }
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

void execRaw(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString text = QString::fromUtf8(msg ? msg : "?");
        sqlite3_free(msg);
        throw VornError(QStringLiteral("sqlite3: %1: %2").arg(QString::fromUtf8(sql), text));
    }
}

// Fills the open connection's ugyfel and tipus tables.
void fillMembers(sqlite3 *db, int members, unsigned seed)
{
    Generator g(seed);
    execRaw(db, "BEGIN IMMEDIATE");
    {
        Stmt tipus(db, "INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (?, ?, ?)");
        for (const Type &t : Types) {
            tipus.bind(1, t.key);
            tipus.bind(2, std::string(t.name));
            tipus.bind(3, t.szin);
            tipus.run();
        }

        Stmt ins(db, "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Szulhely, Dat_szul, Telefon,"
                     " Cim_irsz, Cim_varos, Cim_cim, Szigszam, Horgigszam, Horgvizsga, Horgaszjegy, Tereng,"
                     " Dat_tag, Dat_belep, Dat_kilep, Kizarohat, Megjegyzes, Aktiv, anya, taglap, csonak,"
                     " fognaplo, torvkep, fognaplead, korvednap, horgaszhely, horgaszhelym2)"
                     " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 1; i <= members; ++i) {
            const bool female = g.chance(30);
            const Town &home = g.pick(Towns);
            const std::string born = g.date(1940, 2016);
            const int bornYear = std::stoi(born.substr(0, 4));
            const int joinYear = std::max(bornYear + 6, g.between(1985, 2024));
            const std::string joined = g.date(std::min(joinYear, 2024), std::min(joinYear, 2024));
            int c = 1;
            ins.bind(c++, i);                    // Ugyfel
            ins.bind(c++, g.memberName(female)); // Ugyfel_nev
            ins.bind(c++, i);                    // Sorszam
            if (g.chance(2))                     // Tipus
                ins.bindNull(c++);
            else
                ins.bind(c++, g.between(1, int(count(Types))));
            ins.bind(c++, std::string(g.pick(Towns).varos)); // Szulhely
            ins.bind(c++, born);                             // Dat_szul
            ins.bind(c++,
                     "+36 " + std::string(g.chance(50) ? "30 " : "20 ") + g.digits(3) + " " + g.digits(4));
            ins.bind(c++, std::string(home.irsz));  // Cim_irsz
            ins.bind(c++, std::string(home.varos)); // Cim_varos
            ins.bind(c++, std::string(g.pick(Streets)) + " " + std::to_string(g.between(1, 180)) + ".");
            ins.bind(c++, g.digits(6) + g.letters(2));                   // Szigszam
            ins.bind(c++, g.digits(2) + "/" + g.digits(6));              // Horgigszam
            ins.bind(c++, std::to_string(joinYear) + "/" + g.digits(4)); // Horgvizsga
            ins.bind(c++, "HJ-" + g.digits(7));                          // Horgaszjegy
            if (g.chance(20))                                            // Tereng
                ins.bind(c++, "TE-" + g.digits(5));
            else
                ins.bindNull(c++);
            ins.bind(c++, joined); // Dat_tag
            ins.bind(c++, joined); // Dat_belep
            const bool left = g.chance(8);
            if (left) // Dat_kilep
                ins.bind(c++, g.date(std::min(joinYear + 1, 2024), 2024));
            else
                ins.bindNull(c++);
            if (g.chance(1)) // Kizarohat
                ins.bind(c++, "VH " + g.digits(2) + "/" + std::to_string(g.between(1995, 2024)));
            else
                ins.bindNull(c++);
            if (g.chance(10)) // Megjegyzes
                ins.bind(c++, std::string(g.pick(Remarks)));
            else
                ins.bindNull(c++);
            ins.bind(c++, std::string(left ? "N" : "I"));                                // Aktiv
            ins.bind(c++, std::string(g.pick(FamilyNames)) + " " + g.pick(FemaleNames)); // anya
            if (g.chance(60))                                                            // taglap
                ins.bind(c++, "M" + g.digits(6));
            else
                ins.bindNull(c++);
            if (g.chance(10)) // csonak
                ins.bind(c++, "Kikötő " + std::to_string(g.between(1, 60)));
            else
                ins.bindNull(c++);
            ins.bind(c++, std::to_string(g.between(2015, 2024)) + "/" + g.digits(5)); // fognaplo
            if (bornYear > 2006)                                                      // torvkep
                ins.bind(c++, std::string(g.pick(FamilyNames)) + " " + g.pick(MaleNames));
            else
                ins.bindNull(c++);
            ins.bind(c++, std::string(g.chance(70) ? "I" : "N")); // fognaplead
            ins.bind(c++, std::string(g.chance(40) ? "I" : "N")); // korvednap
            if (g.chance(15)) {                                   // horgaszhely, horgaszhelym2
                ins.bind(c++, std::string(g.pick(Waters)) + " " + std::to_string(g.between(1, 120)));
                ins.bind(c++, g.between(4, 40));
            } else {
                ins.bindNull(c++);
                ins.bindNull(c++);
            }
            ins.run();
        }
    }
    execRaw(db, "COMMIT");
}

// ---------------------------------------------------------------- timing

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The member in the middle of the list edited and posted (with its change
// history, shown at its place); the ms it took. Round i writes its own value.
double timedPost(DataSet &ds, int i)
{
    ds.moveTo(ds.recordCount() / 2);
    QElapsedTimer t;
    t.start();
    ds.edit();
    ds.setValue(QStringLiteral("Telefon"), QStringLiteral("06-30-%1").arg(i));
    ds.post();
    return msSince(t);
}

// The process's user CPU time in ms. Beside the wall time of a file export it
// shows the program's own work apart from the kernel's page-cache writes, which
// both sides pay and which move by hundreds of ms with the machine's other disk work.
double userCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) * 1000 + double(u.ru_utime.tv_usec) / 1000;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString cpuNote(const std::vector<double> &vorn, const std::vector<double> &base)
{
    return QStringLiteral("user CPU %1 / %2 ms").arg(median(vorn), 0, 'f', 1).arg(median(base), 0, 'f', 1);
}

struct Result {
    QString what;
    int members;
    double vorn;
    double raw;
    QString note;
    QString engine;
};

std::vector<Result> g_results;
QString g_engine = QStringLiteral("SQLite"); // the engine the figures now taken run on
QString g_only; // --only: the one part to run, empty for all

// Whether the part tagged so runs.
bool wanted(const char *tag)
{
    return g_only.isEmpty() || g_only == QLatin1String(tag);
}
volatile unsigned long long g_sink = 0; // keeps the measured reads from being optimised away

void progress(const char *format, ...) __attribute__((format(printf, 1, 2)));
void progress(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

void report(const QString &what, int members, double vorn, double raw, const QString &note = {})
{
    g_results.push_back({what, members, vorn, raw, note, g_engine});
    progress("  %s, %s, %d: %.3f ms / %.3f ms\n", what.toUtf8().constData(), g_engine.toUtf8().constData(), members,
             vorn, raw);
}

void printTable()
{
    std::printf("%-44s %-10s %8s %11s %11s %8s\n", "what", "engine", "members", "Vorn ms", "raw ms", "ratio");
    for (const Result &r : g_results)
        std::printf("%-44s %-10s %8d %11.4f %11.4f %8.2f%s%s\n", r.what.toUtf8().constData(),
                    r.engine.toUtf8().constData(), r.members, r.vorn, r.raw, r.raw > 0 ? r.vorn / r.raw : 0.0,
                    r.note.isEmpty() ? "" : "  ", r.note.toUtf8().constData());
}

// The figures taken on both engines, side by side.
void printEngines()
{
    std::vector<std::pair<const Result *, const Result *>> pairs;
    for (const Result &r : g_results)
        if (r.engine == QLatin1String("PostgreSQL"))
            for (const Result &f : g_results)
                if (f.engine == QLatin1String("SQLite") && f.what == r.what && f.members == r.members)
                    pairs.push_back({&f, &r});
    if (pairs.empty())
        return;
    std::printf("\n%-44s %8s | %10s %10s %6s | %10s %10s %6s\n", "both engines", "members", "SQLite", "sqlite3",
                "ratio", "PostgreSQL", "libpq", "ratio");
    for (const auto &[f, r] : pairs)
        std::printf("%-44s %8d | %10.4f %10.4f %6.2f | %10.4f %10.4f %6.2f\n", r->what.toUtf8().constData(), r->members,
                    f->vorn, f->raw, f->raw > 0 ? f->vorn / f->raw : 0.0, r->vorn, r->raw,
                    r->raw > 0 ? r->vorn / r->raw : 0.0);
}

// The goals: a ratio to the raw API at most `ratio`, or a figure (ms, MB) at
// most `most` at the size `size` (0: every size measured).
struct Goal {
    const char *what; // the beginning of the figure's name
    double ratio;
    double most;
    int size;
};
const Goal Goals[] = {
    {"CSV export", 1.5, 0, 0},
    {"XLS export", 1.5, 0, 0},
    {"XLSX export", 1.5, 0, 0},
    {"HTML export", 1.5, 0, 0},
    {"member list by name laid out", 1.5, 0, 0},
    {"payment list by name", 1.5, 0, 0},
    {"arrears list read whole", 1.5, 0, 0},
    {"arrears first screen painted", 0, 300, 100000},
    {"catch summary", 1.5, 0, 0},
    {"returns window opened on a year", 1.5, 0, 0},
    {"returns: F9 to the new state", 0, 30, 100000},
    {"CSV import", 1.5, 0, 0},
    {"import preview on screen", 0, 2000, 100000},
    {"type filter on", 0, 30, 100000},
    {"post an edited member", 0, 2, 100000},
    {"login with the Argon2id hash", 0, 1000, 0},
    {"search keystroke on a fresh list", 0, 0.05, 100000},
    {"resident memory", 0, 100, 100000},
    {"peak memory, every row read", 0, 150, 100000},
    {"preview: member list, first page painted", 0, 500, 100000},
    {"preview: member list, first page, painted / alone", 1.5, 0, 100000},
    {"preview: member list, resident memory", 0, 150, 100000},
    {"PDF file: member list", 1.5, 0, 100000},
    {"statistics window", 1.5, 0, 0},
    {"statistics window", 0, 1000, 100000},
};

// One line: every goal at every size it was measured at, met or not.
void printGoals()
{
    QStringList parts;
    int missed = 0;
    for (const Goal &g : Goals) {
        bool measured = false;
        for (const Result &r : g_results) {
            if (!r.what.startsWith(QLatin1String(g.what)) || (g.size && r.members != g.size))
                continue;
            measured = true;
            const double value = g.ratio > 0 ? (r.raw > 0 ? r.vorn / r.raw : 1e9) : r.vorn;
            const bool met = value <= (g.ratio > 0 ? g.ratio : g.most);
            missed += met ? 0 : 1;
            parts << QStringLiteral("%1 %2: %3 (%4%5)")
                         .arg(QString::fromLatin1(g.what))
                         .arg(r.engine == QLatin1String("SQLite") ? QString::number(r.members)
                                                                  : QStringLiteral("%1 %2").arg(r.engine).arg(r.members))
                         .arg(met ? QStringLiteral("met") : QStringLiteral("NOT MET"))
                         .arg(value, 0, 'g', 3)
                         .arg(g.ratio > 0 ? QStringLiteral("x") : QString());
        }
        if (!measured)
            parts << QStringLiteral("%1: not measured").arg(QString::fromLatin1(g.what));
    }
    std::printf("goals (%d not met): %s\n", missed, parts.join(QStringLiteral("; ")).toUtf8().constData());
}

// ---------------------------------------------------------------- raw baseline

// The collation HU as the program registers it: over the UTF-8 the file
// holds, so no comparison pays for a conversion the program does not make.
int collateHu(void *, int lenA, const void *a, int lenB, const void *b)
{
    return Db::compareHuUtf8(QByteArrayView(static_cast<const char *>(a), lenA),
                             QByteArrayView(static_cast<const char *>(b), lenB));
}

// upper() as the program's connections have it: Unicode upper case.
void upperUnicode(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                             sqlite3_value_bytes(argv[0]))
                               .toUpper()
                               .toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

class RawConnection {
public:
    explicit RawConnection(const QString &file)
    {
        // Without SQLite's per-call lock, as the program's own connections.
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            throw VornError(QStringLiteral("sqlite3_open_v2: ") + msg);
        }
        if (sqlite3_create_collation_v2(m_db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr) != SQLITE_OK)
            throw VornError(QStringLiteral("sqlite3_create_collation_v2: ") +
                            QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_create_function_v2(m_db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, upperUnicode,
                                   nullptr, nullptr, nullptr);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// A writable connection of the baseline, for the committed writes.
class WritableConnection {
public:
    explicit WritableConnection(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            throw VornError(QStringLiteral("sqlite3_open_v2: ") + msg);
        }
        sqlite3_busy_timeout(m_db, 8000);
        sqlite3_create_collation_v2(m_db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr);
    }
    ~WritableConnection() { sqlite3_close(m_db); }
    WritableConnection(const WritableConnection &) = delete;
    WritableConnection &operator=(const WritableConnection &) = delete;
    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

const char *const OpenSql =
    "SELECT u.*, t.Tipus_nev, t.szin FROM ugyfel u LEFT JOIN tipus t ON t.Tipus=u.Tipus"
    " ORDER BY u.Ugyfel_nev";
const char *const SeekSql = "SELECT rowid FROM ugyfel WHERE Ugyfel_nev >= ? ORDER BY Ugyfel_nev LIMIT 1";

QString queryPlan(sqlite3 *db, const char *sql)
{
    Stmt s(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str());
    QStringList parts;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        parts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 3)));
    return parts.join(QStringLiteral("; "));
}

void writeBytes(const QString &file, const std::string &out)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.data(), qint64(out.size())) != qint64(out.size()))
        throw VornError(QStringLiteral("cannot write ") + file);
}

// Writes the rows of sql as delimited text: every value as the storage holds
// it, each followed by ';', lines ended by CR LF. Returns the rows.
int rawCsv(sqlite3 *db, const char *sql, const QString &file)
{
    Stmt s(db, sql);
    const int columns = sqlite3_column_count(s.get());
    std::string out;
    int rows = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char *text = sqlite3_column_text(s.get(), c);
            if (text)
                out.append(reinterpret_cast<const char *>(text), size_t(sqlite3_column_bytes(s.get(), c)));
            out += ';';
        }
        out += "\r\n";
        ++rows;
    }
    writeBytes(file, out);
    return rows;
}

// Writes the rows of sql as the rows of the grid's HTML page: each value as
// the storage holds it (no escaping, no code page) in the cell markup of its
// column, sized by the column's width. Returns the rows.
int rawHtml(sqlite3 *db, const char *sql, const std::vector<int> &widths, int gridWidth, const QString &file)
{
    Stmt s(db, sql);
    std::vector<std::string> cellStart;
    for (const int w : widths)
        cellStart.push_back("    <td width=\"" + std::to_string(int(std::nearbyint(100.0 * w / gridWidth))) +
                            "%\"><font face=\"Verdana\" size=\"1\">");
    std::string out;
    int rows = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        out += "  <tr>\r\n";
        for (size_t c = 0; c < cellStart.size(); ++c) {
            out += cellStart[c];
            if (const unsigned char *text = sqlite3_column_text(s.get(), int(c)))
                out.append(reinterpret_cast<const char *>(text),
                           size_t(sqlite3_column_bytes(s.get(), int(c))));
            out += "</font></td>\r\n";
        }
        out += "  </tr>\r\n";
        ++rows;
    }
    writeBytes(file, out);
    return rows;
}

// Reads the rows of sql through the raw API and gives them, as the storage
// holds them, to the spreadsheet writer of the program. Returns the rows.
int rawSheet(sqlite3 *db, const char *sql, const QString &file, Spreadsheet::Format format)
{
    Stmt s(db, sql);
    const int columns = sqlite3_column_count(s.get());
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << QString::fromUtf8(sqlite3_column_name(s.get(), c));
    int rows = 0;
    Spreadsheet::write(file, format, headers, [&](std::vector<QVariant> &values) {
        if (sqlite3_step(s.get()) != SQLITE_ROW)
            return false;
        values.clear();
        for (int c = 0; c < columns; ++c)
            switch (sqlite3_column_type(s.get(), c)) {
            case SQLITE_INTEGER:
                values.emplace_back(sqlite3_column_int(s.get(), c));
                break;
            case SQLITE_TEXT:
                values.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), c)),
                                                      sqlite3_column_bytes(s.get(), c)));
                break;
            default:
                values.emplace_back();
            }
        ++rows;
        return true;
    });
    return rows;
}

int lineCount(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count('\n'));
}

// Resident memory of the process in MB (Linux; 0 elsewhere): now, or its
// peak so far ("VmHWM:").
double residentMb(const QByteArray &which = QByteArrayLiteral("VmRSS:"))
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(which))
            return line.mid(which.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The member list opened in a process of its own, as the program holds it
// (the folder's file, or the server the settings file names): the resident
// memory with its first screen read, and the peak once every row was read.
void residentFigures(int members, const QStringList &where)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--resident")} + where);
    p.waitForFinished(300000);
    const QList<QByteArray> mb = p.readAllStandardOutput().trimmed().split(' ');
    report(QStringLiteral("resident memory, member list open (MB)"), members, mb.value(0).toDouble(), 0,
           QStringLiteral("a process of its own"));
    report(QStringLiteral("peak memory, every row read (MB)"), members, mb.value(1).toDouble(), 0,
           QStringLiteral("the same process, every field of every row read"));
}

// What the user waits for in the preview: command opens a report's preview,
// which is closed once its document is complete. Gives the time from the
// command to the window and to its first page painted, the resident memory
// before the command, at the first page and with the whole document shown.
struct PreviewFigure {
    double shownMs = 0;
    double ms = 0;
    double completeMs = 0;
    double mbBefore = 0;
    double mb = 0;
    double completeMb = 0;
};

PreviewFigure timePreview(const std::function<void()> &command)
{
    PreviewFigure f;
    f.mbBefore = residentMb();
    QElapsedTimer t;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (f.shownMs == 0)
            f.shownMs = msSince(t);
        if (f.ms == 0 && dlg->view()->renderedPages() > 0) {
            f.ms = msSince(t);
            f.mb = residentMb();
        }
        if (f.ms > 0 && dlg->laidOut()) {
            f.completeMs = msSince(t);
            f.completeMb = residentMb();
            poll.stop();
            dlg->reject();
        }
    });
    poll.start(0);
    t.start();
    command();
    return f;
}

// Of reps runs of timePreview(command), the one with the median time to the
// first page painted.
PreviewFigure medianPreview(int reps, const std::function<void()> &command)
{
    std::vector<PreviewFigure> runs;
    for (int i = 0; i < reps; ++i)
        runs.push_back(timePreview(command));
    std::sort(runs.begin(), runs.end(), [](const PreviewFigure &a, const PreviewFigure &b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
}

// The figures of a preview for the table's note.
QString previewNote(const PreviewFigure &f)
{
    return QStringLiteral("window %1 ms, complete %2 ms; resident %3 MB before, %4 MB at the first page, %5 MB complete")
        .arg(f.shownMs, 0, 'f', 0)
        .arg(f.completeMs, 0, 'f', 0)
        .arg(f.mbBefore, 0, 'f', 0)
        .arg(f.mb, 0, 'f', 0)
        .arg(f.completeMb, 0, 'f', 0);
}

// The preview as it was before: Qt's print preview dialog, which records every
// page of the document before it shows the first. The same measure as above,
// from the laid-out document.
PreviewFigure timeRecordingPreview(const ReportDocument &doc)
{
    PreviewFigure f;
    QElapsedTimer t;
    t.start();
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, doc);
    QPrintPreviewDialog dlg(&printer);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter *pr) {
        QPainter p(pr);
        ReportPainter::paintDocument(p, *pr, doc, 0, doc.pageCount());
    });
    QTimer::singleShot(0, &dlg, [&] {
        f.ms = msSince(t);
        f.mb = residentMb();
        dlg.reject();
    });
    dlg.exec();
    return f;
}

// ---------------------------------------------------------------- benchmarks

// Reads every field (stored, derived) of the first `count` rows (all of them
// when count is negative): a grid's first screen, or an export.
unsigned long long readRows(const DataSet &ds, int count = -1)
{
    unsigned long long checksum = 0;
    const int columns = int(ds.columns().size());
    const int rows = count < 0 ? ds.recordCount() : std::min(count, ds.recordCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QVariant v = ds.valueAt(r, c);
            if (v.typeId() == QMetaType::QString) // looked at where it is, as the raw side's text
                checksum += unsigned(static_cast<const QString *>(v.constData())->size());
            else if (!v.isNull())
                checksum += static_cast<unsigned long long>(v.toLongLong());
        }
    return checksum;
}

// The prefixes typed into the search box: beginnings of family names, in the
// letter case typed, some with the first given name's initial.
std::vector<QString> searchPrefixes()
{
    std::set<QString> unique;
    for (const char *f : FamilyNames) {
        const QString name = QString::fromUtf8(f);
        for (int n = 1; n <= std::min<int>(5, int(name.size())); ++n) {
            unique.insert(name.left(n));
            unique.insert(name.left(n).toLower());
        }
        unique.insert(name + QLatin1String(" "));
        unique.insert(name + QLatin1String(" G"));
        unique.insert(name + QLatin1String(" Zs"));
    }
    unique.insert(QStringLiteral("Xyz")); // no such member: the search ends after the last row
    return {unique.begin(), unique.end()};
}

// The raw client of an engine: the baselines of the member list's figures,
// the same statements as the program's, with nothing of the program between.
class RawClient {
public:
    virtual ~RawClient() = default;
    // How a scan reads a value: its bytes as the client gives them, or made
    // what a Qt program holds of it (a text a QString), as a list that shows
    // or exports every field must.
    enum class Read { Bytes, Values };
    // Runs sql, reading every column of every row into checksum; the rows.
    virtual int scan(const char *sql, unsigned long long &checksum, Read read = Read::Bytes) = 0;
    // The first column of the first row of sql (kept prepared) with its one
    // parameter bound to text; 0 when there is no row.
    virtual qint64 first(const char *sql, const QByteArray &text) = 0;
    // Runs sql kept prepared, its parameters bound as text (a null QByteArray
    // as null), reading every value of its rows as the list holds it into
    // checksum; the rows it changed.
    virtual qint64 run(const char *sql, const std::vector<QByteArray> &params, unsigned long long &checksum) = 0;
    // An ascending order as the program writes it on this engine (where the nulls go).
    virtual QString ascending() const = 0;
};

// The sqlite3 C API on a read-only connection.
class SqliteRaw : public RawClient {
public:
    explicit SqliteRaw(sqlite3 *db) : m_db(db) {}
    int scan(const char *sql, unsigned long long &checksum, Read read) override
    {
        Stmt s(m_db, sql);
        return readRows(s.get(), checksum, read);
    }
    qint64 run(const char *sql, const std::vector<QByteArray> &params, unsigned long long &checksum) override
    {
        sqlite3_stmt *st = kept(sql).get();
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].isNull())
                sqlite3_bind_null(st, int(i) + 1);
            else
                sqlite3_bind_text(st, int(i) + 1, params[i].constData(), int(params[i].size()), SQLITE_STATIC);
        readRows(st, checksum, Read::Values);
        const int done = sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (done != SQLITE_OK)
            throw VornError(QStringLiteral("sqlite3: %1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(m_db))));
        return sqlite3_changes64(m_db);
    }
    static int readRows(sqlite3_stmt *st, unsigned long long &checksum, Read read)
    {
        const int columns = sqlite3_column_count(st);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    checksum += static_cast<unsigned long long>(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    checksum += static_cast<unsigned long long>(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT: {
                    const unsigned char *text = sqlite3_column_text(st, c);
                    const int bytes = sqlite3_column_bytes(st, c);
                    checksum += read == Read::Values
                                    ? unsigned(QString::fromUtf8(reinterpret_cast<const char *>(text), bytes).size())
                                    : unsigned(bytes) + (bytes ? text[0] : 0u);
                    break;
                }
                default:
                    break;
                }
            }
            ++rows;
        }
        return rows;
    }
    qint64 first(const char *sql, const QByteArray &text) override
    {
        Stmt *st = &kept(sql);
        sqlite3_bind_text(st->get(), 1, text.constData(), int(text.size()), SQLITE_STATIC);
        const qint64 v = sqlite3_step(st->get()) == SQLITE_ROW ? sqlite3_column_int64(st->get(), 0) : 0;
        sqlite3_reset(st->get());
        return v;
    }
    QString ascending() const override { return Db::direction(false, Db::Engine::SQLite); }

private:
    Stmt &kept(const char *sql)
    {
        std::unique_ptr<Stmt> &st = m_kept[sql];
        if (!st)
            st = std::make_unique<Stmt>(m_db, sql);
        return *st;
    }
    sqlite3 *m_db;
    std::map<std::string, std::unique_ptr<Stmt>> m_kept;
};

// libpq on a connection of its own; the statements' ? become $1, $2 ...
class PgRaw : public RawClient {
public:
    explicit PgRaw(const QString &conninfo) : m_conn(PQconnectdb(conninfo.toUtf8().constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw VornError(QStringLiteral("libpq: ") + QString::fromUtf8(PQerrorMessage(m_conn)));
    }
    ~PgRaw() override { PQfinish(m_conn); }
    pid_t backend() const { return pid_t(PQbackendPID(m_conn)); }
    PgRaw(const PgRaw &) = delete;
    PgRaw &operator=(const PgRaw &) = delete;

    // Runs sql with its parameters as text; throws on an error.
    std::unique_ptr<PGresult, decltype(&PQclear)> exec(const char *sql, const std::vector<QByteArray> &params = {})
    {
        std::vector<const char *> values;
        for (const QByteArray &v : params)
            values.push_back(v.constData());
        std::unique_ptr<PGresult, decltype(&PQclear)> r(
            PQexecParams(m_conn, numbered(sql).constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
            &PQclear);
        check(r.get(), sql);
        return r;
    }
    int scan(const char *sql, unsigned long long &checksum, Read read) override
    {
        const auto r = exec(sql);
        const int rows = PQntuples(r.get()), columns = PQnfields(r.get());
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const int bytes = PQgetlength(r.get(), row, c);
                const char *value = PQgetvalue(r.get(), row, c);
                if (read == Read::Values && !PQgetisnull(r.get(), row, c))
                    checksum += unsigned(QString::fromUtf8(value, bytes).size());
                else
                    checksum += unsigned(bytes) + (bytes ? unsigned(static_cast<unsigned char>(value[0])) : 0u);
            }
        return rows;
    }
    qint64 first(const char *sql, const QByteArray &text) override
    {
        const auto r = kept(sql, {text});
        return PQntuples(r.get()) ? QByteArrayView(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
    }
    qint64 run(const char *sql, const std::vector<QByteArray> &params, unsigned long long &checksum) override
    {
        const auto r = kept(sql, params);
        for (int row = 0; row < PQntuples(r.get()); ++row)
            for (int c = 0; c < PQnfields(r.get()); ++c)
                if (!PQgetisnull(r.get(), row, c))
                    checksum += unsigned(QString::fromUtf8(PQgetvalue(r.get(), row, c), PQgetlength(r.get(), row, c)).size());
        return QByteArrayView(PQcmdTuples(r.get())).toLongLong();
    }
    QString ascending() const override { return Db::direction(false, Db::Engine::PostgreSQL); }

private:
    // Runs sql prepared once on the connection, its parameters as text.
    std::unique_ptr<PGresult, decltype(&PQclear)> kept(const char *sql, const std::vector<QByteArray> &params)
    {
        QByteArray &name = m_kept[sql];
        if (name.isEmpty()) {
            name = "raw" + QByteArray::number(int(m_kept.size()));
            std::unique_ptr<PGresult, decltype(&PQclear)> r(
                PQprepare(m_conn, name.constData(), numbered(sql).constData(), int(params.size()), nullptr), &PQclear);
            check(r.get(), sql);
        }
        std::vector<const char *> values;
        for (const QByteArray &v : params)
            values.push_back(v.isNull() ? nullptr : v.constData());
        std::unique_ptr<PGresult, decltype(&PQclear)> r(
            PQexecPrepared(m_conn, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0), &PQclear);
        check(r.get(), sql);
        return r;
    }
    static QByteArray numbered(const char *sql)
    {
        QByteArray out;
        int n = 0;
        for (const char *c = sql; *c; ++c)
            out += *c == '?' ? "$" + QByteArray::number(++n) : QByteArray(1, *c);
        return out;
    }
    void check(const PGresult *r, const char *sql) const
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
            throw VornError(QStringLiteral("libpq: %1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(PQresultErrorMessage(r))));
    }
    PGconn *m_conn;
    std::map<std::string, QByteArray> m_kept;
};

// The same work through the engine's own client, a statement at a time, each
// kept prepared: the member's row read as an edit starts from it, its phone
// changed while it still holds what was read, the history row, the commit,
// and the row read back to be shown; the ms it took.
double rawPost(RawClient &raw, const char *begin, const QByteArray &key, const QByteArray &before,
               const QByteArray &after)
{
    const char *const row = "SELECT u.*, t.Tipus_nev, t.szin FROM ugyfel u LEFT JOIN tipus t ON t.Tipus=u.Tipus "
                            "WHERE u.Ugyfel = ?";
    unsigned long long sink = 0;
    QElapsedTimer t;
    t.start();
    raw.run(row, {key}, sink);
    raw.run(begin, {}, sink);
    if (raw.run("UPDATE ugyfel SET Telefon = ? WHERE Ugyfel = ? AND Telefon IS NOT DISTINCT FROM ?",
                {after, key, before}, sink) != 1)
        throw VornError(QStringLiteral("raw post changed no row"));
    raw.run("INSERT INTO valtozas (idopont, felhasznalo, gep, tabla, kulcs, mezo, regi, uj, muvelet) "
            "VALUES (?, ?, ?, 'ugyfel', ?, 'Telefon', ?, ?, 'M')",
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8(), QByteArray(),
             "bench", key, before, after},
            sink);
    raw.run("COMMIT", {}, sink);
    raw.run(row, {key}, sink);
    const double ms = msSince(t);
    g_sink = g_sink + sink;
    return ms;
}

// The member list's figures on the connection Connection, whichever engine
// it is on, each beside raw: (a) opening it in name order, (b) a keystroke of
// incremental search, (c) the same on a list just opened, (e) re-sorting by a
// column title, (f) the type filter; the list reloaded in its order and the
// first screen read, beside the bare statement.
void benchList(RawClient &raw, int members, int reps)
{
    const QByteArray openSql = (OpenSql + raw.ascending()).toUtf8();
    const QByteArray seekSql =
        ("SELECT rowid FROM ugyfel WHERE Ugyfel_nev >= ? ORDER BY Ugyfel_nev" + raw.ascending() + " LIMIT 1").toUtf8();
    QElapsedTimer t;
    std::vector<double> vornOpen, vornScreen, vornOpenRead, rawRead, rawValues;
    unsigned long long sink = 0;
    int vornRows = 0, rawRows = 0;
    for (int i = 0; i < reps; ++i) {
        {
            t.restart();
            DataSet ds(nullptr, QString::fromLatin1(Connection));
            ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
            ds.open();
            vornOpen.push_back(msSince(t));
            sink += readRows(ds, 40);
            vornScreen.push_back(msSince(t));
            sink += readRows(ds);
            vornOpenRead.push_back(msSince(t));
            vornRows = ds.recordCount();
        }
        t.restart();
        rawRows = raw.scan(openSql.constData(), sink);
        rawRead.push_back(msSince(t));
        t.restart();
        raw.scan(openSql.constData(), sink, RawClient::Read::Values);
        rawValues.push_back(msSince(t));
    }
    const QString rows = vornRows == rawRows
                             ? QString()
                             : QStringLiteral("ROW COUNTS DIFFER: %1 / %2").arg(vornRows).arg(rawRows);
    report(QStringLiteral("open ugyfel by Ugyfel_nev (order only)"), members, median(vornOpen), median(rawRead), rows);
    report(QStringLiteral("open + first screen (40 rows, derived)"), members, median(vornScreen), median(rawRead),
           rows);
    report(QStringLiteral("open + read every field of every row"), members, median(vornOpenRead),
           median(rawValues), rows.isEmpty() ? QStringLiteral("raw: each text made a QString, as the list holds it") : rows);

    DataSet ds(nullptr, QString::fromLatin1(Connection));
    ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
    ds.open();
    const std::vector<QString> prefixes = searchPrefixes();
    std::vector<double> vornSeek, rawSeek;
    int wrong = 0;
    ds.seekPrefix(QStringLiteral("Ugyfel_nev"), QStringLiteral("M")); // warm-up
    for (int pass = 0; pass < 3; ++pass) {
        for (const QString &prefix : prefixes) {
            t.restart();
            const bool found = ds.seekPrefix(QStringLiteral("Ugyfel_nev"), prefix);
            vornSeek.push_back(double(t.nsecsElapsed()) / 1e6);
            if (pass == 0 && found) {
                // The row found must match, and the row before it must not.
                const int name = ds.fieldIndex(QStringLiteral("Ugyfel_nev"));
                const int row = ds.currentRow();
                if (!Db::startsWithHu(ds.valueAt(row, name).toString(), prefix) ||
                    (row > 0 && Db::startsWithHu(ds.valueAt(row - 1, name).toString(), prefix)))
                    ++wrong;
            }
            const QByteArray utf8 = prefix.toUtf8();
            t.restart();
            sink += static_cast<unsigned long long>(raw.first(seekSql.constData(), utf8));
            rawSeek.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    report(QStringLiteral("search keystroke (median of %1 prefixes)").arg(prefixes.size()), members,
           median(vornSeek), median(rawSeek),
           wrong ? QStringLiteral("%1 SEEKS LANDED ON A ROW NOT MATCHING").arg(wrong) : QString());

    // The raw side of the list in an order: the statement the list runs (each
    // row's rowid and its value of the order's field, which the incremental
    // search and placing a post at its row need), then the first screen's
    // every field.
    const auto rawList = [&](const QString &field, const QString &filter) {
        raw.scan(("SELECT rowid, " + field + " FROM ugyfel" + (filter.isEmpty() ? QString() : " WHERE " + filter) +
                  " ORDER BY " + field + raw.ascending() + ", rowid")
                     .toUtf8()
                     .constData(),
                 sink);
        raw.scan(("SELECT u.*, t.Tipus_nev, t.szin FROM ugyfel u LEFT JOIN tipus t ON t.Tipus=u.Tipus" +
                  (filter.isEmpty() ? QString() : " WHERE u." + filter) + " ORDER BY u." + field + raw.ascending() +
                  ", u.rowid LIMIT 40")
                     .toUtf8()
                     .constData(),
                 sink, RawClient::Read::Values);
    };
    // Each side's keystroke right after it read the list, the caches as fresh
    // on both.
    std::vector<double> coldSeek, rawColdSeek;
    for (size_t i = 0; i < prefixes.size() && i < 200; ++i) {
        const QString &prefix = prefixes[i * prefixes.size() / 200];
        {
            DataSet fresh(nullptr, QString::fromLatin1(Connection));
            fresh.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
            fresh.open();
            t.restart();
            fresh.seekPrefix(QStringLiteral("Ugyfel_nev"), prefix);
            coldSeek.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        rawList(QStringLiteral("Ugyfel_nev"), QString());
        const QByteArray utf8 = prefix.toUtf8();
        t.restart();
        sink += static_cast<unsigned long long>(raw.first(seekSql.constData(), utf8));
        rawColdSeek.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    report(QStringLiteral("search keystroke on a fresh list (median of %1)").arg(coldSeek.size()), members,
           median(coldSeek), median(rawColdSeek), QStringLiteral("raw: its keystroke right after it read the list"));

    for (const char *field : {"Sorszam", "Ugyfel_nev", "Horgigszam"}) {
        std::vector<double> vorn, base;
        for (int i = 0; i < reps; ++i) {
            t.restart();
            ds.setTable(QStringLiteral("ugyfel"), QString::fromLatin1(field));
            ds.open();
            sink += readRows(ds, 40);
            vorn.push_back(msSince(t));
            t.restart();
            rawList(QString::fromLatin1(field), QString());
            base.push_back(msSince(t));
        }
        report(QStringLiteral("re-sort by %1 + first screen").arg(QString::fromLatin1(field)), members,
               median(vorn), median(base), QStringLiteral("raw: rowid and key of every row, first screen"));
    }
    {
        // On the list in name order, as the main window shows it.
        ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
        ds.open();
        std::vector<double> vorn, base;
        for (int i = 0; i < reps; ++i) {
            t.restart();
            ds.setFilter(QStringLiteral("tipus=3"));
            sink += readRows(ds, 40);
            vorn.push_back(msSince(t));
            ds.setFilter(QString());
            t.restart();
            rawList(QStringLiteral("Ugyfel_nev"), QStringLiteral("Tipus = 3"));
            base.push_back(msSince(t));
        }
        report(QStringLiteral("type filter on + first screen"), members, median(vorn), median(base),
               QStringLiteral("raw: rowid and key of every row, first screen"));
    }
    g_sink = g_sink + sink;
}

void benchSize(const QString &root, int members, int reps)
{
    const QString folder = root + QStringLiteral("/data%1").arg(members);

    QElapsedTimer t;
    t.start();
    DataFolder::create(folder, QString::fromLatin1(Connection));
    fillMembers(Db::handle(QString::fromLatin1(Connection)), members, 20240501u + unsigned(members));
    progress("%d members generated in %.0f ms\n", members, msSince(t));

    RawConnection raw(Db::databaseFile(folder));
    SqliteRaw rawClient(raw.get());
    benchList(rawClient, members, reps);

    unsigned long long sink = 0;
    DataSet ds(nullptr, QString::fromLatin1(Connection));
    ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
    ds.open();
    residentFigures(members, {folder});

    // (d) storing an edited member: one committed transaction and the list
    // reloaded in its order; beside the same committed UPDATE of the same row
    // on a writable raw connection with the program's journal and sync
    // settings, and that UPDATE under other settings, which shows what the
    // disk's flushes cost. The disk is shared, so the kinds take turns within
    // each round and see the same load.
    {
        const QString journal =
            Db::scalar(QStringLiteral("PRAGMA journal_mode"), {}, QString::fromLatin1(Connection)).toString();
        const char *const levels[] = {"off", "normal", "full", "extra"};
        const QString level = QLatin1String(
            levels[Db::scalar(QStringLiteral("PRAGMA synchronous"), {}, QString::fromLatin1(Connection)).toInt() & 3]);
        const std::pair<QString, QString> settings[] = {
            {journal, level},
            {QStringLiteral("delete"), QStringLiteral("off")},
            {QStringLiteral("delete"), QStringLiteral("normal")},
            {QStringLiteral("delete"), QStringLiteral("full")},
            {QStringLiteral("delete"), QStringLiteral("extra")},
            {QStringLiteral("truncate"), QStringLiteral("full")}};
        std::vector<double> posts;
        std::vector<std::vector<double>> raws(count(settings));
        ds.moveTo(ds.recordCount() / 2);
        const QByteArray key = ds.value(QStringLiteral("Ugyfel")).toString().toUtf8();
        WritableConnection writer(Db::databaseFile(folder));
        SqliteRaw rawWriter(writer.get());
        for (int i = 0; i < reps; ++i) {
            posts.push_back(timedPost(ds, i));
            QByteArray stored = "06-30-" + QByteArray::number(i);
            for (size_t k = 0; k < count(settings); ++k) {
                execRaw(writer.get(), QStringLiteral("PRAGMA journal_mode=%1; PRAGMA synchronous=%2")
                                          .arg(settings[k].first, settings[k].second)
                                          .toUtf8()
                                          .constData());
                // A value new to the row: an UPDATE to the stored bytes writes no page.
                const QByteArray phone = "06-70-" + QByteArray::number(i) + "-" + QByteArray::number(qulonglong(k));
                raws[k].push_back(rawPost(rawWriter, "BEGIN IMMEDIATE", key, stored, phone));
                stored = phone;
            }
        }
        execRaw(writer.get(), "PRAGMA journal_mode=DELETE");
        const double same = median(raws[0]);
        report(QStringLiteral("post an edited member, shown at its place"), members, median(posts), same,
               QStringLiteral("with its change history; raw: the same read, UPDATE and history row committed, the row "
                              "read back, %1/%2")
                   .arg(journal, level));
        for (size_t k = 1; k < count(settings); ++k)
            report(QStringLiteral("raw post, %1/%2").arg(settings[k].first, settings[k].second), members,
                   median(raws[k]), same, QStringLiteral("journal_mode/synchronous; ratio: to the program's"));
    }

    // (d2) a login: the user's row read and the password checked against its
    // Argon2id hash (libsodium's interactive limits); beside reading the row raw.
    std::vector<double> logins, rawLogins;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        const QVariant hash = Db::scalar(QStringLiteral("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?"),
                                         {QString::fromLatin1(DataFolder::DefaultUser)}, QString::fromLatin1(Connection));
        if (!Password::verify(hash, QString::fromLatin1(DataFolder::DefaultPassword)))
            std::fprintf(stderr, "login check failed\n");
        logins.push_back(msSince(t));
        t.restart();
        sqlite3_exec(Db::handle(QString::fromLatin1(Connection)),
                     "SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = 'rendszergazda'", nullptr, nullptr, nullptr);
        rawLogins.push_back(msSince(t));
    }
    report(QStringLiteral("login with the Argon2id hash"), members, median(logins), median(rawLogins), QString());

    // (g) moving row by row: the next row's key and its photo looked up, as the
    // detail panel does on every move.
    {
        ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
        ds.open();
        const QString pictures = root + QStringLiteral("/Kepek");
        std::vector<double> vorn, base;
        Stmt byRow(raw.get(), "SELECT Ugyfel FROM ugyfel WHERE rowid = ?");
        for (int r = 0; r < std::min(2000, ds.recordCount()); ++r) {
            t.restart();
            ds.moveTo(r);
            const int key = ds.value(QStringLiteral("Ugyfel")).toInt();
            sink += QFileInfo::exists(pictures + QStringLiteral("/%1.jpg").arg(key, 5, 10, QChar('0'))) ? 1 : 0;
            vorn.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            sqlite3_bind_int(byRow.get(), 1, r + 1);
            if (sqlite3_step(byRow.get()) == SQLITE_ROW)
                sink += QFileInfo::exists(pictures + QStringLiteral("/%1.jpg").arg(sqlite3_column_int(byRow.get(), 0)))
                            ? 1
                            : 0;
            sqlite3_reset(byRow.get());
            base.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        report(QStringLiteral("move one row + photo lookup (median of %1)").arg(vorn.size()), members, median(vorn),
               median(base), QString());
    }

    // (h) the export of the member list in name order through its dialog
    // (every field, progress bar and stop button live): delimited text beside
    // the same rows written as text through the raw API; the spreadsheets
    // beside the same rows read through the raw API and given to the same
    // spreadsheet writer.
    if (wanted("export"))
    for (const char *ext : {"csv", "xls", "xlsx"}) {
        const QString suffix = QString::fromLatin1(ext);
        const QString file = root + QStringLiteral("/tagok.") + suffix;
        const QString rawFile = root + QStringLiteral("/raw.") + suffix;
        const auto format = Spreadsheet::formatOf(file);
        std::vector<double> vorn, base, vornCpu, baseCpu;
        int rawRows = 0;
        MessageBoxHook::arm();
        // The file writes of both sides move with the machine's other disk
        // work: the delimited export takes every run; a spreadsheet takes seconds.
        const int runs = format ? std::min(reps, 3) : reps;
        for (int i = 0; i < runs; ++i) {
            DataSet fresh(nullptr, QString::fromLatin1(Connection));
            fresh.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
            fresh.open();
            // From "Export indítás" on: what the user waits for.
            Tfrm_Hatarolt dlg(fresh, file);
            double cpu = userCpuMs();
            t.restart();
            dlg.exportStart();
            vorn.push_back(msSince(t));
            vornCpu.push_back(userCpuMs() - cpu);
            cpu = userCpuMs();
            t.restart();
            rawRows = format ? rawSheet(raw.get(), OpenSql, rawFile, *format) : rawCsv(raw.get(), OpenSql, rawFile);
            base.push_back(msSince(t));
            baseCpu.push_back(userCpuMs() - cpu);
        }
        QString note;
        if (!format) {
            const bool failed = MessageBoxHook::shown().isEmpty() ||
                                !MessageBoxHook::shown().last().text.endsWith(QStringLiteral(" file kész."));
            const int lines = lineCount(file);
            note = failed                 ? QStringLiteral("EXPORT FAILED")
                   : lines != rawRows + 1 ? QStringLiteral("LINES %1, ROWS %2").arg(lines).arg(rawRows)
                                          : cpuNote(vornCpu, baseCpu);
        } else {
            note = QFileInfo(file).size() > 0 ? QStringLiteral("%1 MB").arg(QFileInfo(file).size() / 1e6, 0, 'f', 1)
                                              : QStringLiteral("EXPORT FAILED");
        }
        MessageBoxHook::clear();
        report(QStringLiteral("%1 export of the member list (dialog)").arg(suffix.toUpper()), members, median(vorn),
               median(base), note);
    }

    // (i) the HTML page of the member grid.
    if (wanted("html")) {
        ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
        ds.open();
        GridModel model(&ds);
        model.setColumns({{QStringLiteral("Ugyfel_nev"), QStringLiteral("Név"), 180},
                          {QStringLiteral("Sorszam"), QStringLiteral("Sorszám"), 60},
                          {QStringLiteral("Cim_irsz"), QStringLiteral("Irsz"), 40},
                          {QStringLiteral("Cim_varos"), QStringLiteral("Város"), 120},
                          {QStringLiteral("Cim_cim"), QStringLiteral("Cím"), 180},
                          {QStringLiteral("tipus_nev"), QStringLiteral("Típus"), 100}});
        GridView grid;
        grid.setGridModel(&model);
        grid.resize(800, 400);
        const QString file = root + QStringLiteral("/tagok.htm");
        std::vector<double> vorn, base, vornCpu, baseCpu;
        for (int i = 0; i < reps; ++i) {
            double cpu = userCpuMs();
            t.restart();
            Grid2Html::writePage(file, Grid2Html::page(grid, {QStringLiteral("Teljes lista"), {}, {}, {}}));
            vorn.push_back(msSince(t));
            vornCpu.push_back(userCpuMs() - cpu);
            cpu = userCpuMs();
            t.restart();
            rawHtml(raw.get(),
                    "SELECT u.Ugyfel_nev, u.Sorszam, u.Cim_irsz, u.Cim_varos, u.Cim_cim,"
                    " t.Tipus_nev FROM ugyfel u LEFT JOIN tipus t ON t.Tipus=u.Tipus ORDER BY u.Ugyfel_nev",
                    {180, 60, 40, 120, 180, 100}, 800, root + QStringLiteral("/raw.htm"));
            base.push_back(msSince(t));
            baseCpu.push_back(userCpuMs() - cpu);
        }
        report(QStringLiteral("HTML export of the member grid"), members, median(vorn), median(base),
               cpuNote(vornCpu, baseCpu));
    }

    // (j) the member list by name laid out into pages, as its preview gets it,
    // beside reading the same rows through the raw API.
    if (wanted("report")) {
        Db::open(folder);
        int pages = 0;
        double grown = 0;
        const double before = residentMb();
        ReportOutputHook::set([&](const ReportDocument &doc, ReportOutputMode) {
            pages = doc.pageCount();
            grown = residentMb() - before;
        });
        std::vector<double> vorn, base;
        for (int i = 0; i < reps; ++i) {
            KimenetHook::expect(0);
            t.restart();
            UgyfelListaNyomtat(QString());
            vorn.push_back(msSince(t));
            t.restart();
            Stmt st(raw.get(), "SELECT ugyfel.horgigszam, ugyfel.ugyfel_nev, ugyfel.horgaszjegy, ugyfel.sorszam,"
                               " ugyfel.cim_irsz, ugyfel.cim_varos, ugyfel.cim_cim, tipus.tipus_nev, ugyfel.tipus"
                               " FROM ugyfel LEFT OUTER JOIN tipus ON ugyfel.tipus = tipus.tipus"
                               " WHERE aktiv='I' ORDER BY ugyfel.ugyfel_nev");
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                for (int c = 0; c < 9; ++c)
                    sink += unsigned(sqlite3_column_bytes(st.get(), c));
            base.push_back(msSince(t));
        }
        ReportOutputHook::clear();
        KimenetHook::clear();
        Db::close();
        report(QStringLiteral("member list by name laid out"), members, median(vorn), median(base),
               QStringLiteral("%1 pages, %2 pages/s, +%3 MB")
                   .arg(pages)
                   .arg(pages / (median(vorn) / 1000), 0, 'f', 0)
                   .arg(grown, 0, 'f', 1));
    }

    // (j2) the member list by name in a real preview window: from the command
    // to its first page painted, and the resident memory with it open; then
    // the whole list saved as PDF, beside its layout plus painting each page
    // once; last the old recording preview of the same document. The list
    // and its first page alone are both laid out before their previews are
    // timed, so neither alone pays the process's first use of fonts and
    // dialogs or a connection's empty cache; those are in the figures taken
    // each in a process of its own.
    if (wanted("preview")) {
        Db::open(folder);
        const auto previewList = [] {
            KimenetHook::expect(0);
            UgyfelListaNyomtat(QString());
        };
        // A first page is painted in a few ms, less than another process's
        // turn on a busy machine: enough runs that the median is not one cut
        // short.
        const int previewRuns = std::max(reps, 9);
        ReportDocument doc;
        ReportOutputHook::set([&](const ReportDocument &d, ReportOutputMode) { doc = d; });
        KimenetHook::expect(0);
        t.restart();
        UgyfelListaNyomtat(QString());
        const double layout = msSince(t);
        ReportOutputHook::clear();
        KimenetHook::clear();
        const PreviewFigure shown = medianPreview(previewRuns, previewList);
        t.restart();
        {
            QImage page(QSize(794, 1123), QImage::Format_RGB32); // A4 at 96 dpi
            for (const ReportPage &p : doc.pages) {
                page.fill(Qt::white);
                QPainter painter(&page);
                ReportPainter::paintPage(painter, p, 96);
            }
        }
        const double paintOnce = msSince(t);
        QTemporaryDir out;
        t.restart();
        saveDocumentPdf(doc, out.filePath(QStringLiteral("lista.pdf")));
        const double pdf = msSince(t);
        // The first page alone: the same command on a copy of the folder that
        // holds only the members of the first page (in the list's own order,
        // equal names by key), laid out without a window and shown in the
        // preview.
        std::set<int> firstRows;
        for (const ReportText &text : doc.pages[0].texts())
            if (text.band == ReportBand::Kind::Detail)
                firstRows.insert(text.row);
        const QString onePage = root + QStringLiteral("/firstpage%1").arg(members);
        QDir().mkpath(onePage);
        Db::backup(Db::databaseFile(onePage));
        Db::close();
        Db::open(onePage);
        Db::exec(
            QStringLiteral("DELETE FROM ugyfel WHERE Ugyfel NOT IN (SELECT Ugyfel FROM ugyfel WHERE aktiv='I'"
                           " ORDER BY ugyfel_nev, ugyfel LIMIT ?)"),
            {int(firstRows.size())});
        int onePages = 0;
        ReportOutputHook::set([&](const ReportDocument &d, ReportOutputMode) { onePages = d.pageCount(); });
        std::vector<double> alone;
        for (int i = 0; i < reps; ++i) {
            KimenetHook::expect(0);
            t.restart();
            UgyfelListaNyomtat(QString());
            alone.push_back(msSince(t));
        }
        ReportOutputHook::clear();
        const PreviewFigure oneShown = medianPreview(previewRuns, previewList);
        KimenetHook::clear();
        Db::close();
        Db::open(folder);
        report(QStringLiteral("preview: member list, first page alone, laid out"), members, median(alone), 0,
               QStringLiteral("%1 members on %2 page, without a window").arg(firstRows.size()).arg(onePages));
        report(QStringLiteral("preview: member list, first page alone, painted"), members, oneShown.ms,
               0, QStringLiteral("the same page in the preview window; ") + previewNote(oneShown));
        report(QStringLiteral("preview: member list, first page, painted / alone"), members, shown.ms,
               oneShown.ms, QStringLiteral("baseline: the first page alone, painted in the preview"));
        report(QStringLiteral("preview: member list, first page painted"), members, shown.ms, layout,
               QStringLiteral("%1 pages; baseline: layout alone; ").arg(doc.pageCount()) + previewNote(shown));
        report(QStringLiteral("PDF file: member list by name"), members, pdf, layout + paintOnce,
               QStringLiteral("baseline: layout %1 ms + painting each page once %2 ms")
                   .arg(layout, 0, 'f', 0)
                   .arg(paintOnce, 0, 'f', 0));
        // Each in a process of its own, as the program's first preview: the
        // figures of --resident-preview, by turns for the list and its first
        // page alone.
        const auto ownProcess = [](const QString &data) {
            QProcess own;
            own.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident-preview"), data});
            own.waitForFinished(300000);
            return QString::fromLatin1(own.readAllStandardOutput()).split(QLatin1Char(' '));
        };
        std::vector<double> ownMb, ownBefore, ownFirst, ownAlone;
        for (int i = 0; i < reps; ++i) {
            const QStringList figures = ownProcess(folder);
            ownMb.push_back(figures.value(0).toDouble());
            ownBefore.push_back(figures.value(1).toDouble());
            ownFirst.push_back(figures.value(2).toDouble());
            ownAlone.push_back(ownProcess(onePage).value(2).toDouble());
        }
        report(QStringLiteral("preview: member list, resident memory (MB)"), members, median(ownMb), 0,
               QStringLiteral("a process of its own, the whole document shown; %1 MB with the member list alone")
                   .arg(median(ownBefore), 0, 'f', 1));
        report(QStringLiteral("preview: member list, first page, own process, painted / alone"), members,
               median(ownFirst), median(ownAlone),
               QStringLiteral("each the first preview of a process of its own, the member list open"));
        const PreviewFigure recorded = timeRecordingPreview(doc);
        report(QStringLiteral("preview: member list, all pages recorded"), members, layout + recorded.ms, layout,
               QStringLiteral("the preview before: layout + recording; resident %1 MB with it open").arg(recorded.mb, 0, 'f', 0));
        Db::close();
    }

    // (k) one detailed search over every member: a common surname, and a text
    // found nowhere (the message box answered by the hook), beside the same
    // statement stepped through the raw API.
    if (wanted("search")) {
        Db::open(folder);
        MessageBoxHook::arm();
        for (const char *text : {"kovács", "sehol-sincs"}) {
            std::vector<double> vorn, base;
            int found = 0, rawFound = 0;
            for (int i = 0; i < std::min(reps, 3); ++i) {
                Tfrm_Keres dlg;
                dlg.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QString::fromUtf8(text));
                t.restart();
                dlg.Kereses();
                found = dlg.Query()->recordCount();
                vorn.push_back(msSince(t));
                const QByteArray sql = Tfrm_Keres::KeresSql(QString::fromUtf8(text)).toUtf8();
                t.restart();
                Stmt st(raw.get(), sql.constData());
                rawFound = 0;
                while (sqlite3_step(st.get()) == SQLITE_ROW) {
                    ++rawFound;
                    for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
                        sink += unsigned(sqlite3_column_bytes(st.get(), c));
                }
                base.push_back(msSince(t));
            }
            report(QStringLiteral("detailed search \"%1\"").arg(QString::fromUtf8(text)), members, median(vorn),
                   median(base),
                   found == rawFound ? QStringLiteral("%1 found").arg(found)
                                     : QStringLiteral("FOUND %1, RAW %2").arg(found).arg(rawFound));
        }
        MessageBoxHook::clear();
        Db::close();
    }

    g_sink = g_sink + sink;
    progress("baseline plans: open: %s | search: %s\n", queryPlan(raw.get(), OpenSql).toUtf8().constData(),
             queryPlan(raw.get(), SeekSql).toUtf8().constData());
}

// ---------------------------------------------------------------- payments

// Three payments a member, dated over 2022 to 2024, under six payment types.
void fillPayments(sqlite3 *db, int members, unsigned seed)
{
    Generator g(seed);
    execRaw(db, "BEGIN IMMEDIATE");
    {
        Stmt tip(db, "INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES (?, ?, ?, ?, ?, ?)");
        const char *const names[] = {"Tagdíj",  "Napijegy", "Heti jegy", "Területi engedély",
                                     "Adomány", "Tagdíj"};
        for (int i = 0; i < 6; ++i) {
            tip.bind(1, i + 1);
            tip.bind(2, std::string(names[i]));
            tip.bind(3, i == 1 ? 1 : 365);
            tip.bind(4, 1500 * (i + 1));
            tip.bind(5, std::string(i == 0 ? "I" : "N"));
            tip.bind(6, std::string(i == 0 || i == 5 ? "I" : "N"));
            tip.run();
        }
        Stmt ins(db,
                 "INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, ?)");
        for (int i = 1; i <= members; ++i)
            for (int k = 0; k < 3; ++k) {
                const std::string datum = g.date(2022, 2024);
                ins.bind(1, i);
                ins.bind(2, g.between(1, 6));
                ins.bind(3, datum);
                ins.bind(4, datum.substr(0, 4) + "-12-31");
                ins.bind(5, 500 * g.between(1, 40));
                ins.run();
            }
    }
    execRaw(db, "COMMIT");
}

// Steps through every row of st reading every column; returns the rows.
int stepAll(Stmt &st, unsigned long long &sink)
{
    int rows = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
            sink += unsigned(sqlite3_column_bytes(st.get(), c));
    }
    return rows;
}

// Opening one member's payments window, and the payment list by name of a
// whole year laid out into pages, each beside the same statement through the
// raw API. Runs on the data folder benchSize made.
void benchPayments(const QString &root, int members, int reps)
{
    const QString folder = root + QStringLiteral("/data%1").arg(members);
    QElapsedTimer t;
    t.start();
    Db::open(folder);
    fillPayments(Db::handle(), members, 20241201u + unsigned(members));
    progress("%d payments generated in %.0f ms\n", members * 3, msSince(t));
    RawConnection raw(Db::databaseFile(folder));
    unsigned long long sink = 0;

    // (a) the payments window of one member: its list opened and its first screen read.
    if (wanted("payments")) {
        std::vector<double> vorn, base;
        int rows = 0, rawRows = 0;
        for (int i = 0; i < reps; ++i) {
            const int ugyfel = 1 + (i * 7919) % members;
            t.restart();
            {
                Tfrm_Befizet w(ugyfel, QStringLiteral("Teszt"), QString());
                w.Tbl()->open();
                sink += readRows(*w.Tbl(), 40);
                rows = w.Tbl()->recordCount();
            }
            vorn.push_back(msSince(t));
            t.restart();
            Stmt st(raw.get(), "SELECT f.*, t.fiztip_nev, t.ido FROM ugyfel_fiz f LEFT JOIN fiztip t"
                               " ON t.fiztip = f.fiztip WHERE f.ugyfel = ? ORDER BY f.ugyfel_fiz");
            sqlite3_bind_int(st.get(), 1, ugyfel);
            rawRows = stepAll(st, sink);
            base.push_back(msSince(t));
        }
        report(QStringLiteral("payments window of one member"), members, median(vorn), median(base),
               rows == rawRows ? QStringLiteral("%1 rows of %2").arg(rows).arg(members * 3)
                               : QStringLiteral("ROWS %1, RAW %2").arg(rows).arg(rawRows));
    }

    // (c) the arrears window as the user meets it: the command's whole work
    // (TagdijhatralekMutat, what "Tagdíjhátralék" runs) timed to its grid's
    // first paint with rows and to its list read whole (the status giving the
    // count), then the year 2024 chosen in it, timed the same way; each beside
    // the same statement of that year through the raw API, read whole.
    if (wanted("payments")) {
        const int most = QDate::currentDate().year();
        const auto rawHatralek = [&](int ev, int &rows, bool reszletek) {
            QElapsedTimer rt;
            rt.start();
            Stmt st(raw.get(), TagdijhatralekSql(reszletek).toUtf8().constData());
            const QVariantMap p = TagdijParameterek(ev);
            const QByteArray kezdet = p.value(QStringLiteral("evkezdet")).toString().toUtf8();
            const QByteArray vege = p.value(QStringLiteral("evvege")).toString().toUtf8();
            sqlite3_bind_int(st.get(), sqlite3_bind_parameter_index(st.get(), ":ev"), ev);
            sqlite3_bind_text(st.get(), sqlite3_bind_parameter_index(st.get(), ":evkezdet"), kezdet.constData(), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(st.get(), sqlite3_bind_parameter_index(st.get(), ":evvege"), vege.constData(), -1,
                              SQLITE_TRANSIENT);
            rows = stepAll(st, sink);
            return msSince(rt);
        };
        // Phase 0: the command on this year; phase 1: 2024 chosen in the window.
        struct Figyelo : QObject {
            QElapsedTimer t;
            QTimer poll;
            int phase = 0;
            bool painted = false;
            double first[2] = {}, whole[2] = {};
            int rows[2] = {};
            Tfrm_Tagdijhatralek *window() const
            {
                return qobject_cast<Tfrm_Tagdijhatralek *>(QApplication::activeModalWidget());
            }
            bool eventFilter(QObject *o, QEvent *e) override
            {
                Tfrm_Tagdijhatralek *w = e->type() == QEvent::Paint && !painted ? window() : nullptr;
                if (w && o == w->grid()->viewport() && w->model()->rowCount() > 0) {
                    painted = true;
                    // After this paint is done.
                    QTimer::singleShot(0, this, [this] {
                        first[phase] = msSince(t);
                        poll.start(1);
                    });
                }
                return false;
            }
            void check()
            {
                Tfrm_Tagdijhatralek *w = window();
                if (!w || !w->Tbl()->allRead())
                    return;
                poll.stop();
                whole[phase] = msSince(t);
                rows[phase] = w->Tbl()->recordCount();
                if (phase == 1) {
                    w->reject();
                    return;
                }
                phase = 1;
                painted = false;
                t.restart();
                w->evValaszto()->setValue(2024);
            }
        };
        // The window reads the last payment and the reminders of the rows it
        // paints only; the raw figure reads them for every row, the plain one
        // (in the note) without them.
        std::vector<double> first[2], whole[2], base[2], plain[2];
        int rows[2] = {}, rawRows[2] = {};
        for (int i = 0; i < reps; ++i) {
            Figyelo f;
            QObject::connect(&f.poll, &QTimer::timeout, &f, [&f] { f.check(); });
            qApp->installEventFilter(&f);
            QTimer::singleShot(120000, &f, [&f] {  // a window that never paints rows ends, its figures 0
                if (Tfrm_Tagdijhatralek *w = f.window())
                    w->reject();
            });
            f.t.start();
            TagdijhatralekMutat();
            qApp->removeEventFilter(&f);
            for (int k = 0; k < 2; ++k) {
                first[k].push_back(f.first[k]);
                whole[k].push_back(f.whole[k]);
                rows[k] = f.rows[k];
                base[k].push_back(rawHatralek(k == 0 ? most : 2024, rawRows[k], true));
                plain[k].push_back(rawHatralek(k == 0 ? most : 2024, rawRows[k], false));
            }
        }
        for (int k = 0; k < 2; ++k) {
            const QString how = k == 0 ? QStringLiteral(", command (%1)").arg(most) : QStringLiteral(", 2024 chosen");
            const QString owe =
                (rows[k] == rawRows[k] ? QStringLiteral("%1 members owe, %2 payments").arg(rows[k]).arg(members * 3)
                                       : QStringLiteral("ROWS %1, RAW %2").arg(rows[k]).arg(rawRows[k])) +
                QStringLiteral("; raw without the last payment and reminders %1 ms").arg(median(plain[k]), 0, 'f', 0);
            report(QStringLiteral("arrears first screen painted") + how, members, median(first[k]), median(base[k]), owe);
            report(QStringLiteral("arrears list read whole") + how, members, median(whole[k]), median(base[k]), owe);
        }
        progress("arrears plan: %s\n",
                 queryPlan(raw.get(), TagdijhatralekSql().toUtf8().constData()).toUtf8().constData());
    }

    // (d) 10 000 reminder letters laid out (at most one a member), beside
    // reading their rows through the raw API.
    if (wanted("payments")) {
        QList<int> tagok;
        for (int i = 1; i <= std::min(members, 10000); ++i)
            tagok << i;
        std::vector<double> vorn, base;
        int pages = 0, rawRows = 0;
        for (int i = 0; i < std::min(reps, 3); ++i) {
            t.restart();
            pages = FelszolitasLevelek(tagok, 2024, QDate(2024, 4, 2)).pageCount();
            vorn.push_back(msSince(t));
            t.restart();
            Stmt st(raw.get(), "SELECT u.Ugyfel, u.Ugyfel_nev, u.Sorszam, u.Cim_irsz, u.Cim_varos, u.Cim_cim,"
                               " (SELECT count(*) FROM felszolitas s WHERE s.ugyfel = u.Ugyfel AND s.ev = 2024) + 1"
                               " FROM ugyfel u WHERE u.Ugyfel IN (SELECT value FROM json_each(?))"
                               " ORDER BY u.Ugyfel_nev, u.Ugyfel");
            const QByteArray keys = Db::keyList(tagok).toUtf8();
            sqlite3_bind_text(st.get(), 1, keys.constData(), int(keys.size()), SQLITE_STATIC);
            rawRows = stepAll(st, sink);
            base.push_back(msSince(t));
        }
        report(QStringLiteral("reminder letters laid out"), members, median(vorn), median(base),
               QStringLiteral("%1 letters, %2 pages, %3 pages/s")
                   .arg(rawRows)
                   .arg(pages)
                   .arg(pages / (median(vorn) / 1000), 0, 'f', 0));
    }

    // (b) the payment list by name of 2024 laid out, as its preview gets it.
    if (wanted("report")) {
        int pages = 0;
        double peak = 0;
        const double before = residentMb();
        // The resident memory while a laid-out document is alive; the heap
        // left by the steps before may already hold much of it.
        ReportOutputHook::set([&](const ReportDocument &doc, ReportOutputMode) {
            pages = doc.pageCount();
            peak = std::max(peak, residentMb());
        });
        std::vector<double> vorn, base;
        int rawRows = 0;
        for (int i = 0; i < std::min(reps, 3); ++i) {
            KimenetHook::expect(0);
            t.restart();
            FizListaNyomtat(-1, QDate(2024, 1, 1), QDate(2024, 12, 31));
            vorn.push_back(msSince(t));
            t.restart();
            Stmt st(raw.get(),
                    "SELECT ugyfel_fiz.ugyfel, ugyfel.ugyfel_nev, ugyfel.horgigszam, fiztip.fiztip_nev,"
                    " ugyfel_fiz.datum, ugyfel_fiz.lejarat, ugyfel_fiz.osszeg, ugyfel.horgaszjegy"
                    " FROM ugyfel_fiz LEFT OUTER JOIN ugyfel ON (ugyfel.ugyfel = ugyfel_fiz.ugyfel)"
                    " LEFT OUTER JOIN fiztip ON (ugyfel_fiz.fiztip = fiztip.fiztip)"
                    " WHERE ugyfel_fiz.datum BETWEEN '2024-01-01' AND '2024-12-31'"
                    " ORDER BY ugyfel.ugyfel_nev, ugyfel_fiz.ugyfel, ugyfel_fiz.datum");
            rawRows = stepAll(st, sink);
            base.push_back(msSince(t));
        }
        ReportOutputHook::clear();
        KimenetHook::clear();
        report(QStringLiteral("payment list by name, 2024, laid out"), members, median(vorn), median(base),
               QStringLiteral("%1 payments, %2 pages, %3 pages/s, resident %4 MB (%5 MB before)")
                   .arg(rawRows)
                   .arg(pages)
                   .arg(pages / (median(vorn) / 1000), 0, 'f', 0)
                   .arg(peak, 0, 'f', 0)
                   .arg(before, 0, 'f', 0));
    }
    if (wanted("preview")) {
        const PreviewFigure shown = timePreview([] {
            KimenetHook::expect(0);
            FizListaNyomtat(-1, QDate(2024, 1, 1), QDate(2024, 12, 31));
        });
        KimenetHook::clear();
        report(QStringLiteral("preview: payment list 2024, first page"), members, shown.ms, 0,
               QStringLiteral("layout alone: above; ") + previewNote(shown));
    }
    g_sink = g_sink + sink;
    Db::close();
}

std::vector<int> parseSizes(const QString &text)
{
    std::vector<int> sizes;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1)
            throw VornError(QStringLiteral("invalid size: ") + part);
        sizes.push_back(n);
    }
    return sizes;
}

} // namespace

// ---------------------------------------------------------------- catches

// Fills the catch log with entries of random members, species and dates of
// 2024 (a few without a species or with an empty weight), the species list,
// and the daily catches, spread over the days of 2020 to 2024.
void fillCatches(sqlite3 *db, int members, int entries, int daily, unsigned seed)
{
    Generator g(seed);
    execRaw(db, "BEGIN IMMEDIATE");
    {
        const char *const species[] = {"Ponty", "Amur", "Süllő", "Csuka", "Harcsa", "Keszeg",
                                       "Kárász", "Compó", "Balin", "Sügér", "Angolna", "Ponty"};
        Stmt halfaj(db, "INSERT INTO halfaj (halfaj_nev) VALUES (?)");
        for (const char *s : species) {
            halfaj.bind(1, std::string(s));
            halfaj.run();
        }
        const auto weight = [&](Stmt &st, int c, int nullPercent) {
            if (g.chance(nullPercent))
                st.bindNull(c);
            else
                st.bind(c, g.between(0, 400) / 40.0);
        };
        Stmt log(db, "INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz)"
                     " VALUES (?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < entries; ++i) {
            log.bind(1, g.between(1, members));
            log.bind(2, g.date(2024, 2024));
            if (g.chance(2))
                log.bindNull(3);
            else
                log.bind(3, g.between(1, int(count(species))));
            for (int c = 4; c <= 8; ++c)
                weight(log, c, 1);
            log.bind(9, std::string(g.pick(Waters)));
            log.run();
        }
        Stmt day(db, "INSERT INTO napifogas (ugyfel, datum, tol, ig, ponty, amur, sullo, csuka, egyeb, megjegyzes)"
                     " VALUES (?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < daily; ++i) {
            day.bind(1, g.between(1, members));
            day.bind(2, g.date(2020, 2024));
            const int from = g.between(4, 18);
            day.bind(3, QStringLiteral("%1:%2:00").arg(from, 2, 10, QLatin1Char('0')).arg(g.between(0, 59), 2, 10, QLatin1Char('0')).toStdString());
            day.bind(4, QStringLiteral("%1:00:00").arg(from + g.between(1, 5), 2, 10, QLatin1Char('0')).toStdString());
            for (int c = 5; c <= 9; ++c)
                weight(day, c, 0);
            if (g.chance(20))
                day.bind(10, QString::fromUtf8(g.pick(Remarks)).left(25).toStdString());
            else
                day.bindNull(10);
            day.run();
        }
    }
    execRaw(db, "COMMIT");
}

// Steps through sql with the period bound as text, reading every column; returns the rows.
int rawRows(sqlite3 *db, const QString &sql, const char *from, const char *to, unsigned long long &checksum)
{
    const QByteArray text = sql.toUtf8();
    Stmt s(db, text.constData());
    if (from) {
        s.bind(sqlite3_bind_parameter_index(s.get(), ":d1"), std::string(from));
        s.bind(sqlite3_bind_parameter_index(s.get(), ":d2"), std::string(to));
    }
    int rows = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s.get()); ++c)
            checksum += unsigned(sqlite3_column_bytes(s.get(), c));
        ++rows;
    }
    return rows;
}

// The catch summaries of a year over 500 000 catch-log entries of 100 000
// members, and the daily-catches window opened on a month of 200 000 catches.
void benchCatches(const QString &root, int reps)
{
    const int members = 100000, entries = 500000, daily = 200000;
    const QString folder = root + QStringLiteral("/catches");
    QElapsedTimer t;
    t.start();
    DataFolder::create(folder, QString::fromLatin1(Connection));
    sqlite3 *db = Db::handle(QString::fromLatin1(Connection));
    fillMembers(db, members, 20240601u);
    fillCatches(db, members, entries, daily, 20240602u);
    progress("%d catch-log entries, %d daily catches generated in %.0f ms\n", entries, daily, msSince(t));
    RawConnection raw(Db::databaseFile(folder));
    unsigned long long sink = 0;

    for (const bool tagonkent : {false, true}) {
        std::vector<double> vorn, base;
        int vornRows = 0, baseRows = 0;
        for (int i = 0; i < reps; ++i) {
            t.restart();
            {
                DataSet ds(nullptr, QString::fromLatin1(Connection));
                (tagonkent ? FogNaploOssz2Lekerdezes : FogNaploOsszLekerdezes)(ds, QDate(2024, 1, 1),
                                                                                QDate(2024, 12, 31));
                ds.open();
                sink += readRows(ds);
                vornRows = ds.recordCount();
            }
            vorn.push_back(msSince(t));
            t.restart();
            baseRows = rawRows(raw.get(), FogNaploOsszSql(tagonkent), "2024-01-01", "2024-12-31", sink);
            base.push_back(msSince(t));
        }
        report(tagonkent ? QStringLiteral("catch summary by member, a year")
                         : QStringLiteral("catch summary by species, a year"),
               members, median(vorn), median(base),
               vornRows == baseRows ? QStringLiteral("%1 rows of %2 entries").arg(vornRows).arg(entries)
                                    : QStringLiteral("ROWS %1, RAW %2").arg(vornRows).arg(baseRows));
    }
    if (wanted("preview")) {
        Db::open(folder);
        const PreviewFigure shown = timePreview([] {
            KimenetHook::expect(0);
            FogNaploOssz2Nyomtat(QDate(2024, 1, 1), QDate(2024, 12, 31));
        });
        KimenetHook::clear();
        Db::close();
        report(QStringLiteral("preview: catch summary by member, first page"), members, shown.ms, 0,
               previewNote(shown));
    }

    // The window opened on a month, as the user sees it first (its first
    // screen of rows with their member names) and read whole (as an export
    // does), against the same rows joined by hand.
    {
        Db::open(folder);
        const char *const month =
            "SELECT n.*, u.Ugyfel_nev FROM napifogas n LEFT JOIN ugyfel u ON u.Ugyfel = n.ugyfel"
            " WHERE n.datum >= '2024-05-01' AND n.datum <= '2024-05-31' ORDER BY n.napifogas";
        std::vector<double> screen, whole, base;
        int vornRows = 0, baseRows = 0;
        for (int i = 0; i < reps; ++i) {
            Tfrm_NapiFogas w(QDate(2024, 5, 1));
            t.restart();
            w.IdoszakAlkalmaz(QDate(2024, 5, 1), QDate(2024, 5, 31));
            w.Tbl()->open();
            sink += readRows(*w.Tbl(), 40);
            screen.push_back(msSince(t));
            w.Tbl()->fetchAll();
            sink += readRows(*w.Tbl());
            whole.push_back(msSince(t));
            vornRows = w.Tbl()->recordCount();
            w.Tbl()->close();
            t.restart();
            baseRows = rawRows(raw.get(), QString::fromLatin1(month), nullptr, nullptr, sink);
            base.push_back(msSince(t));
        }
        const QString rows = vornRows == baseRows ? QStringLiteral("%1 of %2 catches").arg(vornRows).arg(daily)
                                                  : QStringLiteral("ROWS %1, RAW %2").arg(vornRows).arg(baseRows);
        report(QStringLiteral("daily catches, a month: first screen"), members, median(screen), median(base), rows);
        report(QStringLiteral("daily catches, a month: every row read"), members, median(whole), median(base), rows);
        Db::close();
    }
    g_sink = g_sink + sink;
    Db::close(QString::fromLatin1(Connection));
}

// The statistics window opened on a year with every tab's figures (each table
// of figures read, the first chart of each tab drawn, its table shown), on a
// folder of 100 000 members with 300 000 payments and 500 000 catch-log
// entries; beside the same statements through the raw API, and each table of
// figures alone.
void benchStats(const QString &root, int reps)
{
    const int members = 100000, entries = 500000, daily = 200000, ev = 2024;
    const QString folder = root + QStringLiteral("/stats");
    QElapsedTimer t;
    t.start();
    DataFolder::create(folder, QString::fromLatin1(Connection));
    sqlite3 *db = Db::handle(QString::fromLatin1(Connection));
    fillMembers(db, members, 20250101u);
    fillPayments(db, members, 20250102u);
    fillCatches(db, members, entries, daily, 20250103u);
    Db::close(QString::fromLatin1(Connection));
    progress("%d members, %d payments, %d catch-log entries, %d daily catches generated in %.0f ms\n", members,
             members * 3, entries, daily, msSince(t));
    Db::open(folder);
    RawConnection raw(Db::databaseFile(folder));
    unsigned long long sink = 0;
    const AbraBeallitas beallitas = AbraBeallitasBeolvas();
    const QVariantMap params = AbraParameterek(ev);
    const auto rawFigure = [&](const Abra &a) {
        const QByteArray sql = AbraSql(a, beallitas).toUtf8();
        Stmt s(raw.get(), sql.constData());
        for (auto it = params.begin(); it != params.end(); ++it) {
            const int i = sqlite3_bind_parameter_index(s.get(), (":" + it.key()).toUtf8().constData());
            if (i > 0 && it.value().typeId() == QMetaType::Int)
                s.bind(i, it.value().toInt());
            else if (i > 0)
                s.bind(i, it.value().toString().toStdString());
        }
        return stepAll(s, sink);
    };

    std::vector<double> window, base;
    for (int i = 0; i < reps; ++i) {
        t.restart();
        {
            Tfrm_Statisztika w(ev);
            sink += unsigned(w.tablazat(0)->model()->rowCount());
        }
        window.push_back(msSince(t));
        t.restart();
        for (const Abra &a : Abrak())
            rawFigure(a);
        base.push_back(msSince(t));
    }
    report(QStringLiteral("statistics window, a year, every tab's figures"), members, median(window), median(base),
           QStringLiteral("%1 tables of figures").arg(Abrak().size()));
    for (const Abra &a : Abrak()) {
        std::vector<double> vorn, rawMs;
        int rows = 0, rawCount = 0;
        for (int i = 0; i < reps; ++i) {
            t.restart();
            {
                DataSet ds;
                AbraMegnyit(ds, a, ev, beallitas);
                sink += readRows(ds);
                rows = ds.recordCount();
            }
            vorn.push_back(msSince(t));
            t.restart();
            rawCount = rawFigure(a);
            rawMs.push_back(msSince(t));
        }
        report(QStringLiteral("statistics: ") + a.cim, members, median(vorn), median(rawMs),
               rows == rawCount ? QStringLiteral("%1 rows").arg(rows) : QStringLiteral("ROWS %1, RAW %2").arg(rows).arg(rawCount));
    }
    g_sink = g_sink + sink;
    Db::close();
}

// The returns window of 100 000 members who each have a row of last year,
// half of them handed in: opened on that year (its rows read, the counts
// made, its first screen), beside the same statement through the raw API; and
// "Leadva ma" (F9, its dialog accepted at once) until the list shows the
// member's new state.
void benchReturns(const QString &root, int reps)
{
    const int members = 100000, ev = 2026;
    const QDate ma(2027, 3, 10);
    const QString folder = root + QStringLiteral("/returns");
    QElapsedTimer t;
    t.start();
    DataFolder::create(folder, QString::fromLatin1(Connection));
    sqlite3 *db = Db::handle(QString::fromLatin1(Connection));
    fillMembers(db, members, 20270310u);
    execRaw(db, "INSERT INTO fognaplo_leadas (ugyfel, ev, sorszam, kiadva, leadva, osszesitett)"
                " SELECT Ugyfel, 2026, 'FN-' || Ugyfel, '2026-01-15',"
                " CASE WHEN Ugyfel % 2 = 0 THEN date('2027-01-01', '+' || (Ugyfel % 80) || ' days') END,"
                " CASE WHEN Ugyfel % 2 = 0 THEN 'I' END FROM ugyfel");
    Db::close(QString::fromLatin1(Connection));
    progress("%d members with a row of %d generated in %.0f ms\n", members, ev, msSince(t));
    Db::open(folder);
    RawConnection raw(Db::databaseFile(folder));
    unsigned long long sink = 0;

    const QByteArray sql = LeadasListaSql().toUtf8();
    const QVariantMap params = LeadasParameterek(ev, ma);
    std::vector<double> vorn, base, f9;
    int vornRows = 0, baseRows = 0;
    for (int i = 0; i < reps; ++i) {
        t.restart();
        Tfrm_FogLeadas w(ma);
        w.Betolt();
        sink += readRows(*w.Lista(), 40);
        vorn.push_back(msSince(t));
        vornRows = w.Lista()->recordCount();

        t.restart();
        Stmt st(raw.get(), sql.constData());
        for (auto it = params.begin(); it != params.end(); ++it) {
            const int at = sqlite3_bind_parameter_index(st.get(), (":" + it.key()).toUtf8().constData());
            if (it.value().typeId() == QMetaType::Int)
                st.bind(at, it.value().toInt());
            else
                st.bind(at, it.value().toString().toStdString());
        }
        baseRows = stepAll(st, sink);
        base.push_back(msSince(t));

        // F9 on a member whose log is missing: the dialog is accepted as soon as it shows.
        w.Lista()->locate("Ugyfel", 1 + 2 * i);
        QTimer::singleShot(0, [] {
            if (QWidget *d = QApplication::activeModalWidget())
                d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        t.restart();
        w.findChild<QAction *>(QStringLiteral("aLeadvaMa"))->trigger();
        f9.push_back(msSince(t));
        if (w.Lista()->value("allapot").toString() != LeadasAllapot::Kesve)
            throw VornError(QStringLiteral("F9 left the state at %1").arg(w.Lista()->value("allapot").toString()));
    }
    report(QStringLiteral("returns window opened on a year"), members, median(vorn), median(base),
           vornRows == baseRows ? QStringLiteral("%1 rows, half handed in").arg(vornRows)
                                : QStringLiteral("ROWS %1, RAW %2").arg(vornRows).arg(baseRows));
    report(QStringLiteral("returns: F9 to the new state in the list"), members, median(f9), 0,
           QStringLiteral("dialog shown and accepted, row posted, flag set, the row read again"));
    g_sink = g_sink + sink;
    Db::close();
}

// The maintenance program's window, which shows nothing here.
struct Csendes : Kijelzo {
    void kezd(int) override {}
    void lep() override {}
    void allapot(const QString &) override {}
    void alaphelyzet() override {}
};

// The raw API's part of the maintenance run: the copy through the backup, the
// same index statements table by table, the integrity check and VACUUM, on a
// read-write connection with the same collation.
void rawMaintenance(const QString &file, const QString &copy)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw VornError(QStringLiteral("sqlite3_open_v2: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr);
    sqlite3 *dest = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", db, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dest);
    for (const QString &table : KarbantartasTablai()) {
        execRaw(db, "BEGIN IMMEDIATE");
        std::vector<std::string> drops;
        {
            Stmt st(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ?");
            st.bind(1, table.toStdString());
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                drops.push_back("DROP INDEX \"" + std::string(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))) + "\"");
        }
        for (const std::string &sql : drops)
            execRaw(db, sql.c_str());
        for (const QString &sql : DataFolder::createIndexSql(*Schema::table(table)))
            execRaw(db, sql.toUtf8().constData());
        execRaw(db, ("REINDEX \"" + table.toStdString() + "\"").c_str());
        execRaw(db, "COMMIT");
    }
    execRaw(db, "PRAGMA integrity_check(10)");
    execRaw(db, "VACUUM");
    sqlite3_close(db);
}

// (l) The maintenance run of the program's window over the whole database
// (copy to the archive, indexes dropped and made again, re-index, integrity
// check, compaction), beside the same work through the raw API.
void benchMaintenance(const QString &root, int members, int reps)
{
    Csendes kijelzo;
    const QString folder = root + QStringLiteral("/data%1").arg(members);
    folders() = Folders::fix(root, QString(), QRect());  // the copies go to root/Archiv
    MessageBoxHook::arm();
    std::vector<double> vorn, base;
    QElapsedTimer t;
    for (int i = 0; i < std::min(reps, 3); ++i) {
        t.start();
        Karbantartas(folder, kijelzo, nullptr);
        vorn.push_back(msSince(t));
        t.restart();
        rawMaintenance(Db::databaseFile(folder), root + QStringLiteral("/raw-copy-%1.sqlite").arg(i));
        base.push_back(msSince(t));
    }
    bool clean = !MessageBoxHook::shown().isEmpty();
    for (const MessageBoxHook::Shown &box : MessageBoxHook::shown())
        clean = clean && box.icon == QMessageBox::Information;
    MessageBoxHook::clear();
    report(QStringLiteral("maintenance run (index rebuild)"), members, median(vorn), median(base),
           clean ? QStringLiteral("%1 MB").arg(QFileInfo(Db::databaseFile(folder)).size() / 1e6, 0, 'f', 1)
                 : QStringLiteral("NOT CLEAN"));
}


// ---------------------------------------------------------------- the database server

// Every table's rows and the sum of every numeric field, read on the file
// (sqlite3) and on the server (libpq) apart from the program; one line per
// table. The number of sums that differ.
int compareMoved(sqlite3 *file, PgRaw &server, qint64 &rows, int &sums)
{
    int differ = 0;
    for (const Schema::Table &t : Schema::tables()) {
        QStringList exprs{QStringLiteral("count(*)")};
        for (const Schema::Field &f : t.fields)
            if (f.type == Schema::Type::Integer || f.type == Schema::Type::AutoInc || f.type == Schema::Type::Real)
                exprs << "sum(\"" + f.name.toLower() + "\")";
        const QByteArray sql = ("SELECT " + exprs.join(", ") + " FROM \"" + t.name.toLower() + "\"").toUtf8();
        Stmt st(file, sql.constData());
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            st.fail(sql.constData());
        const auto r = server.exec(sql.constData());
        int tableDiffer = 0;
        for (int i = 0; i < int(exprs.size()); ++i) {
            const int type = sqlite3_column_type(st.get(), i);
            const QByteArray there = PQgetvalue(r.get(), 0, i);
            bool equal = (type == SQLITE_NULL) == bool(PQgetisnull(r.get(), 0, i));
            if (equal && type == SQLITE_INTEGER)
                equal = sqlite3_column_int64(st.get(), i) == there.toLongLong();
            else if (equal && type == SQLITE_FLOAT) // added up in another order on each side
                equal = std::abs(sqlite3_column_double(st.get(), i) - there.toDouble()) <=
                        1e-9 * std::max(1.0, std::abs(sqlite3_column_double(st.get(), i)));
            tableDiffer += equal ? 0 : 1;
        }
        rows += sqlite3_column_int64(st.get(), 0);
        sums += int(exprs.size()) - 1;
        differ += tableDiffer;
        progress("  %-14s %8lld / %8s rows, %2d sums %s\n", t.name.toUtf8().constData(),
                 static_cast<long long>(sqlite3_column_int64(st.get(), 0)), PQgetvalue(r.get(), 0, 0),
                 int(exprs.size()) - 1, tableDiffer ? "DIFFER" : "equal");
    }
    return differ;
}

// The register started on the server as a workstation starts it (Vorn.ini's
// [Adatbazis] naming the database), its member list shown; the window is
// saved as shot.
void openedByVorn(const QString &root, const QString &folder, const Db::ServerSettings &server, int members,
                  const QString &shot)
{
    folders() = Folders::fix(root, QString(), QRect(0, 0, 1280, 800));
    IniFile ini(folders().settingsFile);
    ini.setValue(QStringLiteral("Alapertek"), QStringLiteral("Utvonal"), folder);
    server.write(ini);
    ini.save();
    Beall() = TBeall();
    MessageBoxHook::arm();
    QElapsedTimer t;
    t.start();
    {
        Tfrm_Main w;
        if (!w.Inditas()) {
            QStringList told;
            for (const MessageBoxHook::Shown &box : MessageBoxHook::shown())
                told << box.text;
            throw VornError(QStringLiteral("Vorn did not start on the server: ") + told.join(QStringLiteral(" / ")));
        }
        w.resize(1100, 700);
        w.show();
        QCoreApplication::processEvents();
        const double ms = msSince(t);
        w.grab().save(shot);
        QStringList status;
        for (int i = 0; w.statusPanel(i); ++i)
            status << w.statusPanel(i)->text();
        report(QStringLiteral("Vorn started on the server, list shown"), members, ms, 0,
               QStringLiteral("%1 members in the list; status bar: %2; window: %3")
                   .arg(w.ugyfel()->recordCount())
                   .arg(status.join(QStringLiteral(" | ")), shot));
    }
    MessageBoxHook::clear();
    Db::close();
}

// This process and the server processes of its connections pinned to cores
// while a figure is timed; the cores each had are given back at the end.
class Pinning {
public:
    explicit Pinning(std::vector<pid_t> servers) : m_servers(std::move(servers))
    {
        std::vector<pid_t> all{0};
        all.insert(all.end(), m_servers.begin(), m_servers.end());
        for (const pid_t pid : all) {
            cpu_set_t had;
            CPU_ZERO(&had);
            sched_getaffinity(pid, sizeof had, &had);
            m_had.emplace_back(pid, had);
        }
        for (int cpu = 0; cpu < CPU_SETSIZE && m_cores.size() < 2; ++cpu)
            if (CPU_ISSET(cpu, &m_had.front().second))
                m_cores.push_back(cpu);
    }
    ~Pinning()
    {
        for (const auto &[pid, had] : m_had)
            sched_setaffinity(pid, sizeof had, &had);
    }
    Pinning(const Pinning &) = delete;
    Pinning &operator=(const Pinning &) = delete;

    // This process on its first core and the servers on the same one or (apart)
    // on the next; what was done, for the figure's note, or empty when the
    // machine has a single core for apart. Pinning refused leaves the
    // scheduler free, and the note says so.
    QString place(bool apart) const
    {
        if (apart && m_cores.size() < 2)
            return {};
        const int client = m_cores.front(), server = m_cores[apart ? 1 : 0];
        int refused = pin(0, client);
        for (const pid_t pid : m_servers)
            refused = refused ? refused : pin(pid, server);
        if (refused)
            return QStringLiteral("not pinned: %1").arg(QString::fromLocal8Bit(std::strerror(refused)));
        return QStringLiteral("client on core %1, both servers on core %2").arg(client).arg(server);
    }

private:
    // 0, or the error number of the refusal.
    static int pin(pid_t pid, int cpu)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        return sched_setaffinity(pid, sizeof set, &set) == 0 ? 0 : errno;
    }
    std::vector<pid_t> m_servers;
    std::vector<std::pair<pid_t, cpu_set_t>> m_had;
    std::vector<int> m_cores;
};

// The data folder of benchSize with 5 catch-log entries and 2 daily catches
// a member added, moved to a new database of a private PostgreSQL cluster
// (on this machine, over its Unix socket) by the maintenance program's move,
// checked table by table apart from the program, started by the register,
// and the member list's figures taken on the server beside raw libpq.
void benchServer(const QString &root, int members, int reps, const QString &shot)
{
    const QString folder = root + QStringLiteral("/data%1").arg(members);
    QElapsedTimer t;
    t.start();
    Db::open(folder, QString::fromLatin1(Connection));
    fillCatches(Db::handle(QString::fromLatin1(Connection)), members, 5 * members, 2 * members, 20250301u + unsigned(members));
    // No login: the figures need no typing.
    Db::exec(QStringLiteral("UPDATE beallit SET vanbelep = 'N'"), {}, QString::fromLatin1(Connection));
    Db::close(QString::fromLatin1(Connection));
    progress("%d catch-log entries, %d daily catches generated in %.0f ms\n", 5 * members, 2 * members, msSince(t));

    PgTestServer cluster;
    if (!cluster.failure().isEmpty())
        throw VornError(QStringLiteral("PostgreSQL: ") + cluster.failure());
    const QString made = cluster.run(QStringLiteral("CREATE DATABASE vorn TEMPLATE template0 ENCODING 'UTF8'"));
    if (!made.isEmpty())
        throw VornError(QStringLiteral("PostgreSQL: ") + made);
    const Db::ServerSettings server = cluster.settings(QStringLiteral("vorn"));
    g_engine = QStringLiteral("PostgreSQL");

    // The move, as the maintenance program's command runs it.
    {
        Csendes kijelzo;
        MessageBoxHook::arm();
        t.restart();
        AtteresKiszolgalora(folder, server, kijelzo, nullptr);
        const double ms = msSince(t);
        const QList<MessageBoxHook::Shown> shown = MessageBoxHook::shown();
        MessageBoxHook::clear();
        if (shown.size() != 1 || shown[0].icon != QMessageBox::Information)
            throw VornError(QStringLiteral("the move failed: ") + (shown.isEmpty() ? QString() : shown.last().text));
        progress("%s\n", shown[0].text.toUtf8().constData());
        RawConnection file(Db::databaseFile(folder));
        PgRaw raw(server.conninfo());
        qint64 rows = 0;
        int sums = 0;
        const int differ = compareMoved(file.get(), raw, rows, sums);
        report(QStringLiteral("move to the server (Áttérés kiszolgálóra)"), members, ms, 0,
               QStringLiteral("%1 tables, %2 rows; row counts and %3 sums compared apart from the program: %4")
                   .arg(Schema::tables().size())
                   .arg(rows)
                   .arg(sums)
                   .arg(differ ? QStringLiteral("%1 DIFFER").arg(differ) : QStringLiteral("all equal")));
    }

    openedByVorn(root, folder, server, members, shot);
    residentFigures(members, {folder, folders().settingsFile});

    Db::open(folder, server, QString::fromLatin1(Connection));
    PgRaw raw(server.conninfo());
    benchList(raw, members, reps);
    {
        // Storing an edited member: the post (a committed transaction with its
        // change history) and the row shown at its place; beside the same
        // work through libpq: the UPDATE and its history row committed, the
        // row read back.
        DataSet ds(nullptr, QString::fromLatin1(Connection));
        ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
        ds.open();
        ds.moveTo(ds.recordCount() / 2);
        const QByteArray key = ds.value(QStringLiteral("Ugyfel")).toString().toUtf8();
        // A post is four round trips to the server (libpq's side makes six),
        // and where the scheduler runs each connection's server process
        // decides most of its time: on the client's own core a round trip is
        // a switch between two processes; on the other core the client sleeps
        // until the server there is woken and has answered. Left alone, each
        // server process stays where it first ran, so the two sides could be
        // timed in different places and the ratio swung between 0.6 and 2
        // from run to run. Both server processes are therefore pinned
        // together, once to the client's core and once to the other, and
        // each place is timed with the two sides taking turns.
        const Pinning pinning({pid_t(Db::scalar(QStringLiteral("SELECT pg_backend_pid()"), {},
                                                QString::fromLatin1(Connection))
                                         .toInt()),
                               raw.backend()});
        const QString note = QStringLiteral("with its change history; raw: the same read, UPDATE and history row "
                                            "committed, the row read back (the cluster runs without fsync); ");
        int round = 0;
        for (const bool apart : {false, true}) {
            const QString placed = pinning.place(apart);
            if (placed.isEmpty())
                continue;
            std::vector<double> posts, base;
            for (int i = 0; i < std::max(reps, 201); ++i, ++round) {
                posts.push_back(timedPost(ds, round));
                base.push_back(rawPost(raw, "BEGIN", key, "06-30-" + QByteArray::number(round),
                                       "06-70-" + QByteArray::number(round)));
            }
            report(apart ? QStringLiteral("post an edited member, server on other core")
                         : QStringLiteral("post an edited member, shown at its place"),
                   members, median(posts), median(base), note + placed);
        }
    }
    Db::close(QString::fromLatin1(Connection));
    g_engine = QStringLiteral("SQLite");
    const auto plan = [&raw](const char *sql, const std::vector<QByteArray> &params) {
        QStringList lines;
        const auto r = raw.exec(("EXPLAIN " + std::string(sql)).c_str(), params);
        for (int i = 0; i < PQntuples(r.get()); ++i)
            lines << QString::fromUtf8(PQgetvalue(r.get(), i, 0)).trimmed();
        return lines.join(QStringLiteral("; ")).toUtf8();
    };
    progress("server plans: search: %s | type filter: %s\n",
             plan("SELECT rowid FROM ugyfel WHERE Ugyfel_nev >= ? ORDER BY Ugyfel_nev NULLS FIRST LIMIT 1", {"M"}).constData(),
             plan("SELECT rowid FROM ugyfel WHERE Tipus = 3 ORDER BY Ugyfel_nev NULLS FIRST", {}).constData());
}

// ---------------------------------------------------------------- Paradox import

// One Paradox table written record by record through pxlib's raw record calls.
class PxIro {
public:
    struct Mezo {
        const char *nev;
        char tipus;
        int hossz;
    };
    PxIro(const QString &file, const std::vector<Mezo> &mezok) : m_doc(PX_new())
    {
        auto *f = static_cast<pxfield_t *>(std::malloc(sizeof(pxfield_t) * mezok.size()));  // pxlib frees it
        for (size_t i = 0; i < mezok.size(); ++i) {
            f[i] = {strdup(mezok[i].nev), mezok[i].tipus, mezok[i].hossz, 0};
            m_hely.push_back(m_meret);
            m_meret += mezok[i].hossz;
        }
        if (PX_create_file(m_doc, f, int(mezok.size()), QFile::encodeName(file).constData(), pxfFileTypIndexDB) < 0)
            throw VornError(QStringLiteral("pxlib: cannot create ") + file);
        PX_set_value(m_doc, "codepage", 1250);
        m_rec.resize(size_t(m_meret));
    }
    ~PxIro()
    {
        PX_close(m_doc);
        PX_delete(m_doc);
    }
    void egesz(int m, int v) { PX_put_data_long(m_doc, at(m), 4, v); }
    void szam(int m, double v) { PX_put_data_double(m_doc, at(m), 8, v); }
    void datum(int m, int y, int mo, int d) { PX_put_data_long(m_doc, at(m), 4, int(PX_GregorianToSdn(y, mo, d) - 1721425)); }
    void szoveg(int m, int len, const QString &v)
    {
        QByteArray b = Kodlap::toCp1250(v);
        PX_put_data_alpha(m_doc, at(m), len, b.data());
    }
    void ment()
    {
        PX_put_recordn(m_doc, m_rec.data(), m_n++);
        std::fill(m_rec.begin(), m_rec.end(), 0);
    }

private:
    char *at(int m) { return m_rec.data() + m_hely[size_t(m)]; }
    pxdoc_t *m_doc;
    std::vector<int> m_hely;
    int m_meret = 0;
    std::vector<char> m_rec;
    int m_n = 0;
};

// (m) The version upgrade of a folder of Paradox tables: members, three
// payments and five catch-log entries a member. The baseline stores the same
// rows through the raw API into the same tables, in one transaction, with
// the layout's indexes.
void benchParadox(const QString &root, int members)
{
    const QString folder = root + QStringLiteral("/paradox%1").arg(members);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer t;
    t.start();
    const int fizetes = members * 3, fogas = members * 5;
    {
        PxIro u(folder + "/UGYFEL.DB", {{"Ugyfel", pxfLong, 4}, {"Ugyfel_nev", pxfAlpha, 75}, {"Sorszam", pxfLong, 4},
                                         {"Tipus", pxfLong, 4}, {"Cim_varos", pxfAlpha, 25}, {"Dat_szul", pxfDate, 4},
                                         {"Aktiv", pxfAlpha, 1}});
        for (int i = 1; i <= members; ++i) {
            u.egesz(0, i);
            u.szoveg(1, 75, QStringLiteral("Öreg Árpád %1").arg(i));
            u.egesz(2, i);
            u.egesz(3, 1 + i % 3);
            u.szoveg(4, 25, QStringLiteral("Győr"));
            u.datum(5, 1940 + i % 60, 1 + i % 12, 1 + i % 28);
            u.szoveg(6, 1, i % 10 ? "I" : "N");
            u.ment();
        }
        PxIro f(folder + "/UGYFEL_FIZ.DB", {{"ugyfel_fiz", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"fiztip", pxfLong, 4},
                                             {"datum", pxfDate, 4}, {"lejarat", pxfDate, 4}, {"osszeg", pxfLong, 4}});
        for (int i = 1; i <= fizetes; ++i) {
            f.egesz(0, i);
            f.egesz(1, 1 + i % members);
            f.egesz(2, 1 + i % 4);
            f.datum(3, 2015 + i % 10, 1 + i % 12, 1 + i % 28);
            f.datum(4, 2015 + i % 10, 12, 31);
            f.egesz(5, 1000 * (1 + i % 20));
            f.ment();
        }
        PxIro c(folder + "/FOGNAPLO.DB", {{"fognaplo", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"datum", pxfDate, 4},
                                          {"halfaj", pxfLong, 4}, {"kg1", pxfNumber, 8}, {"kg2", pxfNumber, 8},
                                          {"kg3", pxfNumber, 8}, {"kg4", pxfNumber, 8}, {"kg5", pxfNumber, 8},
                                          {"sajatviz", pxfAlpha, 25}});
        for (int i = 1; i <= fogas; ++i) {
            c.egesz(0, i);
            c.egesz(1, 1 + i % members);
            c.datum(2, 2015 + i % 10, 1 + i % 12, 1 + i % 28);
            c.egesz(3, 1 + i % 12);
            for (int k = 0; k < 5; ++k)
                c.szam(4 + k, (i + k) % 7 * 0.5);
            c.szoveg(9, 25, QStringLiteral("tó %1").arg(i % 40));
            c.ment();
        }
    }
    progress("  paradox folder written: %.0f ms\n", msSince(t));

    Csendes kijelzo;
    MessageBoxHook::arm();
    t.restart();
    Verziovaltas(folder, kijelzo, nullptr);
    const double vorn = msSince(t);
    const bool clean = MessageBoxHook::shown().size() == 1 &&
                       MessageBoxHook::shown().first().text.contains(
                           QStringLiteral("%1 sor átvéve, 0 eltérés").arg(members + fizetes + fogas));
    MessageBoxHook::clear();

    // Baseline: the same rows stored through the raw API.
    const QString rawFile = root + QStringLiteral("/paradox-raw-%1.sqlite").arg(members);
    QFile::remove(rawFile);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(rawFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr);
    t.restart();
    execRaw(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN IMMEDIATE");
    for (const Schema::Table &tab : Schema::tables())
        for (const QString &sql : DataFolder::createTableSql(tab) + DataFolder::createIndexSql(tab))
            execRaw(db, sql.toUtf8().constData());
    {
        Stmt u(db, "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Cim_varos, Dat_szul, Aktiv) VALUES (?,?,?,?,?,?,?)");
        for (int i = 1; i <= members; ++i) {
            u.bind(1, i);
            u.bind(2, QStringLiteral("Öreg Árpád %1").arg(i).toStdString());
            u.bind(3, i);
            u.bind(4, 1 + i % 3);
            u.bind(5, std::string("Győr"));
            u.bind(6, QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate).toStdString());
            u.bind(7, std::string(i % 10 ? "I" : "N"));
            u.run();
        }
        Stmt f(db, "INSERT INTO ugyfel_fiz (ugyfel_fiz, ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?,?,?,?,?,?)");
        for (int i = 1; i <= fizetes; ++i) {
            f.bind(1, i);
            f.bind(2, 1 + i % members);
            f.bind(3, 1 + i % 4);
            f.bind(4, QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate).toStdString());
            f.bind(5, QDate(2015 + i % 10, 12, 31).toString(Qt::ISODate).toStdString());
            f.bind(6, 1000 * (1 + i % 20));
            f.run();
        }
        Stmt c(db, "INSERT INTO fognaplo (fognaplo, ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?)");
        for (int i = 1; i <= fogas; ++i) {
            c.bind(1, i);
            c.bind(2, 1 + i % members);
            c.bind(3, QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate).toStdString());
            c.bind(4, 1 + i % 12);
            for (int k = 0; k < 5; ++k)
                c.bind(5 + k, (i + k) % 7 * 0.5);
            c.bind(10, QStringLiteral("tó %1").arg(i % 40).toStdString());
            c.run();
        }
    }
    execRaw(db, "COMMIT");
    const double raw = msSince(t);
    sqlite3_close(db);
    report(QStringLiteral("version upgrade of a Paradox folder"), members, vorn, raw,
           clean ? QStringLiteral("%1 payments, %2 catch-log entries").arg(fizetes).arg(fogas)
                 : QStringLiteral("NOT CLEAN"));
}


// ---------------------------------------------------------------- member import

// A CSV file of members as a club brings it (code page 1250, the labels of
// the windows in the header), imported into an empty data folder: the file
// read and checked (the preview) and the rows written in one transaction,
// beside the raw API storing the same rows into the same tables with their
// indexes in one transaction. Then the window showing the preview of the file.
void benchImport(const QString &root, int members)
{
    const QString src = root + QStringLiteral("/importsrc%1").arg(members);
    const QString source = QStringLiteral("importsrc");
    DataFolder::create(src, source);
    fillMembers(Db::handle(source), members, 20250101u + unsigned(members));

    // The file, and the same rows as they are stored, for the baseline.
    const auto &targets = TagImport::targets();
    QStringList fields, header;
    for (const TagImport::Target &t : targets) {
        fields << (t.field == QLatin1String("Tipus") ? QStringLiteral("t.Tipus_nev") : "u." + t.field);
        header << t.label;
    }
    QByteArray csv = Kodlap::toCp1250(header.join(u';')) + "\r\n";
    std::vector<std::vector<QVariant>> stored;
    {
        Db::Statement st("SELECT " + fields.join(", ") +
                             ", u.Tipus FROM ugyfel u LEFT JOIN tipus t ON t.Tipus = u.Tipus ORDER BY u.Ugyfel",
                         source);
        while (st.step()) {
            QStringList cells;
            std::vector<QVariant> row;
            for (int c = 0; c < int(targets.size()); ++c) {
                const QVariant v = st.column(c);
                QString text = v.toString();
                if (targets[size_t(c)].kind == TagImport::Kind::Date && !v.isNull())
                    text = QDate::fromString(text, Qt::ISODate).toString(QStringLiteral("yyyy.MM.dd"));
                if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n'))
                    text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
                cells << text;
                row.push_back(targets[size_t(c)].field == QLatin1String("Tipus") ? st.column(int(targets.size())) : v);
            }
            csv += Kodlap::toCp1250(cells.join(u';')) + "\r\n";
            stored.push_back(std::move(row));
        }
    }
    Db::close(source);
    const QString file = root + QStringLiteral("/tagok%1.csv").arg(members);
    writeBytes(file, csv.toStdString());
    const auto typeRows = [](const QString &connection) {
        for (const Type &t : Types)
            Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (?, ?, ?)",
                     {t.key, QString::fromUtf8(t.name), t.szin}, connection);
    };

    // Vorn: into an empty data folder holding the types.
    const QString target = root + QStringLiteral("/import%1").arg(members);
    DataFolder::create(target);
    typeRows(QString::fromLatin1(Db::Regiszter));
    QElapsedTimer t;
    t.start();
    double cpu = userCpuMs();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw VornError(QStringLiteral("cannot read %1").arg(file));
    const QByteArray bytes = in.readAll();
    const auto encoding = TableFile::detectEncoding(bytes);
    const QString text = TableFile::decode(bytes, encoding);
    const TableFile::Rows rows = TableFile::parseDelimited(text, TableFile::detectDelimiter(text));
    TagImport::Plan plan(rows, TagImport::looksLikeHeader(rows.front()), TagImport::proposeMapping(rows.front()),
                         false);
    plan.setActionForDuplicates(TagImport::Action::New); // the generator's chance twins are stored too
    const double checked = msSince(t);
    const TagImport::Result result = plan.write();
    const double vorn = msSince(t);
    const double vornCpu = userCpuMs() - cpu;
    const bool clean = result.added == members && plan.errorCount() == 0 &&
                       Db::scalar("SELECT COUNT(*) FROM ugyfel").toInt() == members;
    const int vornHistory = Db::scalar("SELECT COUNT(*) FROM valtozas").toInt();
    Db::close();

    // Baselines: the same rows stored through the raw API, alone and with a
    // history row for each filled field, as the program's post writes them.
    const auto rawImport = [&](bool withHistory, int &historyRows) {
        const QString rawFile = root + QStringLiteral("/import-raw-%1-%2.sqlite").arg(members).arg(withHistory);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(rawFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr);
        execRaw(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA");
        for (const QString &name : {QStringLiteral("ugyfel"), QStringLiteral("valtozas")})
            for (const QString &sql : DataFolder::createTableSql(*Schema::table(name)) +
                                          DataFolder::createIndexSql(*Schema::table(name)))
                execRaw(db, sql.toUtf8().constData());
        QStringList names{"Ugyfel", "Sorszam"}, marks{"?", "?"};
        for (const TagImport::Target &tg : targets) {
            names << tg.field;
            marks << "?";
        }
        const QByteArray insert =
            ("INSERT INTO ugyfel (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8();
        const std::string when =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        historyRows = 0;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = userCpuMs();
        execRaw(db, "BEGIN IMMEDIATE");
        {
            Stmt ins(db, insert.constData());
            Stmt history(db, "INSERT INTO valtozas (idopont, felhasznalo, gep, tabla, kulcs, mezo, regi, uj, muvelet)"
                             " VALUES (?, NULL, 'bench', 'ugyfel', ?, ?, NULL, ?, 'U')");
            int key = 1;
            for (const auto &row : stored) {
                std::vector<std::pair<std::string, std::string>> filled{{"Ugyfel", std::to_string(key)},
                                                                        {"Sorszam", std::to_string(key)}};
                ins.bind(1, key);
                ins.bind(2, key);
                for (size_t c = 0; c < row.size(); ++c) {
                    const QVariant &v = row[c];
                    if (v.isNull()) {
                        ins.bindNull(int(c) + 3);
                        continue;
                    }
                    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
                        ins.bind(int(c) + 3, v.toInt());
                    else
                        ins.bind(int(c) + 3, v.toString().toStdString());
                    filled.emplace_back(targets[c].field.toStdString(), v.toString().toStdString());
                }
                ins.run();
                if (withHistory) {
                    for (const auto &[field, value] : filled) {
                        history.bind(1, when);
                        history.bind(2, key);
                        history.bind(3, field);
                        history.bind(4, value);
                        history.run();
                        ++historyRows;
                    }
                }
                ++key;
            }
        }
        execRaw(db, "COMMIT");
        const std::pair<double, double> figures{msSince(clock), userCpuMs() - cpuBefore};
        sqlite3_close(db);
        return figures;
    };
    int rawHistory = 0;
    const auto [raw, rawCpu] = rawImport(false, rawHistory);
    const auto [rawWithHistory, rawWithHistoryCpu] = rawImport(true, rawHistory);
    const QString note = clean ? QString()
                               : QStringLiteral("; NOT CLEAN: %1 added, %2 with errors, %3 repeated")
                                     .arg(result.added)
                                     .arg(plan.errorCount())
                                     .arg(plan.duplicateCount());
    report(QStringLiteral("CSV import into an empty folder"), members, vorn, raw,
           QStringLiteral("read and checked %1 ms, one run, %2%3")
               .arg(checked, 0, 'f', 0)
               .arg(cpuNote({vornCpu}, {rawCpu}))
               .arg(note));
    report(QStringLiteral("CSV import beside raw rows + history"), members, vorn, rawWithHistory,
           QStringLiteral("%1 history rows stored, %2 raw; %3")
               .arg(vornHistory)
               .arg(rawHistory)
               .arg(cpuNote({vornCpu}, {rawWithHistoryCpu})));

    // The window: the file read, checked and its first screen painted.
    Db::open(target);
    {
        t.restart();
        cpu = userCpuMs();
        Tfrm_Importalas w;
        w.openFile(file);
        w.show();
        w.grab();
        const double shown = msSince(t);
        report(QStringLiteral("import preview on screen"), members, shown, 0,
               QStringLiteral("%1 rows, user CPU %2 ms")
                   .arg(w.plan() ? w.plan()->rowCount() : 0)
                   .arg(userCpuMs() - cpu, 0, 'f', 0));
    }
    Db::close();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::vector<int> sizes{10000, 100000};
    int reps = 5;
    try {
        const QStringList args = app.arguments();
        if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("--resident")) {
            // The folder's file, or the server its settings file names.
            if (args.size() == 4)
                Db::open(args[2], Db::ServerSettings::read(IniFile(args[3])));
            else
                Db::open(args[2]);
            DataSet list;
            list.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
            list.open();
            g_sink = readRows(list, 40);
            const double open = residentMb();
            g_sink = g_sink + readRows(list);
            std::printf("%.1f %.1f\n", open, residentMb(QByteArrayLiteral("VmHWM:")));
            return 0;
        }
        if (args.size() == 3 && args[1] == QLatin1String("--resident-preview")) {
            // As the program: the member list open, then the list by name previewed.
            Db::open(args[2]);
            DataSet list;
            list.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
            list.open();
            g_sink = readRows(list, 40);
            const PreviewFigure f = timePreview([] {
                KimenetHook::expect(0);
                UgyfelListaNyomtat(QString());
            });
            std::printf("%.1f %.1f %.1f\n", f.completeMb, f.mbBefore, f.ms);
            return 0;
        }
        for (int i = 1; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--sizes") && i + 1 < args.size())
                sizes = parseSizes(args[++i]);
            else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
                g_only = args[++i];
            else if (args[i] == QLatin1String("--reps") && i + 1 < args.size())
                reps = std::max(1, args[++i].toInt());
            else {
                std::fprintf(stderr, "usage: vorn_bench [--sizes 10000,100000] [--reps N]"
                                     " [--only export|html|report|preview|search|payments|maintenance|server|catches|returns|stats|paradox|import]\n");
                return 2;
            }
        }

        QTemporaryDir root;
        if (!root.isValid())
            throw VornError(QStringLiteral("no temporary folder"));

        QElapsedTimer total;
        total.start();
        for (int n : sizes) {
            if (wanted("paradox"))
                benchParadox(root.path(), n);
            if (g_only == QLatin1String("paradox"))
                continue;
            if (wanted("import"))
                benchImport(root.path(), n);
            if (g_only == QLatin1String("import"))
                continue;
            benchSize(root.path(), n, reps);
            benchPayments(root.path(), n, reps);
            Db::close(QString::fromLatin1(Connection));
            if (wanted("maintenance"))
                benchMaintenance(root.path(), n, reps); // needs the folder alone
            if (wanted("server"))
                benchServer(root.path(), n, reps, QDir::current().filePath(QStringLiteral("vorn-kiszolgalo-%1.png").arg(n)));
        }
        if (wanted("catches") || wanted("preview"))
            benchCatches(root.path(), reps);
        if (wanted("returns"))
            benchReturns(root.path(), reps);
        if (wanted("stats"))
            benchStats(root.path(), reps);
        std::printf("\nVorn benchmark: medians in ms (open: %d runs; search: every prefix, 3 passes).\n"
                    "Baseline: the same work through the raw sqlite3 API on a read-only connection\n"
                    "(writable for the committed writes) "
                    "with the same HU collation; on PostgreSQL the same statements through libpq.\n"
                    "ratio = Vorn / raw.\n\n",
                    reps);
        printTable();
        printEngines();
        std::printf("\ntotal %.1f s\n", msSince(total) / 1000);
        printGoals();
    } catch (const VornError &e) {
        std::fprintf(stderr, "vorn_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
