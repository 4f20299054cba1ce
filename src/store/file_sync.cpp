/*
 * Maps an errno to a StoreErrorKind and flushes a descriptor or a folder with fsync. A failure
 * throws a StoreError whose kind comes from that mapping and whose message names the path.
 */
#include "file_sync.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

StoreErrorKind fileErrorKind(int error)
{
    switch (error) {
    case ENOENT:
        return StoreErrorKind::DatabaseNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return StoreErrorKind::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return StoreErrorKind::DiskFull;
    case EEXIST:
        return StoreErrorKind::CompactTargetExists;
    // Any errno not listed above is reported as a plain I/O error.
    default:
        return StoreErrorKind::Io;
    }
}

void syncFile(int fd, const std::filesystem::path &what)
{
    if (::fsync(fd) != 0) {
        const int error = errno;
        throw StoreError(fileErrorKind(error),
                         "Cannot write \"" + what.string()
                             + "\" to the disk: " + std::strerror(error));
    }
}

void syncFolder(const std::filesystem::path &folder)
{
    // With O_DIRECTORY, open fails with ENOTDIR on a path that is not a folder, which maps to Io.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw StoreError(fileErrorKind(error),
                         "Cannot open the folder \"" + folder.string()
                             + "\": " + std::strerror(error));
    }
    // The descriptor is closed on both paths, and close's own result is ignored.
    try {
        syncFile(fd, folder);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

} // namespace store
