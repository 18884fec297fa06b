#include "platform/db/FolderLock.h"

#include "foundation/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A byte far beyond the end of the (empty) lock file: a lock there never
// keeps anyone from reading the file itself, an archive copying it included.
constexpr qint64 LockOffset = 0x40000000;

bool lockFile(QFile &file, FolderLock::Use use)
{
    const bool exclusive = use == FolderLock::Use::Exclusive;
#ifdef Q_OS_WIN
    OVERLAPPED at{};
    at.Offset = DWORD(LockOffset);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(HANDLE(_get_osfhandle(file.handle())), flags, 0, 1, 0, &at);
#else
    struct flock fl = {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockOffset;
    fl.l_len = 1;
    return fcntl(file.handle(), F_SETLK, &fl) == 0;
#endif
}

} // namespace

// One open lock file per folder and process. Locks of the file system belong
// to the process (and a POSIX lock ends when any handle of the file closes),
// so the connections of one process share the holder and it decides between
// them itself.
struct FolderLock::Holder {
    QString path;
    QFile file;
    FolderLock::Use use = FolderLock::Use::Shared;
};

// Never destroyed: a connection left open at exit lets its lock go after
// every other static is gone.
static QHash<QString, std::weak_ptr<FolderLock::Holder>> &holders()
{
    static auto *all = new QHash<QString, std::weak_ptr<FolderLock::Holder>>;
    return *all;
}

std::unique_ptr<FolderLock> FolderLock::take(const QString &folder, Use use)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = QDir(canonical).filePath(FileName);
    if (const std::shared_ptr<Holder> held = holders().value(path).lock()) {
        if (use == Use::Exclusive || held->use == Use::Exclusive)
            return nullptr;
        return std::unique_ptr<FolderLock>(new FolderLock(held));
    }
    auto holder = std::make_shared<Holder>();
    holder->path = path;
    holder->use = use;
    holder->file.setFileName(path);
    // Every workstation writes into the data folder; one it cannot write
    // (an archive restored onto read-only media) is not opened at all.
    if (!holder->file.open(QIODevice::ReadWrite))
        throw VornError(QStringLiteral("Az adatmappa nem írható, ezért nem nyitható meg: %1\r\n%2")
                            .arg(QDir::toNativeSeparators(canonical), holder->file.errorString()));
    if (!lockFile(holder->file, use))
        return nullptr;
    holders().insert(path, holder);
    return std::unique_ptr<FolderLock>(new FolderLock(holder));
}

FolderLock::FolderLock(std::shared_ptr<Holder> holder) : m_holder(std::move(holder)) {}

FolderLock::~FolderLock()
{
    // The last holder of the folder closes the file, which lets the lock go.
    if (m_holder.use_count() == 1)
        holders().remove(m_holder->path);
}
