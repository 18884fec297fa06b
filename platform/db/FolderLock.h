#pragma once
// Who works in a data folder: every connection of the main program holds the
// folder shared, the maintenance program holds it alone. The hold is a
// byte-range lock on the lock file of the folder, the kind of lock the
// database file itself relies on, so it works on network shares too and ends
// with the process that held it, however that process ends.
#include <QString>
#include <memory>

class FolderLock {
public:
    enum class Use { Shared, Exclusive };
    static constexpr const char *FileName = "vorn.lock";

    // Takes the lock without waiting; nullptr when another holder (another
    // process, or another connection of this one) keeps it from being taken.
    // Throws VornError when the lock file cannot be opened or made.
    static std::unique_ptr<FolderLock> take(const QString &folder, Use use);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    struct Holder;

private:
    explicit FolderLock(std::shared_ptr<Holder> holder);
    std::shared_ptr<Holder> m_holder;
};
