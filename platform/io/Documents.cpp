#include "platform/io/Documents.h"

#include "foundation/Error.h"
#include "foundation/Folders.h"

#include <QDir>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

namespace {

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

} // namespace

void DokumentumNyit(const QString &target)
{
    if (hook().armed) {
        hook().opened.append(target);
        return;
    }
    // A scheme of one letter is a drive ("C:\..."), not an address.
    const QUrl url(target, QUrl::TolerantMode);
    if (url.scheme().size() > 1 && !url.isLocalFile()) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString file = url.isLocalFile() ? url.toLocalFile() : target;
    if (!QFileInfo(file).exists())
        throw VornError(QStringLiteral("A fájl nem található: %1").arg(QDir::toNativeSeparators(file)));
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

void ProgramIndit(const QString &program)
{
    if (hook().armed) {
        hook().started.append(program);
        return;
    }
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
    hook() = Hook();
}

} // namespace DocumentHook
