#pragma once

#include <chrono>
#include <filesystem>

namespace store {

// An advisory lock over a diary, so that programs that have it open and a compaction that
// replaces it see each other. Every open diary holds it shared; a compaction holds it
// exclusively from before its copy until the copy has replaced the diary, because a connection
// still open on the old file would go on writing into it and its stores would be lost.
//
// The lock is taken on a file of its own beside the diary ("<diary>.lock"): closing any
// descriptor of the diary itself would drop the POSIX locks that SQLite holds on it in this
// process. The last holder to leave removes the lock file again.
class DiaryLock
{
public:
    enum class Mode { Shared, Exclusive };

    // Waits up to timeout for holders of the other kind to leave, then fails Busy. Where no
    // lock file can be made (a folder that cannot be written) a shared lock goes without one,
    // so that such a diary still opens for reading; an exclusive one fails.
    DiaryLock(const std::filesystem::path &diary, Mode mode, std::chrono::milliseconds timeout);
    ~DiaryLock();

    DiaryLock(DiaryLock &&other) noexcept;
    DiaryLock &operator=(DiaryLock &&) = delete;
    DiaryLock(const DiaryLock &) = delete;
    DiaryLock &operator=(const DiaryLock &) = delete;

    Mode mode() const { return m_mode; }
    // The diary's own file, links resolved: the one that the lock stands for.
    const std::filesystem::path &diary() const { return m_diary; }

private:
    int openLockFile() const;
    bool stillNamesLockFile(int fd) const;
    void release() noexcept;

    Mode m_mode;
    std::filesystem::path m_diary;
    std::filesystem::path m_lockFile;
    int m_fd = -1;
};

} // namespace store
