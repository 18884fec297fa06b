/*
 * Builds one in-memory description of every table and answers name lookups into it. makeTables
 * assembles the list once. Three small helpers fill a Derived record for a lookup, a flag name or
 * a sum, so the table literals stay short. tables() keeps the list in a function-local static, so
 * the pointers that table(), Table::field and Table::index return stay valid for the whole run.
 * Every name match ignores letter case.
 */
#include "foundation/Schema.h"

namespace Schema {
namespace {

using T = Type;

// The arguments follow Derived's member order, with width defaulting to 0. Example:
// lookup("tipus_nev", "Tipus", "tipus", "Tipus", "Tipus_nev", T::Text, 25) takes a row's Tipus,
// finds the tipus row whose Tipus equals it, and shows that row's Tipus_nev in a 25-character text
// field.
Derived lookup(const QString &name, const QString &source, const QString &table, const QString &key,
               const QString &result, Type type, int width = 0)
{
    return {name, Derived::Kind::Lookup, {source}, table, key, result, type, width};
}

// Always a text field 4 characters wide, enough for "Igen", the longer of the two values a
// FlagName gives.
Derived flagName(const QString &name, const QString &source)
{
    return {name, Derived::Kind::FlagName, {source}, {}, {}, {}, Type::Text, 4};
}

// Always a real field with no width; a null source counts as 0 when the sources are added.
Derived sum(const QString &name, const QStringList &sources)
{
    return {name, Derived::Kind::Sum, sources, {}, {}, {}, Type::Real, 0};
}

// The order of this list is the order tables() returns. The braced form of each table follows
// Table's members: name, fields, key, indexes, derived fields, then firstRow and unique where they
// are given.
std::vector<Table> makeTables()
{
    std::vector<Table> t;

    // The key is Ugyfel, while Sorszam has only an index of its own. Both lookups go from Tipus
    // into the tipus table, and the three flag names show the I/N fields Aktiv, fognaplead and
    // korvednap as Igen or Nem.
    t.push_back({"ugyfel",
                 {{"Ugyfel", T::Integer},      {"Ugyfel_nev", T::Text, 75}, {"Sorszam", T::Integer},
                  {"Tipus", T::Integer},       {"Szulhely", T::Text, 50},   {"Dat_szul", T::Date},
                  {"Telefon", T::Text, 20},    {"Cim_irsz", T::Text, 5},    {"Cim_varos", T::Text, 25},
                  {"Cim_cim", T::Text, 75},    {"Szigszam", T::Text, 20},   {"Horgigszam", T::Text, 20},
                  {"Horgvizsga", T::Text, 20}, {"Horgaszjegy", T::Text, 20}, {"Tereng", T::Text, 20},
                  {"Dat_tag", T::Date},        {"Dat_belep", T::Date},      {"Dat_kilep", T::Date},
                  {"Kizarohat", T::Text, 20},  {"Megjegyzes", T::Memo},     {"Aktiv", T::Text, 1},
                  {"anya", T::Text, 30},       {"taglap", T::Text, 30},     {"csonak", T::Text, 30},
                  {"fognaplo", T::Text, 30},   {"torvkep", T::Text, 25},    {"fognaplead", T::Text, 1, QStringLiteral("N")},
                  {"korvednap", T::Text, 1, QStringLiteral("N")},   {"horgaszhely", T::Text, 25}, {"horgaszhelym2", T::Integer},
                  // when the member signed the club's data-handling notice
                  {"adatkezeles", T::Date}},
                 {"Ugyfel"},
                 {{"idx_ugyfel_nev", {"Ugyfel_nev"}}, {"idx_sorszam", {"Sorszam"}},
                  {"idx_horgigszam", {"Horgigszam"}},
                  // the member list filtered by type, in name order
                  {"idx_ugyfel_tipus", {"Tipus", "Ugyfel_nev"}}},
                 {lookup("tipus_nev", "Tipus", "tipus", "Tipus", "Tipus_nev", T::Text, 25),
                  lookup("szin", "Tipus", "tipus", "Tipus", "szin", T::Integer),
                  flagName("aktiv_nev", "Aktiv"),
                  flagName("fognaplead_nev", "fognaplead"),
                  flagName("korvednap_nev", "korvednap")}});

    // szin has -1 as its initial value, so rows already stored get -1 when the field is added,
    // where integers without an initial value stay null. The ugyfel lookups read Tipus_nev and
    // szin from here by the Tipus key.
    t.push_back({"tipus",
                 {{"Tipus", T::Integer}, {"Tipus_nev", T::Text, 25}, {"szin", T::Integer, 0, -1}},
                 {"Tipus"},
                 {{"idx_tipus_nev", {"Tipus_nev"}}},
                 {}});

    // An AutoInc key. eves and tagdij are one-character flags that start as "N", and tagdij_nev
    // shows any tagdij other than "I" as "Nem". ugyfel_fiz reads fiztip_nev and ido from here.
    t.push_back({"fiztip",
                 {{"fiztip", T::AutoInc},
                  {"fiztip_nev", T::Text, 25},
                  {"ido", T::Integer},
                  {"osszeg", T::Integer},
                  {"eves", T::Text, 1, QStringLiteral("N")},
                  // payments of this type are the membership fee
                  {"tagdij", T::Text, 1, QStringLiteral("N")}},
                 {"fiztip"},
                 {},
                 {flagName("tagdij_nev", "tagdij")}});

    // Both lookups resolve the row's fiztip against this table's fiztip key: one gives the type's
    // name, the other its ido as fizido.
    t.push_back({"ugyfel_fiz",
                 {{"ugyfel_fiz", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"fiztip", T::Integer},
                  {"datum", T::Date},
                  {"lejarat", T::Date},
                  {"osszeg", T::Integer}},
                 {"ugyfel_fiz"},
                 // a member's payments; the fee status of every member read
                 // from the index alone (the year's expiry first, then the
                 // date and the type the fee rule asks)
                 {{"idx_ugyfel_fiz_ugyfel", {"ugyfel"}},
                  {"idx_ugyfel_fiz_tagdij", {"ugyfel", "lejarat", "datum", "fiztip"}},
                  // a period's payments in date order, their type and amount
                  // read from the index alone (the statistics' income)
                  {"idx_ugyfel_fiz_datum", {"datum", "fiztip", "osszeg"}}},
                 {lookup("fiztip_nev", "fiztip", "fiztip", "fiztip", "fiztip_nev", T::Text, 25),
                  lookup("fizido", "fiztip", "fiztip", "fiztip", "ido", T::Integer)}});

    // The fee reminders sent to a member for a year, letters and others.
    t.push_back({"felszolitas",
                 {{"felszolitas", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"ev", T::Integer},
                  {"datum", T::Date},
                  {"mod", T::Text, 20}},
                 {"felszolitas"},
                 {{"idx_felszolitas_ugyfel_ev", {"ugyfel", "ev"}}},
                 {}});

    // An AutoInc key with the name indexed; the fognaplo lookup shows halfaj_nev through the
    // halfaj key.
    t.push_back({"halfaj",
                 {{"halfaj", T::AutoInc}, {"halfaj_nev", T::Text, 50}},
                 {"halfaj"},
                 {{"idx_halfaj_nev", {"halfaj_nev"}}},
                 {}});

    // The kg sum adds the five weights, a null counting as 0: 1.5, null, 2, null, null gives 3.5.
    // Both indexes carry all five weights after their leading fields.
    t.push_back({"fognaplo",
                 {{"fognaplo", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"datum", T::Date},
                  {"halfaj", T::Integer},
                  {"kg1", T::Real},
                  {"kg2", T::Real},
                  {"kg3", T::Real},
                  {"kg4", T::Real},
                  {"kg5", T::Real},
                  {"sajatviz", T::Text, 25}},
                 {"fognaplo"},
                 // a member's entries, and the entries of a species, by date;
                 // the weights in them, so the totals by member or species are
                 // read from the index alone in their order, with no sorting
                 {{"idx_fognaplo_ugyfel", {"ugyfel", "datum", "kg1", "kg2", "kg3", "kg4", "kg5"}},
                  {"idx_fognaplo_halfaj", {"halfaj", "datum", "kg1", "kg2", "kg3", "kg4", "kg5"}}},
                 {lookup("halfaj_nev", "halfaj", "halfaj", "halfaj", "halfaj_nev", T::Text, 50),
                  sum("kg", {"kg1", "kg2", "kg3", "kg4", "kg5"})}});

    // The only derived field matches the row's ugyfel against the member key Ugyfel; the two names
    // differ only in letter case, which field lookups ignore.
    t.push_back({"napifogas",
                 {{"napifogas", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"datum", T::Date},
                  {"tol", T::Time},
                  {"ig", T::Time},
                  {"ponty", T::Real},
                  {"amur", T::Real},
                  {"sullo", T::Real},
                  {"csuka", T::Real},
                  {"egyeb", T::Real},
                  {"megjegyzes", T::Text, 25}},
                 {"napifogas"},
                 {},
                 {lookup("ugyfel_nev", "ugyfel", "ugyfel", "Ugyfel", "Ugyfel_nev", T::Text, 75)}});

    // idx_datum_desc is the only index in the layout with descending set.
    t.push_back({"ugyf_megj",
                 {{"ugyf_megj", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"datum", T::Date},
                  {"rovid", T::Text, 50},
                  {"megjegyzes", T::Memo}},
                 {"ugyf_megj"},
                 {{"idx_datum_desc", {"datum"}, true}},
                 {}});

    // A two-field key, ugyfel plus doknev. doknev is text with width 0, so width() gives no edit
    // limit for it, while doknev_rovid is limited to 255 characters.
    t.push_back({"megj",
                 {{"ugyfel", T::Integer},
                  {"doknev", T::Text},
                  {"doknev_rovid", T::Text, 255},
                  {"datum", T::Date}},
                 {"ugyfel", "doknev"},
                 {},
                 {}});

    // Keyed by the text name cimke rather than by an AutoInc number.
    t.push_back({"cimke",
                 {{"cimke", T::Text, 25},
                  {"felsomargo", T::Real},
                  {"szelsomargo", T::Real},
                  {"cimkemagas", T::Real},
                  {"oszlop", T::Integer}},
                 {"cimke"},
                 {},
                 {}});

    t.push_back({"irsz", {{"Id", T::Integer}, {"irsz", T::Text, 10}, {"varos", T::Text, 50}}, {"Id"}, {}, {}});

    // Keyed by the login name text. rendszergazda and torzsszerkeszt are one-character text fields
    // with no initial value, so rows added to an older table get null there.
    t.push_back({"felhasznalo",
                 {{"felhasznalo", T::Text, 20},
                  {"felhasznalo_nev", T::Text, 20},
                  {"jelszo", T::Text, 10},
                  {"rendszergazda", T::Text, 1},
                  {"torzsszerkeszt", T::Text, 1},
                  // Argon2id; jelszo only holds a password of older data until its first use
                  {"jelszo_hash", T::Text, 128}},
                 {"felhasznalo"},
                 {},
                 {}});

    t.push_back({"naplo",
                 {{"naplo", T::AutoInc}, {"felhasznalo", T::Text, 20}, {"datum", T::Timestamp}, {"sikeres", T::Text, 1},
                  {"gep", T::Text, 50}},
                 {"naplo"},
                 {},
                 {}});

    // Keyed by the owner name text itself, so the row's key is that name.
    t.push_back({"tulajdonos",
                 {{"tulajdonos", T::Text, 100},
                  {"telefon", T::Text, 25},
                  {"mobil", T::Text, 25},
                  {"fax", T::Text, 25},
                  {"irsz", T::Text, 5},
                  {"varos", T::Text, 25},
                  {"cim", T::Text, 50},
                  {"adoszam", T::Text, 11},
                  {"bankszamlaszam", T::Text, 24}},
                 {"tulajdonos"},
                 {},
                 {}});

    // The only table with firstRow set: it is made with one row holding these initial values, and
    // rows already stored get the same values when a field is added. felsz_szoveg starts as
    // FelszolitasAlapszoveg read as UTF-8, and tagdij_osszeg has no initial value. With the ages
    // as given, 14 falls in the first category, 15 to 18 in the second, and 70 or more in the
    // third.
    t.push_back({"beallit",
                 {{"beallit", T::AutoInc},
                  {"vanbelep", T::Text, 1, QStringLiteral("I")},
                  {"m1", T::Text, 25, QStringLiteral("anyja neve")},
                  {"m2", T::Text, 25, QStringLiteral("MOHOSZ lap")},
                  {"m3", T::Text, 25, QStringLiteral("csónakkikötő")},
                  {"m4", T::Text, 25, QStringLiteral("fog.napló")},
                  {"m5", T::Text, 25, QStringLiteral("törv.képv.")},
                  {"m6", T::Text, 25, QStringLiteral("horgászhely")},
                  // the day (month.day) by which last year's catch logs are due
                  {"fognaplo_hatarido", T::Text, 5, QStringLiteral("02.28")},
                  // the reminder letter: its body, and the fee and deadline it names
                  {"felsz_szoveg", T::Memo, 0, QString::fromUtf8(FelszolitasAlapszoveg)},
                  {"tagdij_osszeg", T::Integer},
                  {"tagdij_hatarido", T::Text, 30, QStringLiteral("március 31.")},
                  // years the change history is kept, and after which a former member's data may go
                  {"valtozasev", T::Integer, 0, 10},
                  {"megorzesev", T::Integer, 0, 8},
                  // the age categories by the age reached in a year: a child up to
                  // this age, a junior up to this one, the exempt elderly from this one
                  {"kor_gyermek", T::Integer, 0, 14},
                  {"kor_ifjusagi", T::Integer, 0, 18},
                  {"kor_idos", T::Integer, 0, 70}},
                 {"beallit"},
                 {},
                 {},
                 true});

    // The catch logs issued to members and handed in, one row a member and year.
    t.push_back({"fognaplo_leadas",
                 {{"fognaplo_leadas", T::AutoInc},
                  {"ugyfel", T::Integer},
                  {"ev", T::Integer},
                  {"sorszam", T::Text, 30},
                  {"kiadva", T::Date},
                  {"leadva", T::Date},
                  {"osszesitett", T::Text, 1},
                  {"elektronikus", T::Text, 1},
                  {"megjegyzes", T::Text, 50}},
                 {"fognaplo_leadas"},
                 {},
                 {},
                 false,
                 {{"ugyfel", "ev"}}});

    // The change history: one row per changed field of a post or delete.
    t.push_back({"valtozas",
                 {{"valtozas", T::AutoInc},
                  {"idopont", T::Timestamp},
                  {"felhasznalo", T::Text, 20},
                  {"gep", T::Text, 50},
                  {"tabla", T::Text, 20},
                  {"kulcs", T::Integer},
                  {"mezo", T::Text, 30},
                  {"regi", T::Memo},
                  {"uj", T::Memo},
                  {"muvelet", T::Text, 1}},
                 {"valtozas"},
                 {{"idx_valtozas_kulcs", {"tabla", "kulcs"}}},
                 {}});
    // fognaplo_leadas is the only table given a unique set, ugyfel with ev, so no two of its rows
    // can share both.
    return t;
}

} // namespace

// A pointer into fields, found by the same case-insensitive search as fieldIndex; for the tables
// of tables() it stays valid for the whole run.
const Field *Table::field(const QString &n) const
{
    const int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

// The first field whose name matches without regard to letter case wins.
int Table::fieldIndex(const QString &n) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Index names match without regard to letter case; nullptr when the table has no such index.
const Index *Table::index(const QString &n) const
{
    for (const Index &ix : indexes)
        if (ix.name.compare(n, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

const std::vector<Table> &tables()
{
    // Built on the first call; the vector is const and never changes afterwards, so pointers into
    // it never go stale.
    static const std::vector<Table> all = makeTables();
    return all;
}

const Table *table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Only Text fields report a width; Memo fields, numbers and unknown names give 0. Example:
// width("UGYFEL", "ugyfel_nev") is 75, while width("ugyfel", "Megjegyzes") is 0 because that field
// is Memo.
int width(const QString &tableName, const QString &fieldName)
{
    const Table *t = table(tableName);
    const Field *f = t ? t->field(fieldName) : nullptr;
    return f && f->type == Type::Text ? f->width : 0;
}

} // namespace Schema
