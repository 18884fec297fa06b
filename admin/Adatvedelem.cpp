/*
 * Gives a member's stored data on request and anonymises former members. For the request, reszek()
 * names the queries, olvas() runs each for one member key into a Tabla, and csv() and html() turn
 * those tables into a ZIP of CSV files and one HTML page. For anonymisation, AnonimizalasAkadaly()
 * is the gate that both Anonimizal() and the confirming AnonimizalKerdez() check before anything
 * changes. Tfrm_VoltTagok lists the former members whom Hatar() and Sql() select, and anonymises
 * the current row or every selected row, then reloads the list.
 */
#include "admin/Adatvedelem.h"

#include "admin/Valtozas.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"
#include "platform/db/DataSet.h"
#include "platform/db/History.h"
#include "platform/io/Zip.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One part of a member's data: its title on the page, its CSV file and the query.
struct Resz {
    const char *cim;
    const char *fajl;
    QString sql;
};

// The order matters in two places. html() prints the front entry, the member record, as one line
// per field. AdatkikeresIr() calls this twice and pairs the tables with the file names by index.
// Each query takes the member key as the named parameter :ugyfel.
std::vector<Resz> reszek()
{
    return {{"Tag adatai", "tag.csv",
             "SELECT u.*, t.Tipus_nev AS tipus_nev FROM ugyfel u LEFT JOIN tipus t ON t.Tipus = u.Tipus "
             "WHERE u.Ugyfel = :ugyfel"},
            {"Befizetések", "befizetesek.csv",
             "SELECT f.*, t.fiztip_nev FROM ugyfel_fiz f LEFT JOIN fiztip t ON t.fiztip = f.fiztip "
             "WHERE f.ugyfel = :ugyfel ORDER BY f.datum, f.ugyfel_fiz"},
            {"Fogási napló", "fogasi_naplo.csv",
             "SELECT n.*, h.halfaj_nev FROM fognaplo n LEFT JOIN halfaj h ON h.halfaj = n.halfaj "
             "WHERE n.ugyfel = :ugyfel ORDER BY n.datum, n.fognaplo"},
            {"Napi fogások", "napi_fogasok.csv",
             "SELECT * FROM napifogas WHERE ugyfel = :ugyfel ORDER BY datum, napifogas"},
            {"Megjegyzések", "megjegyzesek.csv",
             "SELECT * FROM ugyf_megj WHERE ugyfel = :ugyfel ORDER BY datum, ugyf_megj"},
            {"Csatolt dokumentumok", "dokumentumok.csv",
             "SELECT * FROM megj WHERE ugyfel = :ugyfel ORDER BY doknev"},
            {"Változások", "valtozasok.csv", TagValtozasaiSql()}};
}

// Each row holds one stored-text value per column, in the order of oszlopok.
struct Tabla {
    QStringList oszlopok;
    QList<QStringList> sorok;
};

// Column names come from the statement, so a member with no rows still gets a header and an empty
// sorok.
Tabla olvas(const QString &sql, int ugyfel)
{
    Tabla t;
    Db::Statement st(sql);
    st.bind(QVariantMap{{QStringLiteral("ugyfel"), ugyfel}});
    for (int i = 0; i < st.columnCount(); ++i)
        t.oszlopok << st.columnName(i);
    while (st.step()) {
        QStringList sor;
        for (int i = 0; i < st.columnCount(); ++i)
            sor << Db::storedText(st.column(i));
        t.sorok << sor;
    }
    return t;
}

// The caption of a member field on the page, as the member edit dialog names
// it; the free fields by the club's captions (m1 ... m6 of beallit).
QString mezoCimke(const QString &mezo)
{
    // The position in this list picks the beallit column: "csonak" at index 2 reads m3.
    static const char *const szabad[] = {"anya", "taglap", "csonak", "fognaplo", "torvkep", "horgaszhely"};
    for (int i = 0; i < 6; ++i)
        if (mezo.compare(QLatin1String(szabad[i]), Qt::CaseInsensitive) == 0) {
            const QString cimke =
                Db::scalar(QStringLiteral("SELECT m%1 FROM beallit ORDER BY beallit LIMIT 1").arg(i + 1)).toString();
            return cimke.isEmpty() ? mezo : cimke;
        }
    // The comparison ignores case. A column found in neither list keeps its own name (see the
    // final return).
    static const std::pair<const char *, const char *> cimkek[] = {
        {"Ugyfel", "azonosító"},       {"Ugyfel_nev", "tag neve"},        {"Sorszam", "sorszám"},
        {"Tipus", "típus kódja"},      {"tipus_nev", "típus"},            {"Szulhely", "születési hely"},
        {"Dat_szul", "születési dátum"}, {"Telefon", "telefon"},          {"Cim_irsz", "irányítószám"},
        {"Cim_varos", "város"},        {"Cim_cim", "cím"},                {"Szigszam", "személyi igazolvány szám"},
        {"Horgigszam", "horgászigazolvány szám"}, {"Horgvizsga", "horgászvizsga"}, {"Horgaszjegy", "állami horgászjegy"},
        {"Tereng", "területi engedély"}, {"Dat_tag", "tagság dátuma"},    {"Dat_belep", "belépés dátuma"},
        {"Dat_kilep", "kilépés dátuma"}, {"Kizarohat", "kizáró határozat"}, {"Megjegyzes", "megjegyzés"},
        {"Aktiv", "aktív"},            {"fognaplead", "fogási naplót leadta"}, {"korvednap", "könyv.véd.napon megjelent"},
        {"horgaszhelym2", "horgászhely m2"}, {"adatkezeles", "adatkezelési nyilatkozat"}};
    for (const auto &[nev, cimke] : cimkek)
        if (mezo.compare(QLatin1String(nev), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(cimke);
    return mezo;
}

// Only values with the separator, a quote or a line break are quoted, and inner quotes are
// doubled. For example, a"b;c becomes "a""b;c" and plain text passes unchanged.
QString csvMezo(const QString &v)
{
    if (!v.contains(u';') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r'))
        return v;
    return '"' + QString(v).replace(u'"', QStringLiteral("\"\"")) + '"';
}

// QSaveFile replaces the target only on commit, so a failed write or commit leaves any earlier
// file as it was. The failure is thrown with the native path and Qt's error text.
void irFajl(const QString &fajl, const QByteArray &tartalom)
{
    QSaveFile f(fajl);
    if (!f.open(QIODevice::WriteOnly) || f.write(tartalom) != tartalom.size() || !f.commit())
        throw VornError(QStringLiteral("A fájl nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(fajl), f.errorString()));
}

QByteArray csv(const Tabla &t)
{
    QString out = QChar(0xFEFF);  // so spreadsheet programs read it as UTF-8
    QStringList fej;
    for (const QString &o : t.oszlopok)
        fej << csvMezo(o);
    // Cells are separated by semicolons and lines end in CRLF, for the header and for every data
    // row.
    out += fej.join(u';') + QStringLiteral("\r\n");
    for (const QStringList &sor : t.sorok) {
        QStringList mezok;
        for (const QString &v : sor)
            mezok << csvMezo(v);
        out += mezok.join(u';') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// Every name, heading and cell value is HTML-escaped. The photo is embedded as a base64 JPEG data
// URI. An empty photo path or a file that cannot be opened simply leaves the image out.
QString html(const QString &nev, const QString &foto, const std::vector<std::pair<QString, Tabla>> &tablak)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html lang=\"hu\"><head><meta charset=\"utf-8\"><title>%1 adatai</title>\n"
                               "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
                               "th,td{border:1px solid #999;padding:3px 6px;text-align:left;vertical-align:top}"
                               "th{background:#dde6f0}img{max-width:160px;float:right}</style></head><body>\n")
                    .arg(nev.toHtmlEscaped());
    h += QStringLiteral("<h1>%1 adatai</h1>\n<p>Készült: %2</p>\n")
             .arg(nev.toHtmlEscaped(), QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm")));
    QFile kep(foto);
    if (!foto.isEmpty() && kep.open(QIODevice::ReadOnly))
        h += QStringLiteral("<img alt=\"fénykép\" src=\"data:image/jpeg;base64,%1\">\n")
                 .arg(QString::fromLatin1(kep.readAll().toBase64()));
    for (const auto &[cim, t] : tablak) {
        h += QStringLiteral("<h2>%1</h2>\n").arg(cim.toHtmlEscaped());
        // A part with no rows shows "Nincs adat." instead of an empty table.
        if (t.sorok.isEmpty()) {
            h += QStringLiteral("<p>Nincs adat.</p>\n");
            continue;
        }
        h += QStringLiteral("<table>\n");
        if (&t == &tablak.front().second) {  // the member record: one line per field
            // Only row 0 is used, with the captions from mezoCimke(); the lookup is by the
            // member's key.
            for (int i = 0; i < t.oszlopok.size(); ++i)
                h += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n")
                         .arg(mezoCimke(t.oszlopok[i]).toHtmlEscaped(), t.sorok[0][i].toHtmlEscaped());
        } else {
            h += QStringLiteral("<tr>");
            for (const QString &o : t.oszlopok)
                h += QStringLiteral("<th>%1</th>").arg(o.toHtmlEscaped());
            h += QStringLiteral("</tr>\n");
            for (const QStringList &sor : t.sorok) {
                h += QStringLiteral("<tr>");
                for (const QString &v : sor)
                    h += QStringLiteral("<td>%1</td>").arg(v.toHtmlEscaped().replace('\n', QStringLiteral("<br>")));
                h += QStringLiteral("</tr>\n");
            }
        }
        h += QStringLiteral("</table>\n");
    }
    return h + QStringLiteral("</body></html>\n");
}

QString tagNev(int ugyfel)
{
    // A missing member yields an empty name, because a null value converts to an empty string.
    return Db::scalar(QStringLiteral("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = ?"), {ugyfel}).toString();
}

} // namespace

// These names feed both the UPDATE that empties the member's columns and the field list whose
// history values are cleared.
const QStringList &SzemelyesMezok()
{
    static const QStringList mezok{"Szulhely",   "Dat_szul",   "Telefon",  "Cim_irsz", "Cim_varos", "Cim_cim",
                                   "Szigszam",   "Horgigszam", "Horgvizsga", "Horgaszjegy", "Tereng", "Kizarohat",
                                   "Megjegyzes", "anya",       "taglap",   "csonak",   "fognaplo",  "torvkep",
                                   "horgaszhely", "horgaszhelym2"};
    return mezok;
}

// The checks run in a fixed order, and the first one that fails gives the reason: no such member,
// then still active or no leave date, then already anonymised. An empty string means the member
// may go ahead.
QString AnonimizalasAkadaly(int ugyfel)
{
    Db::Statement st(QStringLiteral("SELECT Aktiv, Dat_kilep, Ugyfel_nev, Sorszam FROM ugyfel WHERE Ugyfel = ?"));
    st.bind(QVariantList{ugyfel});
    if (!st.step())
        return QStringLiteral("A tag nem található.");
    if (st.column(0).toString() == QLatin1String("I") || st.column(1).isNull())
        return QStringLiteral("Csak inaktív, kilépett tag adatai anonimizálhatók.");
    // A member counts as already anonymised when the name equals "Anonim " followed by the serial
    // number, the same test Sql() makes.
    if (st.column(2).toString() == QStringLiteral("Anonim %1").arg(st.column(3).toString()))
        return QStringLiteral("A tag adatai már anonimizálva vannak.");
    return QString();
}

void Anonimizal(int ugyfel, const QString &foto)
{
    // The gate is checked again here, so a caller that skips the confirmation still cannot
    // anonymise an active or already anonymised member.
    const QString akadaly = AnonimizalasAkadaly(ugyfel);
    if (!akadaly.isEmpty())
        throw VornError(akadaly);
    const QVariant sorszam = Db::scalar(QStringLiteral("SELECT Sorszam FROM ugyfel WHERE Ugyfel = ?"), {ugyfel});
    // A serial number of 42 gives "Anonim 42". With a null serial number, the member key is used
    // instead.
    const QString nev = QStringLiteral("Anonim %1").arg(sorszam.isNull() ? QString::number(ugyfel) : sorszam.toString());
    // Two lists are built. mezok holds quoted string literals for the history's IN list, and
    // uresek holds assignments: "Telefon" gives 'Telefon' and "Telefon" = NULL.
    QStringList uresek, mezok{QStringLiteral("'Ugyfel_nev'")};
    for (const QString &m : SzemelyesMezok()) {
        uresek << '"' + m + QStringLiteral("\" = NULL");
        mezok << '\'' + m + '\'';
    }
    // The history is cleared before the notes are deleted, because its subquery finds the member's
    // notes in ugyf_megj. It also catches notes that the history shows were moved to or from this
    // member, with the key compared as text. For the megj table, the history key is matched
    // against the member key itself.
    Db::Transaction tr;
    // The history keeps that something changed, never what it was.
    Db::exec(QStringLiteral("UPDATE valtozas SET regi = NULL, uj = NULL WHERE "
                            "(tabla = 'ugyfel' AND kulcs = :u AND mezo IN (%1)) OR (tabla = 'megj' AND kulcs = :u) OR "
                            "(tabla = 'ugyf_megj' AND (kulcs IN (SELECT ugyf_megj FROM ugyf_megj WHERE ugyfel = :u) OR "
                            "kulcs IN (SELECT w.kulcs FROM valtozas w WHERE w.tabla = 'ugyf_megj' AND w.mezo = 'ugyfel' "
                            "AND (w.uj = CAST(:u AS TEXT) OR w.regi = CAST(:u AS TEXT)))))")
                 .arg(mezok.join(QStringLiteral(", "))),
             {ugyfel});
    // The name and every field of SzemelyesMezok() are set in one statement, with the key bound
    // last.
    Db::exec(QStringLiteral("UPDATE ugyfel SET Ugyfel_nev = ?, %1 WHERE Ugyfel = ?").arg(uresek.join(QStringLiteral(", "))),
             {nev, ugyfel});
    // Only rows are removed here: the notes and the document links. The photo is the only file
    // this function deletes.
    Db::exec(QStringLiteral("DELETE FROM ugyf_megj WHERE ugyfel = ?"), {ugyfel});
    Db::exec(QStringLiteral("DELETE FROM megj WHERE ugyfel = ?"), {ugyfel});
    // The old value is passed empty, so the new history row records the renaming without keeping
    // the former name.
    History::write(QStringLiteral("ugyfel"), ugyfel, History::Op::Changed,
                   {{QStringLiteral("Ugyfel_nev"), QVariant(), nev}});
    tr.commit();
    // The photo is removed only after the commit. A failure therefore throws with the database
    // changes already stored, as the message says, and a photo path that does not exist is
    // skipped.
    if (QFile::exists(foto) && !QFile::remove(foto))
        throw VornError(QStringLiteral("A tag adatai anonimizálva, de a fénykép nem törölhető: %1")
                            .arg(QDir::toNativeSeparators(foto)));
}

bool AnonimizalKerdez(int ugyfel, const QString &foto, QWidget *owner)
{
    // Unlike Anonimizal(), a refused member here gets a message and a false result instead of an
    // exception.
    const QString akadaly = AnonimizalasAkadaly(ugyfel);
    if (!akadaly.isEmpty()) {
        HibaUzenet(akadaly, owner);
        return false;
    }
    // These counts only fill the confirmation text. The deletions themselves happen in
    // Anonimizal().
    const int megjegyzes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM ugyf_megj WHERE ugyfel = ?"), {ugyfel}).toInt();
    const int dokumentum = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM megj WHERE ugyfel = ?"), {ugyfel}).toInt();
    const QString kerdes =
        QStringLiteral("%1 adatai anonimizálódnak:\r\n- a neve helyett \u201eAnonim\u201d és a sorszáma áll,\r\n"
                       "- törlődik a születési helye és ideje, telefonja, címe, személyi igazolvány-, "
                       "horgászigazolvány-, vizsga-, jegy- és engedélyszáma, anyja neve, a szabad mezők és a megjegyzés,\r\n"
                       "- törlődik %2 megjegyzése és %3 csatolt dokumentum hivatkozása%4,\r\n"
                       "- a változásnaplóból törlődnek ezek régi értékei.\r\n"
                       "A befizetések, a fogások, a belépés és kilépés dátuma, a típus és a sorszám megmarad.\r\n\r\n"
                       "Folytatja? A művelet nem vonható vissza.")
            .arg(tagNev(ugyfel))
            .arg(megjegyzes)
            .arg(dokumentum)
            .arg(QFile::exists(foto) ? QStringLiteral(", valamint a fényképe") : QString());
    // Declining returns false with nothing changed.
    if (!KerdesUzenet(kerdes, QStringLiteral("Megerősítés"), owner))
        return false;
    Anonimizal(ugyfel, foto);
    return true;
}

void AdatkikeresIr(int ugyfel, const QString &foto, const QString &htmlFajl, const QString &zipFajl)
{
    std::vector<std::pair<QString, Tabla>> tablak;
    // Every part is read before any file is written. If a query fails, no CSV, ZIP or HTML is
    // produced.
    for (const Resz &r : reszek())
        tablak.emplace_back(QString::fromUtf8(r.cim), olvas(r.sql, ugyfel));
    // The temporary folder and the CSV files in it are removed when ideiglenes goes out of scope
    // at the end of the function.
    QTemporaryDir ideiglenes;
    if (!ideiglenes.isValid())
        throw VornError(QStringLiteral("Nem hozható létre ideiglenes mappa."));
    ZipWriter zip(zipFajl);
    const std::vector<Resz> r = reszek();
    // File i in the ZIP holds table i, because both come from the same reszek() order.
    for (size_t i = 0; i < r.size(); ++i) {
        const QString fajl = ideiglenes.filePath(QString::fromLatin1(r[i].fajl));
        irFajl(fajl, csv(tablak[i].second));
        zip.addFile(fajl, QString::fromLatin1(r[i].fajl));
    }
    zip.commit();
    // The HTML is written only after the ZIP commit, so an error on the ZIP leaves no new page.
    irFajl(htmlFajl, html(tagNev(ugyfel), foto, tablak).toUtf8());
}

void Adatkikeres(int ugyfel, const QString &foto, QWidget *owner)
{
    // File names keep what a file system takes of the member's name.
    QString nev = tagNev(ugyfel);
    // Characters that file names may not contain become underscores, so "Kiss/Nagy" gives
    // "Kiss_Nagy adatai.htm".
    nev.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString mappa = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString htmlFajl =
        SaveFileName(owner, QStringLiteral("Adatkikérés mentése"), QDir(mappa).filePath(nev + QStringLiteral(" adatai.htm")),
                     QStringLiteral("HTML állományok (*.htm)|*.htm"), QStringLiteral("htm"));
    // An empty name means the save dialog was cancelled.
    if (htmlFajl.isEmpty())
        return;
    const QFileInfo fi(htmlFajl);
    // completeBaseName() drops only the last extension, so "X adatai.htm" gives "X adatai.zip" in
    // the same folder.
    const QString zipFajl = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".zip"));
    AdatkikeresIr(ugyfel, foto, htmlFajl, zipFajl);
    InfoUzenet(QStringLiteral("A tag adatai elkészültek:\r\n%1\r\n%2")
                   .arg(QDir::toNativeSeparators(htmlFajl), QDir::toNativeSeparators(zipFajl)),
               owner);
}

// With megorzesev set to 5, the limit is the same day five years before today. A null setting uses
// the schema's initial value for the column.
QDate Tfrm_VoltTagok::Hatar(const QDate &today)
{
    const QVariant evek = Db::scalar(QStringLiteral("SELECT megorzesev FROM beallit ORDER BY beallit LIMIT 1"));
    return today.addYears(-(evek.isNull() ? Schema::table("beallit")->field("megorzesev")->initial.toInt() : evek.toInt()));
}

// Aktiv IS NOT 'I' also admits a null Aktiv. Dat_kilep < :hatar leaves out members with no leave
// date. IS DISTINCT FROM skips anonymised names without being defeated by nulls. Any payment dated
// on or after the limit keeps a member off the list.
QString Tfrm_VoltTagok::Sql()
{
    return QStringLiteral("SELECT u.Ugyfel, u.Sorszam, u.Ugyfel_nev, u.Dat_kilep FROM ugyfel u "
                          "WHERE u.Aktiv IS NOT 'I' AND u.Dat_kilep < :hatar "
                          "AND u.Ugyfel_nev IS DISTINCT FROM 'Anonim ' || u.Sorszam "
                          "AND NOT EXISTS (SELECT 1 FROM ugyfel_fiz f WHERE f.ugyfel = u.Ugyfel AND f.datum >= :hatar) "
                          "ORDER BY u.Ugyfel_nev");
}

Tfrm_VoltTagok::Tfrm_VoltTagok(const FotoUtvonal &foto, QWidget *parent)
    : ListWindow(parent), m_tagok(new DataSet(this)), m_foto(foto)
{
    setObjectName("frm_VoltTagok");
    setWindowTitle(QStringLiteral("Volt tagok adatai"));
    resize(520, 400);
    setWindowName("frm_VoltTagok", true);
    // The limit is computed once, so the title strip and the query always use the same day while
    // the window is open.
    const QDate hatar = Hatar(QDate::currentDate());
    setTitleStrip(QStringLiteral("%1 előtt kilépett, azóta nem fizetett tagok  ").arg(Formats::date(hatar)));
    // The list's own new, edit and delete commands are disabled and hidden, which leaves only the
    // two anonymising commands.
    for (QAction *a : {aUj(), aSzerkeszt(), aTorol()}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
    // Both commands call anonimizal() and differ only in the flag: the current row or the selected
    // rows.
    const auto parancs = [this](const char *name, const QString &caption, const QString &hint, bool kijeloltek) {
        auto *a = new QAction(style()->standardIcon(QStyle::SP_TrashIcon), caption, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, guarded(this, [this, kijeloltek] { anonimizal(kijeloltek); }));
        return a;
    };
    addCommands({parancs("aAnonimizal", QStringLiteral("Anonimizálás"), QStringLiteral("A tag adatainak anonimizálása"),
                         false),
                 parancs("aKijeloltek", QStringLiteral("Kijelöltek"), QStringLiteral("A kijelölt tagok anonimizálása"),
                         true)});
    m_tagok->setQuery(Sql(), {{"hatar", hatar}});
    setDataSet(m_tagok, {{"Sorszam", QStringLiteral("sorszám"), 60},
                         {"Ugyfel_nev", QStringLiteral("név"), 250},
                         {"Dat_kilep", QStringLiteral("kilépett"), 90}});
    // Extended selection lets "Kijelöltek" act on several rows at once.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStatusText(StatusText::CountColonPos);
}

void Tfrm_VoltTagok::anonimizal(bool kijeloltek)
{
    if (m_tagok->isEmpty())
        return;
    if (!kijeloltek) {
        // The single command works on the dataset's current row and goes through the per-member
        // confirmation, which names the member.
        const int ugyfel = m_tagok->value("Ugyfel").toInt();
        if (AnonimizalKerdez(ugyfel, m_foto(ugyfel), this)) {
            m_valtozott = true;
            m_tagok->refresh();
        }
        return;
    }
    QList<int> tagok;
    // The keys are collected before any change, because the selected row positions refer to the
    // data before the refresh.
    for (const QModelIndex &ix : grid()->selectionModel()->selectedRows())
        tagok << m_tagok->valueAt(ix.row(), "Ugyfel").toInt();
    if (tagok.isEmpty())
        return;
    // The multiple command asks once for all selected members and gives only their number, not the
    // per-member details.
    if (!KerdesUzenet(QStringLiteral("%1 kijelölt tag adatai anonimizálódnak: a neve helyett \u201eAnonim\u201d és a "
                                     "sorszáma áll, törlődnek személyes adatai, megjegyzései, csatolt dokumentum "
                                     "hivatkozásai és fényképe. A befizetések és a fogások megmaradnak.\r\n\r\n"
                                     "Folytatja? A művelet nem vonható vissza.")
                          .arg(tagok.size()),
                      QStringLiteral("Megerősítés"), this))
        return;
    // Each member is anonymised in its own call. An exception from one stops the loop, and the
    // members before it stay anonymised.
    for (const int ugyfel : tagok)
        Anonimizal(ugyfel, m_foto(ugyfel));
    m_valtozott = true;
    m_tagok->refresh();
}

bool VoltTagokMutat(const FotoUtvonal &foto, QWidget *owner)
{
    // The dataset is opened before the modal loop and closed after it. The result reports whether
    // any member was anonymised while the window was open.
    Tfrm_VoltTagok w(foto, owner);
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
    return w.valtozott();
}
