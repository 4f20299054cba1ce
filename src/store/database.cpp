#include "database.h"

#include "diary_schema.h"
#include "statement.h"
#include "store_error.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace store {

namespace {

std::string quoted(const std::filesystem::path &path)
{
    return "\"" + path.string() + "\"";
}

// Checked before SQLite sees the path, so that a missing file gets its own clear error and a
// folder is not mistaken for one.
const std::filesystem::path &existingFile(const std::filesystem::path &path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw StoreError(StoreErrorKind::DatabaseNotFound,
                         "The diary " + quoted(path) + " does not exist");
    if (error)
        throw StoreError(StoreErrorKind::Io,
                         "Cannot open the diary " + quoted(path) + ": " + error.message());
    if (status.type() == std::filesystem::file_type::directory)
        throw StoreError(StoreErrorKind::NotADatabase,
                         quoted(path) + " is a folder, not a diary database");
    return path;
}

} // namespace

Database::Database(const std::filesystem::path &path, std::chrono::milliseconds busyTimeout)
    : m_lock(std::in_place, existingFile(path), DiaryLock::Mode::Shared, busyTimeout)
    , m_connection(path)
{
    prepare(busyTimeout);
}

Database::Database(const std::filesystem::path &path, const DiaryLock &heldExclusively,
                   std::chrono::milliseconds busyTimeout)
    : m_connection(existingFile(path))
{
    if (heldExclusively.mode() != DiaryLock::Mode::Exclusive)
        throw std::logic_error("A diary opened without a lock of its own must be held exclusively");
    prepare(busyTimeout);
}

void Database::prepare(std::chrono::milliseconds busyTimeout)
{
    setBusyTimeout(busyTimeout);
    checkRecordSource();
    // EXTRA is FULL plus a sync of the folder after the journal is deleted: without it a
    // commit in rollback-journal mode can be undone by a power loss right after it.
    m_connection.execute("PRAGMA synchronous = EXTRA");
}

void Database::setBusyTimeout(std::chrono::milliseconds timeout)
{
    m_connection.setBusyTimeout(timeout);
}

void Database::ensureWritable() const
{
    if (isReadOnly())
        throw StoreError(StoreErrorKind::ReadOnly,
                         "The diary " + quoted(path()) + " is read-only: nothing can be stored");
    // Every store writes its journal beside the diary first.
    const auto folder = std::filesystem::absolute(path()).parent_path();
    if (::access(folder.c_str(), W_OK) != 0)
        throw StoreError(StoreErrorKind::ReadOnly,
                         "The folder of the diary " + quoted(path())
                             + " cannot be written: nothing can be stored");
}

void Database::checkRecordSource()
{
    // Only reads here: a file that fails the check is left exactly as it was.
    std::string type;
    try {
        Statement find(m_connection, "SELECT type FROM sqlite_schema WHERE name = ?1");
        find.bind(1, schema::RecordSourceName);
        if (find.step())
            type = find.textAt(0);
    } catch (const StoreError &error) {
        if (error.kind() != StoreErrorKind::NotADatabase)
            throw;
        throw StoreError(StoreErrorKind::NotADatabase,
                         quoted(path()) + " is not a diary database, or it is damaged");
    }
    if (type != "table")
        throw StoreError(StoreErrorKind::RecordSourceMissing,
                         "The diary " + quoted(path()) + " holds no record source \"Date Sort\"");
    try {
        Statement fields(m_connection,
                         R"(SELECT id, "Entry Date", "Entry", "Sort Key" FROM "Date Sort")");
    } catch (const StoreError &) {
        throw StoreError(StoreErrorKind::RecordSourceMissing,
                         "The record source \"Date Sort\" of " + quoted(path())
                             + " lacks the fields of a diary");
    }
}

} // namespace store
