#include "compaction.h"

#include "database.h"
#include "diary_lock.h"
#include "file_sync.h"
#include "statement.h"
#include "store_error.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

std::string quoted(const std::filesystem::path &path)
{
    return "\"" + path.string() + "\"";
}

// A new file that this compaction created and owns until it is handed over; removed again
// unless released.
class ScratchFile
{
public:
    ScratchFile(int fd, std::filesystem::path path)
        : m_fd(fd)
        , m_path(std::move(path))
    { }
    ~ScratchFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_released)
            ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    int fd() const { return m_fd; }
    const std::filesystem::path &path() const { return m_path; }
    void release() { m_released = true; }

private:
    int m_fd;
    std::filesystem::path m_path;
    bool m_released = false;
};

[[noreturn]] void raiseFileError(int error, const std::string &action)
{
    throw StoreError(fileErrorKind(error), action + ": " + std::strerror(error));
}

// VACUUM INTO writes into an existing file only when it is empty, which the caller's
// exclusive creation guarantees; SQLite does not sync what it writes there, so we do.
void writeCompactedCopy(Database &database, const ScratchFile &target)
{
    Statement vacuum(database.connection(), "VACUUM INTO ?1");
    vacuum.bind(1, target.path().string());
    vacuum.run();
    syncFile(target.fd(), target.path());
}

ScratchFile createExclusive(const std::filesystem::path &destination)
{
    const int fd = ::open(destination.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            throw StoreError(StoreErrorKind::CompactTargetExists,
                             "Cannot compact into " + quoted(destination)
                                 + ": a file of that name already exists");
        raiseFileError(error, "Cannot create " + quoted(destination));
    }
    return ScratchFile(fd, destination);
}

ScratchFile createUniqueBeside(const std::filesystem::path &diary)
{
    const std::string pattern = diary.string() + ".compact-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        raiseFileError(error, "Cannot create a scratch file in the folder of " + quoted(diary));
    }
    // Held until the file is renamed or removed: a lock nobody holds marks a scratch file
    // that a killed compaction left behind.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return ScratchFile(fd, std::filesystem::path(name.data()));
}

// Scratch files that killed compactions left beside the diary take as much room as the diary
// itself. One is removed only when no compaction holds its lock and it has not been written
// for a while, so a compaction that has only just made its file is never disturbed.
void removeStaleScratchFiles(const std::filesystem::path &diary)
{
    using namespace std::chrono_literals;
    const std::string prefix = diary.filename().string() + ".compact-";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(diary.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code statError;
        if (!entry.is_regular_file(statError) || statError)
            continue;
        const auto written = entry.last_write_time(statError);
        if (statError || now - written < 10min)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

} // namespace

void compactDatabase(const std::filesystem::path &source, const std::filesystem::path &destination)
{
    Database database(source);
    ScratchFile target = createExclusive(destination);
    writeCompactedCopy(database, target);
    syncFolder(std::filesystem::absolute(destination).parent_path());
    target.release();
}

void compactInPlace(const std::filesystem::path &path, std::chrono::milliseconds lockWait)
{
    // Held until the copy has taken the diary's place: a connection that another program
    // still had open would go on writing into the replaced file, and its stores would be lost.
    const DiaryLock lock(path, DiaryLock::Mode::Exclusive, lockWait);
    std::optional<Database> database(std::in_place, path, lock);
    // Through a link, the file it names is the diary to replace, in that file's own folder.
    const std::filesystem::path &diary = lock.diary();
    struct stat status = {};
    if (::stat(diary.c_str(), &status) != 0)
        raiseFileError(errno, "Cannot read " + quoted(diary));

    removeStaleScratchFiles(diary);
    ScratchFile scratch = createUniqueBeside(diary);
    writeCompactedCopy(*database, scratch);
    // The new file takes the old one's place, so it keeps the old one's owner and mode;
    // the owner can only be kept by a privileged user, and trying costs nothing.
    if (::fchmod(scratch.fd(), status.st_mode & 07777) != 0)
        raiseFileError(errno, "Cannot set the mode of " + quoted(scratch.path()));
    [[maybe_unused]] const int owned = ::fchown(scratch.fd(), status.st_uid, status.st_gid);
    syncFile(scratch.fd(), scratch.path());

    // A connection left open across the rename would go on reading the old file.
    database.reset();
    if (::rename(scratch.path().c_str(), diary.c_str()) != 0)
        raiseFileError(errno, "Cannot put the compacted diary in place of " + quoted(diary));
    scratch.release();
    syncFolder(diary.parent_path());
}

} // namespace store
