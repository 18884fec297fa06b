/*
 * Hashes and checks passwords with libsodium's Argon2id string format. Plain passwords from older
 * data are accepted only until hashPlainPasswords replaces them.
 */
#include "platform/db/Password.h"

#include "platform/db/Database.h"

#include <sodium.h>

namespace Password {
namespace {

void requireSodium()
{
    // sodium_init gives a negative value only on failure; calling it again after success is
    // harmless.
    if (sodium_init() < 0)
        throw VornError(QStringLiteral("A jelszókezelő könyvtár nem indítható."));
}

} // namespace

QString hash(const QString &plain)
{
    requireSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw VornError(QStringLiteral("A jelszó titkosításához nincs elég memória."));
    // The output is a NUL-terminated ASCII string, so Latin-1 reads it unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QVariant &storedHash, const QString &typed)
{
    // A user without a hash fails at once, before libsodium is started.
    if (storedHash.isNull())
        return false;
    requireSodium();
    const QByteArray h = storedHash.toString().toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool matches(const QVariant &storedHash, const QVariant &storedPlain, const QString &typed)
{
    if (!storedHash.isNull())
        return verify(storedHash, typed);
    // Even when the typed text is empty, an empty stored password never matches.
    return !storedPlain.toString().isEmpty() && storedPlain.toString() == typed;
}

int hashPlainPasswords(const QString &connection)
{
    QList<std::pair<qint64, QString>> plain;
    {
        // Everything is read and the statement finished before the transaction begins updating the
        // same table.
        Db::Statement st(QStringLiteral("SELECT rowid, jelszo FROM felhasznalo WHERE jelszo IS NOT NULL"), connection);
        while (st.step())
            plain.append({st.column(0).toLongLong(), st.column(1).toString()});
    }
    Db::Transaction tr(connection);
    // An empty password matches nothing, as a missing one: it gets no hash.
    for (const auto &[rowid, jelszo] : plain)
        Db::exec(QStringLiteral("UPDATE felhasznalo SET jelszo_hash = ?, jelszo = NULL WHERE rowid = ?"),
                 {jelszo.isEmpty() ? QVariant() : QVariant(hash(jelszo)), rowid}, connection);
    tr.commit();
    // Counts every row read, including the empty passwords that were set to null.
    return int(plain.size());
}

} // namespace Password
