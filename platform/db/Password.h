#pragma once
// Passwords are kept only as Argon2id hashes (libsodium), each with its own
// salt and cost in one string. Nothing else in the program compares passwords.
#include <QString>
#include <QVariant>

namespace Password {

// The longest password a user may choose.
inline constexpr int MaxLength = 64;

// A new hash of plain, with libsodium's interactive limits; throws VornError
// when the machine cannot give the memory the hash needs.
QString hash(const QString &plain);

// True when typed matches the stored hash. A null or malformed hash matches nothing.
bool verify(const QVariant &storedHash, const QString &typed);

// True when typed matches a user's stored password: the hash when there is
// one, otherwise the plain password of older data, exactly. A null or empty
// password matches nothing.
bool matches(const QVariant &storedHash, const QVariant &storedPlain, const QString &typed);

// Replaces every plain password of felhasznalo by its hash (an empty one by
// none), in one transaction; the number of users changed.
int hashPlainPasswords(const QString &connection);

} // namespace Password
