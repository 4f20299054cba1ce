#include "connection.h"

#include "store_error.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace store {

namespace {

// SQLite is built here with URI file names on: a user's path that begins with "file:" would
// otherwise be read as a URI whose options (mode=rwc, ...) the path could choose.
std::string plainFileName(const std::filesystem::path &path)
{
    const std::string name = path.string();
    if (path.is_absolute())
        return name;
    return "./" + name;
}

} // namespace

Connection::Connection(const std::filesystem::path &path)
    : m_path(path)
{
    // One connection is only ever used by one thread: no mutex on every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int code = sqlite3_open_v2(plainFileName(path).c_str(), &m_handle, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string detail = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(code);
        close();
        throw StoreError(kindForSqliteCode(code),
                         "Cannot open the diary \"" + path.string() + "\" (" + detail + ")");
    }
}

Connection::~Connection()
{
    close();
}

Connection::Connection(Connection &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_handle(std::exchange(other.m_handle, nullptr))
{ }

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void Connection::close() noexcept
{
    // close_v2 defers the close until the last statement is finalized, so a record set that
    // outlives its database by mistake cannot use a freed handle.
    if (m_handle)
        sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

void Connection::execute(const char *sql)
{
    const int code = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        raise(code, "Cannot use the diary");
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout)
{
    sqlite3_busy_timeout(m_handle, static_cast<int>(timeout.count()));
}

bool Connection::isReadOnly() const
{
    return sqlite3_db_readonly(m_handle, "main") == 1;
}

void Connection::raise(int code, std::string_view action) const
{
    std::string message(action);
    message += " \"" + m_path.string() + "\" (";
    message += m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(code);
    message += ")";
    throw StoreError(kindForSqliteCode(code), message);
}

} // namespace store
