#pragma once
// One table of a Paradox data folder, as older releases of the system kept
// them: its fields and its rows, with the values in this system's types.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

struct px_doc;

class ParadoxTabla {
public:
    // Opens the .DB file for reading; throws VornError when it is no readable
    // Paradox table. The file is never written.
    explicit ParadoxTabla(const QString &fajl);
    ~ParadoxTabla();
    ParadoxTabla(const ParadoxTabla &) = delete;
    ParadoxTabla &operator=(const ParadoxTabla &) = delete;

    const QStringList &mezok() const { return m_mezok; }  // field names as stored
    int sorokSzama() const;
    int kodlap() const;  // code page of the texts, from the header

    // The values of row i, one a field; an empty field is null. Texts and
    // memos come as QString, integer and auto-increment fields as qlonglong,
    // numbers and currency as double, dates as QDate, times as QTime,
    // timestamps as QDateTime, logicals as bool. Memos longer than their
    // field's own part come from the .MB file beside the table; a memo that
    // cannot be read is null and its field's name is added to *olvashatatlan.
    QVariantList sor(int i, QStringList *olvashatatlan);

private:
    static void hibaKezelo(px_doc *doc, int szint, const char *uzenet, void *adat);
    // The memo whose field holds these bytes; null when it cannot be read.
    QVariant memo(const char *mezo, int hossz);
    px_doc *m_doc = nullptr;
    QFile m_mb;
    QStringList m_mezok;
    QString m_hiba;
};
