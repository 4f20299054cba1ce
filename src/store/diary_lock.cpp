/*
 * Takes an advisory flock on a lock file named after the diary's resolved path, either shared or
 * exclusive, and retries non-blocking attempts with growing pauses until a deadline. After each
 * lock that succeeds, it checks that the descriptor still names the file on disk, and reopens if
 * it does not. When a shared lock cannot get a lock file, the object holds no descriptor. On
 * release, a holder that can take the lock exclusively without waiting removes the file before
 * closing it.
 */
#include "diary_lock.h"

#include "file_sync.h"
#include "store_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace store {

namespace {

std::string quoted(const std::filesystem::path &path)
{
    return "\"" + path.string() + "\"";
}

// canonical resolves links, so every path to the same diary leads to one lock file beside the real
// file, and it fails when the diary is missing.
std::filesystem::path resolved(const std::filesystem::path &diary)
{
    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(diary, error);
    if (error == std::errc::no_such_file_or_directory)
        throw StoreError(StoreErrorKind::DatabaseNotFound,
                         "The diary " + quoted(diary) + " does not exist");
    if (error)
        throw StoreError(StoreErrorKind::Io,
                         "Cannot find the folder of " + quoted(diary) + ": " + error.message());
    return file;
}

// The errno values for which openLockFile falls back to opening an existing lock file read-only.
bool cannotCreateHere(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

DiaryLock::DiaryLock(const std::filesystem::path &diary, Mode mode,
                     std::chrono::milliseconds timeout)
    : m_mode(mode)
    , m_diary(resolved(diary))
    , m_lockFile(m_diary.string() + ".lock")
{
    // A steady clock keeps wall-clock changes from stretching or shortening the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::chrono::milliseconds pause(1);
    // With LOCK_NB, flock fails with EWOULDBLOCK instead of blocking, so the loop itself enforces
    // the timeout.
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int fd = openLockFile();
    // A negative descriptor comes back only for a shared lock that cannot get a file; m_fd stays
    // -1 and release does nothing.
    if (fd < 0)
        return;
    for (;;) {
        if (::flock(fd, operation) == 0) {
            // A holder that left last may have removed the file between our open and our lock:
            // a lock on a file that no longer bears the name guards nothing.
            if (stillNamesLockFile(fd)) {
                m_fd = fd;
                return;
            }
            ::close(fd);
            fd = openLockFile();
            if (fd < 0)
                return;
            continue;
        }
        const int error = errno;
        // An interrupted call is retried at once, without sleeping or checking the deadline.
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            throw StoreError(StoreErrorKind::Io,
                             "Cannot lock " + quoted(m_lockFile) + ": " + std::strerror(error));
        }
        // The deadline is checked only after a failed attempt, so even a zero timeout tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            const char *other = mode == Mode::Shared
                ? " is being compacted by another program"
                : " is open in another program and cannot be compacted";
            throw StoreError(StoreErrorKind::Busy, "The diary " + quoted(m_diary) + other);
        }
        std::this_thread::sleep_for(pause);
        // Pauses run 1, 2, 4, 8, 16 ms and then stay at 16 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
}

DiaryLock::~DiaryLock()
{
    release();
}

// The moved-from object keeps m_fd -1, so only the new one unlocks and closes.
DiaryLock::DiaryLock(DiaryLock &&other) noexcept
    : m_mode(other.m_mode)
    , m_diary(std::move(other.m_diary))
    , m_lockFile(std::move(other.m_lockFile))
    , m_fd(std::exchange(other.m_fd, -1))
{ }

int DiaryLock::openLockFile() const
{
    const int flags = O_CLOEXEC | O_NOFOLLOW;
    // O_NOFOLLOW makes open fail rather than follow a link placed at the lock name; the mode 0666
    // is reduced by the umask.
    int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | flags, 0666);
    if (fd >= 0)
        return fd;
    const int error = errno;
    if (cannotCreateHere(error)) {
        // Locking only needs a descriptor for reading: another user may have made the file.
        fd = ::open(m_lockFile.c_str(), O_RDONLY | flags);
        // An exclusive lock whose read-only open also fails falls through and reports the error of
        // the first open.
        if (fd >= 0 || m_mode == Mode::Shared)
            return fd;
    }
    throw StoreError(fileErrorKind(error),
                     "Cannot make the lock file " + quoted(m_lockFile) + ": "
                         + std::strerror(error));
}

// Compares device and inode of the held descriptor with whatever the name points to now; lstat
// does not follow a link, and a missing name gives false.
bool DiaryLock::stillNamesLockFile(int fd) const
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(m_lockFile.c_str(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Converting to LOCK_EX on the same descriptor fails while any other holder remains, and the name
// check keeps a newer file made by a newcomer from being removed; closing drops the lock, and m_fd
// -1 makes a second call a no-op.
void DiaryLock::release() noexcept
{
    if (m_fd < 0)
        return;
    // Only a holder that can take the lock exclusively is the last one; a shared holder that
    // fails to is merely leaving, and another holder removes the file later.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && stillNamesLockFile(m_fd))
        ::unlink(m_lockFile.c_str());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace store
