/*
 * Replaces a file's whole content by writing into a uniquely named new file beside it, syncing and
 * closing that file, then renaming it over the path. Any failure unlinks the new file and raises a
 * run-time error built from errno, naming the path and the system's message.
 */
#include "file_replacer.h"

#include "runtime/run_time_error.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace controls {

namespace {

runtime::ErrorNumber errorFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return runtime::ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return runtime::ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return runtime::ErrorNumber::DiskFull;
    default:
        return runtime::ErrorNumber::PathFileAccess;
    }
}

[[noreturn]] void fail(int error, const QString &path)
{
    throw runtime::RunTimeError(
        errorFor(error),
        runtime::errorText(errorFor(error)) + QStringLiteral(": ") + path + QStringLiteral(" (")
            + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')'));
}

// Opens a new file beside target; the mode 0666 lets the umask decide its permissions, as
// for any file the user creates.
int openTemporary(const QByteArray &target, QByteArray *name)
{
    // O_EXCL makes open fail with EEXIST when the name is taken, so only that failure retries with
    // a fresh random suffix; after 100 collisions EEXIST is reported, which maps to
    // PathFileAccess.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void replaceFile(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = openTemporary(target, &temporary);
    if (fd < 0)
        fail(errno, path);

    const char *next = data.constData();
    qsizetype left = data.size();
    int error = 0;
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 with bytes still left is taken as a full disk.
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        next += written;
        left -= written;
    }
    // The data reaches the disk before the rename makes the path name it.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // A close failure is reported only when nothing failed earlier, so the first error wins.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        fail(error, path);
    }
}

} // namespace controls
