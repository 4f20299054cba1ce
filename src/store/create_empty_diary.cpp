/*
 * Creates a new diary file exclusively, then opens it through Connection, which never creates a
 * file itself, and writes the schema inside one transaction. On any failure after the file exists,
 * the file is removed and the error rethrown.
 */
#include "create_empty_diary.h"

#include "connection.h"
#include "diary_schema.h"
#include "file_sync.h"
#include "store_error.h"
#include "transaction.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

void createEmptyDiary(const std::filesystem::path &path)
{
    // O_EXCL makes the check for an existing file and the creation one step.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        const std::string message =
            "Cannot create the diary \"" + path.string() + "\": " + std::strerror(error);
        // An existing file is reported as CompactTargetExists, the same kind that compaction uses
        // for an occupied target.
        if (error == EEXIST)
            throw StoreError(StoreErrorKind::CompactTargetExists, message);
        throw StoreError(fileErrorKind(error), message);
    }
    ::close(fd);
    try {
        Connection connection(path);
        // Rollback-journal mode with EXTRA sync, so that the commit of the schema is durable once
        // commit returns.
        connection.execute("PRAGMA journal_mode = DELETE");
        connection.execute("PRAGMA synchronous = EXTRA");
        Transaction transaction(connection);
        connection.execute(schema::CreateSql);
        transaction.commit();
    } catch (...) {
        // Runs for a failure in opening the connection too; the file was made by this call, so
        // removing it discards nothing that was there before.
        std::filesystem::remove(path);
        throw;
    }
}

} // namespace store
