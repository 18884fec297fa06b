#pragma once
// Members in from a table of another program: which column goes to which
// member field, every row checked as it would be stored before anything is
// written, and the accepted rows written in one transaction through the
// member table's own data set, with the next keys and serial numbers.
#include "foundation/Error.h"
#include "platform/io/TableFile.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace TagImport {

enum class Kind { Text, Date, Integer, Flag, Type };

// A member field a column can go to.
struct Target {
    QString field; // of ugyfel
    QString label; // as the windows show it
    Kind kind;
    int width;     // of a text; 0 for none
};
const std::vector<Target> &targets();

// Letters only, without accents and letter case: "Szül. dat." -> "szuldat".
QString plain(const QString &text);
// The target a header text names (by field name or window label), -1 for none.
int targetOf(const QString &header);
// One target per column (-1: left out): what the header names, each target
// given to the column that names it best.
std::vector<int> proposeMapping(const QStringList &header);
// True when a cell of the row names a target.
bool looksLikeHeader(const QStringList &row);

// "yyyy.mm.dd", "yyyy. mm. dd.", "yyyy-mm-dd" (a time after it is left),
// "dd.mm.yyyy" and a spreadsheet's day number of five digits or more (a year
// alone is no date); invalid for anything else.
QDate parseDate(const QString &text);
// "I"/"N", "igen"/"nem", "1"/"0", "x", letter case ignored; empty for anything
// else. An empty cell leaves the flag empty, which counts as "no".
QString parseFlag(const QString &text);

// What becomes of a row that repeats a member.
enum class Action { Skip, Update, New };

struct Skipped {
    int line; // in the file, 1-based
    QString name;
    QString reason;
};

struct Result {
    int added = 0;
    int updated = 0;
    QList<Skipped> skipped;
};

// Stopped by the user: nothing was stored.
class Stopped : public VornError {
public:
    using VornError::VornError;
};

// The rows of a file under a mapping, checked against each other and the
// member table of the open connection.
class Plan {
public:
    struct Row {
        int line;              // in the file, 1-based
        QStringList texts;     // per mapped target, as read or as corrected
        QStringList problems;  // per mapped target; empty when the value is sound
        int existing = 0;      // the member key it repeats; 0 for none
        int earlier = -1;      // the earlier row it repeats; -1 for none
        QString duplicateOf;   // says what it repeats
        QString licence;       // what duplicates are found by; empty when unknown
        QString nameAndBirth;
        Action action = Action::Skip;
        bool hasError() const;
        bool isDuplicate() const { return existing || earlier >= 0; }
    };

    // mapping gives each column's target (-1: left out); header leaves the
    // first row out; newTypes lets unknown type names become new types.
    Plan(const TableFile::Rows &rows, bool header, const std::vector<int> &mapping, bool newTypes);

    const std::vector<int> &mapped() const { return m_mapped; } // targets, in column order
    const std::vector<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // The value as it would be stored, shown as the windows show it; the
    // text as read while it has a problem.
    QString display(int row, int column) const;
    // A correction typed in the preview; the rows are checked again.
    void setText(int row, int column, const QString &text);
    void setAction(int row, Action action);
    void setActionForDuplicates(Action action);
    int errorCount() const;
    int duplicateCount() const;

    // Stores the accepted rows in one transaction. progress is called before
    // each row with its index; when it returns false, or anything fails,
    // nothing is stored (Stopped, or the storage's error).
    Result write(const std::function<bool(int row)> &progress = {}) const;

private:
    QVariant value(const Row &r, int column, QString *problem) const;
    void checkRow(Row &r) const;
    void findDuplicates();
    QString nameKey(const Row &r) const;
    QString licenceKey(const Row &r) const;

    std::vector<int> m_mapped;
    std::vector<Row> m_rows;
    bool m_newTypes;
    int m_nameColumn = -1;
    int m_birthColumn = -1;
    int m_licenceColumn = -1;
    QHash<QString, int> m_types;          // type name in lower case -> key
    QHash<QString, int> m_byLicence;      // of the stored members
    QHash<QString, int> m_byNameAndBirth; // of the stored members
};

} // namespace TagImport
