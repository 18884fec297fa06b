/*
 * Hands documents and addresses to the desktop, starts programs, and writes and runs one-line
 * command files. Once DocumentHook::arm is called, the opening and starting functions only append
 * their target to the hook's lists and do nothing else; clear disarms and empties them.
 * ParancsIdezett escapes text for the platform's shell before ParancsFajlIr writes it, and
 * ParancsFajlIndit then runs that file with cmd.exe or /bin/sh. Each failure throws VornError with
 * a message for the user.
 */
#include "platform/io/Documents.h"

#include "foundation/Error.h"
#include "foundation/Folders.h"

#include <QDir>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Records the calls made while armed is set, in place of acting on them.
struct Hook {
    bool armed = false;
    QStringList opened;
    QStringList started;
};

Hook &hook()
{
    static Hook h;
    return h;
}

// Whether the desktop has a program for file's type or for a type it belongs
// to (a CSV file is also text). Where the desktop's own list cannot be asked,
// the opener's answer tells.
bool vanHozzaProgram(const QString &file)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without xdg-mime the desktop cannot be asked, so a program is assumed and openUrl decides.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    // The exact type is asked first, then each ancestor. A CSV file with no handler of its own
    // still counts if text/plain has a default.
    for (const QString &name : QStringList{type.name()} + type.allAncestors()) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), name});
        // A timeout or a crash of the query is taken as a yes.
        if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit)
            return true;
        if (!query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    // This is reached only when every type asked got an empty answer.
    return false;
#else
    Q_UNUSED(file)
    return true;
#endif
}

} // namespace

void DokumentumNyit(const QString &target)
{
    if (hook().armed) {
        hook().opened.append(target);
        return;
    }
    // A scheme of one letter is a drive ("C:\..."), not an address.
    const QUrl url(target, QUrl::TolerantMode);
    // An http address goes to the desktop. "C:\a.pdf" has a one-letter scheme and a file: URL is
    // local, so both fall through to the file path.
    if (url.scheme().size() > 1 && !url.isLocalFile()) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString file = url.isLocalFile() ? url.toLocalFile() : target;
    if (!QFileInfo(file).exists())
        throw VornError(QStringLiteral("A fájl nem található: %1").arg(QDir::toNativeSeparators(file)));
    const QString path = QFileInfo(file).absoluteFilePath();
    // No associated program and a refusal by openUrl both give the same message.
    if (!vanHozzaProgram(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw VornError(QStringLiteral("A fájlt nem lehet megnyitni: nincs hozzá rendelt program."));
}

void ProgramIndit(const QString &program)
{
    if (hook().armed) {
        hook().started.append(program);
        return;
    }
    // Starts with no arguments, with the program folder as working directory, and is not waited
    // for.
    if (!QProcess::startDetached(QFileInfo(program).absoluteFilePath(), {}, folders().program))
        throw VornError(QStringLiteral("A program nem indítható: %1").arg(QDir::toNativeSeparators(program)));
}

void ParancsFajlIr(const QString &file, const QByteArray &line)
{
#ifdef Q_OS_WIN
    const QByteArray end = "\r\n";
#else
    const QByteArray end = "\n";
#endif
    // QSaveFile replaces the file only on commit, so a failed write leaves the old contents in
    // place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(line + end) < 0 || !out.commit())
        throw VornError(
            QStringLiteral("A(z) %1 nem írható: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
}

QByteArray ParancsIdezett(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
#ifdef Q_OS_WIN
        // On Windows a quote or percent is doubled, so 50% becomes 50%%. Elsewhere a backslash
        // goes before " $ ` and \, so a$b becomes a\$b.
        if (c == '"' || c == '%')
            out += c;
#else
        if (c == '"' || c == '$' || c == '`' || c == '\\')
            out += '\\';
#endif
        out += c;
    }
    return out;
}

void ParancsFajlIndit(const QString &file, const QString &folder)
{
    if (hook().armed) {
        hook().started.append(file);
        return;
    }
#ifdef Q_OS_WIN
    const bool started = QProcess::startDetached(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), file}, folder);
#else
    const bool started = QProcess::startDetached(QStringLiteral("/bin/sh"), {file}, folder);
#endif
    // Only a failed start throws; the command's own exit status is never read.
    if (!started)
        throw VornError(QStringLiteral("A parancsfájl nem indítható: %1").arg(QDir::toNativeSeparators(file)));
}

namespace DocumentHook {

void arm()
{
    hook().armed = true;
}

const QStringList &opened()
{
    return hook().opened;
}

const QStringList &started()
{
    return hook().started;
}

void clear()
{
    // Resetting to a default Hook both disarms it and empties the two lists.
    hook() = Hook();
}

} // namespace DocumentHook
