#pragma once
// One table of a Paradox data folder, as older releases of the system kept
// them: its fields and its rows, with the values in this system's types.
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdio>

struct px_doc;

class ParadoxTabla {
public:
    // Opens the .DB file of the table nev for reading. Its header, the chain
    // of its data blocks and the file's size are checked against each other
    // before pxlib reads anything; a table that fails (damaged, cut short,
    // protected by a password) throws VornError naming the table, so nothing
    // is read from it. The file is never written.
    ParadoxTabla(const QString &fajl, const QString &nev);
    ~ParadoxTabla();
    ParadoxTabla(const ParadoxTabla &) = delete;
    ParadoxTabla &operator=(const ParadoxTabla &) = delete;

    const QStringList &mezok() const { return m_mezok; }  // field names as stored
    int sorokSzama() const;
    int kodlap() const;  // code page of the texts, from the header

    // A field of a row whose stored bytes are no value of its type (or a memo
    // that cannot be read): it comes as null, and this says what was done.
    struct Olvashatatlan {
        QString mezo;
        QString teendo;
    };
    // The values of row i, one a field; an empty field is null. Texts and
    // memos come as QString, integer and auto-increment fields as qlonglong,
    // numbers and currency as double, dates as QDate, times as QTime,
    // timestamps as QDateTime, logicals as bool. Memos longer than their
    // field's own part come from the .MB file beside the table.
    QVariantList sor(int i, QList<Olvashatatlan> *olvashatatlan);

private:
    static void hibaKezelo(px_doc *doc, int szint, const char *uzenet, void *adat);
    void ellenoriz(QFile &db) const;
    void zar();
    // The memo whose field holds these bytes; null when it cannot be read.
    QVariant memo(const char *mezo, int hossz);
    QString m_nev;
    std::FILE *m_fajl = nullptr;
    px_doc *m_doc = nullptr;
    QFile m_mb;
    QStringList m_mezok;
};
