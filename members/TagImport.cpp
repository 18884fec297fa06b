/*
 * Turns the rows of an imported table into members of the ugyfel table. Header texts are matched
 * to member fields, each cell is checked and converted as it would be stored, and each row is
 * compared with the stored members and with earlier rows to find repeats. A Plan is built once per
 * file and mapping. Its constructor loads the type names and the stored members' keys, checks
 * every row and then marks the duplicates, and setText repeats both steps after a correction.
 * write only reads the Plan's state and stores the sound rows in one transaction, creating new
 * types as it meets them.
 */
#include "members/TagImport.h"

#include "foundation/Beall.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSet>

namespace TagImport {

namespace {

// One member field with the texts that may name it. targets is built from fieldNames in the same
// order, so an index into one is an index into the other.
struct Names {
    // The ugyfel column name, read as Latin-1 by targets.
    const char *field;
    Kind kind;
    const char *label; // the windows' label
    // The texts that name it in a header, the best first.
    std::vector<const char *> names;
};

// The field names and the labels the windows use.
const std::vector<Names> &fieldNames()
{
    // Built once on first use; the order of the entries fixes the target indexes that mappings
    // store.
    static const std::vector<Names> all{
        {"Ugyfel_nev", Kind::Text, "egyesületi tag", {"egyesületi tag", "név", "tag neve", "tag", "Ugyfel_nev"}},
        {"Tipus", Kind::Type, "típus", {"tipus_nev", "típus", "tagság típus", "tagság típusa"}},
        {"Szulhely", Kind::Text, "szül.hely", {"szül.hely", "születési hely", "Szulhely"}},
        {"Dat_szul", Kind::Date, "szül.dat.", {"szül.dat.", "születési dátum", "született", "Dat_szul"}},
        {"Telefon", Kind::Text, "telefon", {"telefon", "Telefon"}},
        {"Cim_irsz", Kind::Text, "irsz.", {"irsz.", "irányítószám", "Cim_irsz"}},
        {"Cim_varos", Kind::Text, "város", {"város", "helység", "Cim_varos"}},
        {"Cim_cim", Kind::Text, "cím", {"cím", "lakcím", "Cim_cim"}},
        {"Szigszam", Kind::Text, "szig.sz.", {"szig.sz.", "szig.szám", "Szigszam"}},
        {"Horgigszam", Kind::Text, "állami horg.ig", {"állami horg.ig", "horg.ig.sz", "horg.ig", "Horgigszam"}},
        {"Horgvizsga", Kind::Text, "horg.vizsga", {"horg.vizsga", "Horgvizsga"}},
        {"Horgaszjegy", Kind::Text, "horgászjegy", {"horgászjegy", "Horgaszjegy"}},
        {"Tereng", Kind::Text, "ter.eng", {"ter.eng", "ter.eng.sz", "Tereng"}},
        {"Dat_tag", Kind::Date, "tagság dat.", {"tagság dat.", "Dat_tag"}},
        {"Dat_belep", Kind::Date, "belép.dat.", {"belép.dat.", "Dat_belep"}},
        {"Dat_kilep", Kind::Date, "kilép.dat", {"kilép.dat", "Dat_kilep"}},
        {"Kizarohat", Kind::Text, "kizáró hat.", {"kizáró hat.", "Kizarohat"}},
        {"Megjegyzes", Kind::Text, "megjegyzés", {"megjegyzés", "Megjegyzes"}},
        {"Aktiv", Kind::Flag, "aktív?", {"aktív?", "Aktiv"}},
        {"anya", Kind::Text, "anyja neve", {"anyja neve", "anya"}},
        {"taglap", Kind::Text, "MOHOSZ lap", {"MOHOSZ lap", "taglap"}},
        {"csonak", Kind::Text, "cs.kikötő", {"cs.kikötő", "csonak"}},
        {"fognaplo", Kind::Text, "fogási napló", {"fogási napló", "fognaplo"}},
        {"torvkep", Kind::Text, "törvényes képviselő", {"törvényes képviselő", "torvkep"}},
        {"fognaplead", Kind::Flag, "fog.naplót leadta?", {"fog.naplót leadta?", "fognaplead"}},
        {"korvednap", Kind::Flag, "körny.véd.nap?", {"körny.véd.nap?", "korvednap"}},
        {"horgaszhely", Kind::Text, "horg.hely", {"horg.hely", "horgaszhely"}},
        {"horgaszhelym2", Kind::Integer, "horg.hely m2", {"horg.hely m2", "horgaszhelym2"}},
        {"adatkezeles", Kind::Date, "adatkezelési nyilatkozat", {"adatkezelési nyilatkozat", "adatkezeles"}},
    };
    return all;
}

// The free fields are also named by the captions the settings give them.
QString freeCaption(const QString &field)
{
    // The field at position i here takes its caption from Beall().m at the same position; any
    // other field gets an empty caption.
    static const char *const free[] = {"anya", "taglap", "csonak", "fognaplo", "torvkep", "horgaszhely"};
    for (int i = 0; i < 6; ++i)
        if (field == QLatin1String(free[i]))
            return Beall().m[size_t(i)];
    return {};
}

// Rank of header among the names of target t (0 best); -1 when it names none.
int rankOf(const QString &header, int t)
{
    // Compared in plain form, so "Születési dátum" and "szuletesi datum" both become
    // "szuletesidatum" and match the same name.
    const QString p = plain(header);
    // A header with no letters or digits names no target.
    if (p.isEmpty())
        return -1;
    const auto &names = fieldNames()[size_t(t)].names;
    for (size_t i = 0; i < names.size(); ++i)
        if (plain(QString::fromUtf8(names[i])) == p)
            return int(i);
    // A free field's caption ranks after all of its listed names; for "anya", which lists two
    // names, a caption match ranks 2.
    const QString caption = plain(freeCaption(targets()[size_t(t)].field));
    return !caption.isEmpty() && caption == p ? int(names.size()) : -1;
}

// A whole-text match for exactly four digits, compiled once.
const QRegularExpression &digits4()
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re;
}

// Key for comparing texts: runs of inner white space become one space, the ends are trimmed and
// case is ignored, so "Name  One " and "name one" give the same key.
QString lowerKey(const QString &text)
{
    return text.simplified().toLower();
}

} // namespace

const std::vector<Target> &targets()
{
    // Text targets take the width of the ugyfel column of the same name; other kinds get 0, and
    // value checks the length of Text values only.
    static const std::vector<Target> all = [] {
        std::vector<Target> list;
        for (const Names &n : fieldNames()) {
            const QString field = QString::fromLatin1(n.field);
            list.push_back({field, QString::fromUtf8(n.label), n.kind,
                            n.kind == Kind::Text ? Schema::width(QStringLiteral("ugyfel"), field) : 0});
        }
        return list;
    }();
    return all;
}

QString plain(const QString &text)
{
    QString out;
    // Decomposing first splits an accented letter into its base letter and a combining mark; the
    // mark is not a letter or number and is dropped with spaces and punctuation, so "Ügyfél-név"
    // gives "ugyfelnev".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

int targetOf(const QString &header)
{
    // The lowest rank wins across all targets; on a tie the target listed first keeps the header,
    // since only a strictly lower rank replaces it.
    int best = -1, bestRank = 0;
    for (int t = 0; t < int(targets().size()); ++t) {
        const int rank = rankOf(header, t);
        if (rank >= 0 && (best < 0 || rank < bestRank)) {
            best = t;
            bestRank = rank;
        }
    }
    return best;
}

std::vector<int> proposeMapping(const QStringList &header)
{
    // mapping[c] is the target of column c or -1; ranks[c] is the rank that won it, read only
    // where mapping[c] holds a target.
    std::vector<int> mapping(size_t(header.size()), -1);
    std::vector<int> ranks(size_t(header.size()), 0);
    for (int c = 0; c < header.size(); ++c) {
        const int t = targetOf(header[c]);
        if (t < 0)
            continue;
        const int rank = rankOf(header[c], t);
        // A target named by several columns goes to the one that names it best.
        int other = -1;
        // At most one earlier column holds t, because each assignment below first clears the
        // previous holder.
        for (int o = 0; o < c; ++o)
            if (mapping[size_t(o)] == t)
                other = o;
        // A tie keeps the earlier column. With columns "tag" (rank 3 for Ugyfel_nev) and then
        // "név" (rank 1), the second takes the field and the first is left out, not offered
        // another target.
        if (other >= 0 && ranks[size_t(other)] <= rank)
            continue;
        if (other >= 0)
            mapping[size_t(other)] = -1;
        mapping[size_t(c)] = t;
        ranks[size_t(c)] = rank;
    }
    return mapping;
}

bool looksLikeHeader(const QStringList &row)
{
    // One cell naming any target is enough for the whole row to count as a header.
    for (const QString &cell : row)
        if (targetOf(cell) >= 0)
            return true;
    return false;
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression ymd(
        QStringLiteral(R"(^(\d{4})\s*[.-]\s*(\d{1,2})\s*[.-]\s*(\d{1,2})\.?(?:\s+\d{1,2}:\d{2}(?::\d{2})?)?$)"));
    static const QRegularExpression dmy(QStringLiteral(R"(^(\d{1,2})\.\s*(\d{1,2})\.\s*(\d{4})\.?$)"));
    // Five digits at least (from 1927 on): four digits alone are more likely a year.
    static const QRegularExpression dayNumber(QStringLiteral(R"(^\d{5,7}(?:\.\d+)?$)"));
    const QString t = text.trimmed();
    // "yyyy.mm.dd" and "yyyy-mm-dd", as most files write every date, read
    // without the expressions (the first one gives the same for them).
    const auto digit = [&t](int i) { return t[i] >= u'0' && t[i] <= u'9'; };
    const auto number = [&t](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (t[i].unicode() - u'0');
        return n;
    };
    // For example, "2021.03.05" passes these checks and gives QDate(2021, 3, 5). A month or day
    // out of range gives an invalid date here, without trying the expressions.
    if (t.size() == 10 && (t[4] == u'.' || t[4] == u'-') && (t[7] == u'.' || t[7] == u'-') && digit(0) &&
        digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9))
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    QRegularExpressionMatch m = ymd.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dmy.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (dayNumber.match(t).hasMatch()) {
        // A fraction is allowed. Only the first ten characters of dayNumberText are read, as an
        // ISO date.
        const double days = t.toDouble();
        if (days < 2958466) // up to 9999-12-31
            return QDate::fromString(TableFile::dayNumberText(days).left(10), Qt::ISODate);
    }
    // Anything else, an empty text included, gives an invalid date.
    return {};
}

QString parseFlag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    // Compared after trimming and lower-casing, so " Igen " and "X" both give "I".
    if (t == u"i" || t == u"igen" || t == u"1" || t == u"x")
        return QStringLiteral("I");
    if (t == u"n" || t == u"nem" || t == u"0")
        return QStringLiteral("N");
    // value reports an empty result for a non-empty cell as a problem.
    return {};
}

bool Plan::Row::hasError() const
{
    // problems has one entry per mapped target, empty where the value is sound, so any non-empty
    // entry marks the row as having an error.
    for (const QString &p : problems)
        if (!p.isEmpty())
            return true;
    return false;
}

Plan::Plan(const TableFile::Rows &rows, bool header, const std::vector<int> &mapping, bool newTypes)
    : m_newTypes(newTypes)
{
    // columns[k] is the file column of m_mapped[k]. The two lists grow together, and every per-row
    // list below is indexed by k, not by the file column.
    std::vector<int> columns; // file column of each mapped target
    for (size_t c = 0; c < mapping.size(); ++c) {
        const int t = mapping[c];
        if (t < 0)
            continue;
        // A second column naming the same target throws before any row is read.
        if (std::find(m_mapped.begin(), m_mapped.end(), t) != m_mapped.end())
            throw VornError(QStringLiteral("A(z) „%1” mezőhöz több oszlop is tartozik; egy mezőhöz csak egy "
                                           "oszlop választható.")
                                .arg(targets()[size_t(t)].label));
        const QString &field = targets()[size_t(t)].field;
        // These three indexes are positions in m_mapped, and so in each row's texts, taken just
        // before the push_back that fills that position.
        if (field == u"Ugyfel_nev")
            m_nameColumn = int(m_mapped.size());
        else if (field == u"Dat_szul")
            m_birthColumn = int(m_mapped.size());
        else if (field == u"Horgigszam")
            m_licenceColumn = int(m_mapped.size());
        m_mapped.push_back(t);
        columns.push_back(int(c));
    }
    // The name column is required; without it value and write could not find the member's name.
    if (m_nameColumn < 0)
        throw VornError(QStringLiteral("Nincs kiválasztva a név oszlopa; név nélkül tag nem vehető fel."));

    m_rows.reserve(rows.size());
    // With header set, the first row is left out, but line numbers still count it: row i of the
    // file is line i + 1.
    for (size_t i = header ? 1 : 0; i < rows.size(); ++i) {
        const QStringList &cells = rows[i];
        bool blank = true;
        // A row is blank only when every cell is empty after trimming. Such a row gets no Row, but
        // later rows keep their file line numbers.
        for (const QString &c : cells)
            blank = blank && c.trimmed().isEmpty();
        if (blank) // an empty line is no row
            continue;
        Row r;
        r.line = int(i) + 1;
        for (const int c : columns)
            r.texts << (c < cells.size() ? cells[c] : QString());
        m_rows.push_back(std::move(r));
    }

    Db::Statement types(QStringLiteral("SELECT Tipus, Tipus_nev FROM tipus"));
    while (types.step())
        m_types.insert(lowerKey(types.column(1).toString()), types.column(0).toInt());
    Db::Statement members(QStringLiteral("SELECT Ugyfel, Ugyfel_nev, Dat_szul, Horgigszam FROM ugyfel"));
    while (members.step()) {
        const int key = members.column(0).toInt();
        const QString licence = lowerKey(members.column(3).toString());
        // A stored member enters each index only with a non-empty key, so a member with neither
        // key can never be found as a repeat.
        if (!licence.isEmpty())
            m_byLicence.insert(licence, key);
        const QString name = lowerKey(members.column(1).toString());
        const QString birth = members.column(2).toString();
        if (!name.isEmpty() && !birth.isEmpty())
            m_byNameAndBirth.insert(name + u'|' + birth, key);
    }
    // Every row needs its problems and keys before findDuplicates, which reads both.
    for (Row &r : m_rows)
        checkRow(r);
    findDuplicates();
}

QVariant Plan::value(const Row &r, int column, QString *problem) const
{
    const Target &t = targets()[size_t(m_mapped[size_t(column)])];
    const QString raw = r.texts[column];
    const QString text = raw.trimmed();
    // Cleared first, so a sound value always leaves an empty problem, which hasError relies on.
    problem->clear();
    switch (t.kind) {
    case Kind::Text:
        // Only the name column must be filled; other empty texts are allowed.
        if (column == m_nameColumn && text.isEmpty())
            *problem = QStringLiteral("hiányzik a név");
        else if (t.width > 0 && text.size() > t.width)
            *problem = QStringLiteral("túl hosszú: %1 karakter, legfeljebb %2").arg(text.size()).arg(t.width);
        else if (t.field == u"Cim_irsz" && !text.isEmpty() && !digits4().match(text).hasMatch())
            *problem = QStringLiteral("az irányítószám nem négy számjegy");
        // An empty cell gives a null QVariant rather than an empty string.
        return text.isEmpty() ? QVariant() : QVariant(text);
    case Kind::Date: {
        if (text.isEmpty())
            return {};
        const QDate d = parseDate(text);
        if (!d.isValid())
            *problem = QStringLiteral("nem olvasható dátum");
        // An unreadable date is still returned, as an invalid QDate, together with its problem;
        // write skips such a row before storing anything from it.
        return d;
    }
    case Kind::Integer: {
        if (text.isEmpty())
            return {};
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            *problem = QStringLiteral("nem egész szám");
        // A text that is not a whole number returns 0 together with the problem.
        return n;
    }
    case Kind::Flag: {
        // Left empty, as the register's own exports write a flag never set.
        if (text.isEmpty())
            return {};
        const QString flag = parseFlag(text);
        if (flag.isEmpty())
            *problem = QStringLiteral("nem I/N érték (I, N, igen, nem, 1, 0, x vagy üres)");
        return flag;
    }
    case Kind::Type: {
        if (text.isEmpty())
            return {};
        // A known name, matched regardless of case and extra spaces, returns the type's int key.
        const auto known = m_types.constFind(lowerKey(text));
        if (known != m_types.constEnd())
            return *known;
        if (text.size() > Schema::width(QStringLiteral("tipus"), QStringLiteral("Tipus_nev")))
            *problem = QStringLiteral("túl hosszú típusnév");
        else if (!m_newTypes)
            *problem = QStringLiteral("ismeretlen tagság típus");
        // An unknown name comes back as a QString. write's typeKey tells the two cases apart by
        // this meta type and creates the type. With newTypes off, the row has a problem instead
        // and is not written.
        return text; // a type to be made
    }
    }
    return {};
}

QString Plan::display(int row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    // A cell with a problem shows the raw text unchanged, so the user sees what needs correcting.
    if (!r.problems[column].isEmpty())
        return r.texts[column];
    QString problem;
    const QVariant v = value(r, column, &problem);
    if (v.metaType().id() == QMetaType::QDate)
        return Formats::date(v.toDate());
    // A type shows its name, because value would give a known type's int key.
    if (targets()[size_t(m_mapped[size_t(column)])].kind == Kind::Type)
        return r.texts[column].simplified();
    return v.toString();
}

QString Plan::licenceKey(const Row &r) const
{
    // Empty when the licence column is unmapped or its cell has a problem, so a bad licence number
    // never matches anyone.
    return m_licenceColumn < 0 || !r.problems[m_licenceColumn].isEmpty() ? QString()
                                                                         : lowerKey(r.texts[m_licenceColumn]);
}

QString Plan::nameKey(const Row &r) const
{
    // Needs a sound birth date. An empty name or an empty birth cell gives an empty key below. For
    // example, "Name  One" born on 1980-02-03 gives "name one|1980-02-03".
    if (m_birthColumn < 0 || !r.problems[m_birthColumn].isEmpty())
        return {};
    const QString name = lowerKey(r.texts[m_nameColumn]);
    const QDate birth = parseDate(r.texts[m_birthColumn]);
    return name.isEmpty() || !birth.isValid() ? QString() : name + u'|' + birth.toString(Qt::ISODate);
}

void Plan::checkRow(Row &r) const
{
    // One problem per mapped target, in m_mapped order, so problems lines up with texts.
    r.problems.clear();
    for (int c = 0; c < int(m_mapped.size()); ++c) {
        QString problem;
        value(r, c, &problem);
        r.problems << problem;
    }
    r.licence = licenceKey(r);
    r.nameAndBirth = nameKey(r);
}

void Plan::findDuplicates()
{
    // Maps each licence key and each name key to the index of the first sound row in the file that
    // has it.
    QHash<QString, int> fileLicence, fileName;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        // Reset first, because setText calls this again after a correction and old links may no
        // longer hold.
        r.existing = 0;
        r.earlier = -1;
        r.duplicateOf.clear();
        // A licence match is tried before a name-and-birth match, and existing keeps only the
        // first kind found.
        if (!r.licence.isEmpty() && m_byLicence.contains(r.licence)) {
            r.existing = m_byLicence.value(r.licence);
            r.duplicateOf = QStringLiteral("a tárolt tag állami horgászigazolványa ugyanez");
        } else if (!r.nameAndBirth.isEmpty() && m_byNameAndBirth.contains(r.nameAndBirth)) {
            r.existing = m_byNameAndBirth.value(r.nameAndBirth);
            r.duplicateOf = QStringLiteral("egy tárolt tag neve és születési dátuma ugyanez");
        }
        if (!r.licence.isEmpty() && fileLicence.contains(r.licence))
            r.earlier = fileLicence.value(r.licence);
        else if (!r.nameAndBirth.isEmpty() && fileName.contains(r.nameAndBirth))
            r.earlier = fileName.value(r.nameAndBirth);
        // A match with a stored member keeps its own message; the earlier row is still recorded in
        // earlier.
        if (r.earlier >= 0 && !r.existing)
            r.duplicateOf = QStringLiteral("a fájl %1. sorával egyezik").arg(m_rows[size_t(r.earlier)].line);
        // Only a sound row stands for its member in the rows after it.
        if (r.hasError())
            continue;
        // The contains checks keep the first sound row, so later equal rows all point to it.
        // Example: rows 0, 1 and 2 share a licence and row 0 has an error. Row 1 finds no earlier
        // row and registers itself, and row 2 gets earlier = 1.
        if (!r.licence.isEmpty() && !fileLicence.contains(r.licence))
            fileLicence.insert(r.licence, int(i));
        if (!r.nameAndBirth.isEmpty() && !fileName.contains(r.nameAndBirth))
            fileName.insert(r.nameAndBirth, int(i));
    }
}

void Plan::setText(int row, int column, const QString &text)
{
    Row &r = m_rows[size_t(row)];
    // Every duplicate link is rebuilt, because the change can make or break a match with any other
    // row; the row's action is kept.
    r.texts[column] = text;
    checkRow(r);
    findDuplicates();
}

void Plan::setAction(int row, Action action)
{
    m_rows[size_t(row)].action = action;
}

void Plan::setActionForDuplicates(Action action)
{
    // Rows with errors change too, but write skips them before it looks at the action.
    for (Row &r : m_rows)
        if (r.isDuplicate())
            r.action = action;
}

int Plan::errorCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.hasError(); }));
}

int Plan::duplicateCount() const
{
    // Rows with errors are counted only by errorCount, never here.
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const Row &r) { return !r.hasError() && r.isDuplicate(); }));
}

Result Plan::write(const std::function<bool(int row)> &progress) const
{
    Result result;
    // Holds 0 where a row was not stored. An update records the member it changed, so a later row
    // repeating that row finds the same key.
    std::vector<int> written(m_rows.size(), 0); // the member each row was stored as
    // The commit is the last step, so a throw from progress or from the data sets leaves the
    // transaction uncommitted.
    Db::Transaction tr;

    // The data sets hold none of the rows they write; each member updated is
    // read into the second one by its key.
    DataSet types;
    types.setTable(QStringLiteral("tipus"));
    types.setFilter(QStringLiteral("Tipus=-1"));
    types.open();
    DataSet added;
    added.setTable(QStringLiteral("ugyfel"));
    added.setFilter(QStringLiteral("Ugyfel=-1"));
    added.open();
    DataSet changed;
    changed.setTable(QStringLiteral("ugyfel"));

    QHash<QString, int> newTypes;
    // The next member key and serial number are read once, then counted up locally for each added
    // row.
    int key = KovetkezoAzon(QStringLiteral("ugyfel"), QStringLiteral("ugyfel"));
    int serial = KovetkezoAzon(QStringLiteral("ugyfel"), QStringLiteral("sorszam"));
    // An int passes through unchanged. A QString is a type still to be made; it is created once
    // per lower-cased name, so rows that spell it in different cases share one new key.
    const auto typeKey = [&](const QVariant &v) -> QVariant {
        if (v.metaType().id() != QMetaType::QString)
            return v;
        const QString name = v.toString().simplified();
        auto it = newTypes.constFind(name.toLower());
        if (it == newTypes.constEnd()) {
            const int k = KovetkezoAzon(QStringLiteral("tipus"), QStringLiteral("tipus"));
            types.insert();
            types.setValue(QStringLiteral("Tipus"), k);
            types.setValue(QStringLiteral("Tipus_nev"), name);
            types.setValue(QStringLiteral("szin"), -1);
            types.post();
            it = newTypes.insert(name.toLower(), k);
        }
        return *it;
    };
    // The mapped values of a row into the data set's buffer; for an update
    // only those that are not empty.
    const auto fill = [&](DataSet &ds, const Row &r, bool update) {
        for (int c = 0; c < int(m_mapped.size()); ++c) {
            // On update, an empty cell leaves the stored value as it is; on insert, it sets the
            // field to the null value from value.
            if (update && r.texts[c].trimmed().isEmpty())
                continue;
            QString problem;
            QVariant v = value(r, c, &problem);
            const Target &t = targets()[size_t(m_mapped[size_t(c)])];
            // A new type is created just before the first member that uses it is filled.
            ds.setValue(t.field, t.kind == Kind::Type ? typeKey(v) : v);
        }
    };
    const auto skip = [&](const Row &r, const QString &reason) {
        result.skipped << Skipped{r.line, r.texts[m_nameColumn].trimmed(), reason};
    };

    for (size_t i = 0; i < m_rows.size(); ++i) {
        // progress gets the index into rows(), not the file line.
        if (progress && !progress(int(i)))
            throw Stopped(QStringLiteral("Az importálás leállítva; egyetlen tag sem került tárolásra."));
        const Row &r = m_rows[i];
        // Errors are checked first, so a row with problems is skipped whatever its action.
        if (r.hasError()) {
            QStringList reasons;
            for (int c = 0; c < r.problems.size(); ++c)
                if (!r.problems[c].isEmpty())
                    reasons << targets()[size_t(m_mapped[size_t(c)])].label + ": " + r.problems[c];
            skip(r, reasons.join(QStringLiteral("; ")));
            continue;
        }
        if (r.isDuplicate() && r.action == Action::Skip) {
            skip(r, QStringLiteral("ismétlődő sor (%1)").arg(r.duplicateOf));
            continue;
        }
        if (r.isDuplicate() && r.action == Action::Update) {
            // A row that repeats only an earlier file row updates the member that row became.
            // Since earlier < i, written already holds that member, or 0 if the earlier row was
            // skipped.
            const int target = r.existing ? r.existing : written[size_t(r.earlier)];
            if (!target) {
                skip(r, QStringLiteral("a fájl %1. sora, amelyet frissítene, kimaradt")
                            .arg(m_rows[size_t(r.earlier)].line));
                continue;
            }
            // Opened on the first update only; later updates set only the filter to the new key.
            changed.setFilter(QStringLiteral("Ugyfel=%1").arg(target));
            if (!changed.isOpen())
                changed.open();
            // An empty result for the key means the stored member is gone, and the whole write is
            // abandoned with DbError.
            if (changed.isEmpty())
                throw DbError(QStringLiteral("A frissítendő tagot (%1) időközben egy másik munkaállomás törölte.")
                                  .arg(r.texts[m_nameColumn].trimmed()));
            changed.edit();
            fill(changed, r, true);
            changed.post();
            written[i] = target;
            ++result.updated;
            continue;
        }
        // Reached by rows that repeat nothing and by duplicates set to New.
        added.insert();
        added.setValue(QStringLiteral("Ugyfel"), key);
        added.setValue(QStringLiteral("Sorszam"), serial);
        // Set before fill, so a mapped Aktiv column, written after it by fill, takes its place,
        // even when the cell is empty.
        added.setValue(QStringLiteral("Aktiv"), QStringLiteral("I"));
        fill(added, r, false);
        added.post();
        // Each added row takes the next key and serial number; if the first key read was 120, two
        // added rows get 120 and 121.
        written[i] = key++;
        ++serial;
        ++result.added;
    }
    tr.commit();
    return result;
}

} // namespace TagImport
