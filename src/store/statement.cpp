/*
 * Wraps one SQLite prepared statement that belongs to a Connection. The constructor compiles the
 * SQL, the bind calls fill its parameters, and step or run execute it. int64At and textAt read the
 * current row. Each failing SQLite code goes to the connection's raise with a message, and the
 * header says errors throw. The statement owns its handle and finalizes it when destroyed; it can
 * be moved but not copied, and a move hands the handle over.
 */
#include "statement.h"

#include "connection.h"

#include <sqlite3.h>

#include <utility>

namespace store {

Statement::Statement(Connection &connection, std::string_view sql)
    : m_connection(&connection)
{
    // The view's size is passed, so the SQL needs no terminating zero. On failure SQLite leaves
    // the handle null, and the destructor's finalize then does nothing.
    const int code = sqlite3_prepare_v2(connection.handle(), sql.data(),
                                        static_cast<int>(sql.size()), &m_handle, nullptr);
    if (code != SQLITE_OK)
        connection.raise(code, "Cannot read the diary");
}

Statement::~Statement()
{
    sqlite3_finalize(m_handle);
}

// The moved-from statement keeps its connection but gets a null handle, so its own finalize is
// harmless.
Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection)
    , m_handle(std::exchange(other.m_handle, nullptr))
{ }

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The handle held so far is finalized before the other's is taken over, so neither is
        // leaked nor finalized twice.
        sqlite3_finalize(m_handle);
        m_connection = other.m_connection;
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void Statement::check(int code)
{
    if (code != SQLITE_OK)
        m_connection->raise(code, "Cannot use the diary");
}

void Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_handle, index, value));
}

void Statement::bind(int index, std::string_view text)
{
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not as ''.
    const char *data = text.data() ? text.data() : "";
    check(sqlite3_bind_text64(m_handle, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_handle, index));
}

bool Statement::step()
{
    const int code = sqlite3_step(m_handle);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Read before reset, so the code is that of the failed step. For example,
    // SQLITE_CONSTRAINT_CHECK is kept rather than plain SQLITE_CONSTRAINT, which kindForSqliteCode
    // needs to tell a refused empty date.
    const int extended = sqlite3_extended_errcode(m_connection->handle());
    // Clearing the bindings too: a value left bound by a failed run must not reach the next.
    reset();
    m_connection->raise(extended != SQLITE_OK ? extended : code, "Cannot use the diary");
}

void Statement::run()
{
    // Any rows are discarded until SQLITE_DONE. The reset then lets the statement be bound and run
    // again.
    while (step()) { }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_handle);
    sqlite3_clear_bindings(m_handle);
}

std::int64_t Statement::int64At(int column) const
{
    return sqlite3_column_int64(m_handle, column);
}

std::string_view Statement::textAt(int column) const
{
    // The pointer is SQLite's own and stays valid only until the next step, reset or finalize, so
    // callers must copy the view before then. A NULL column gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_handle, column));
    if (!text)
        return {};
    return { text, static_cast<std::size_t>(sqlite3_column_bytes(m_handle, column)) };
}

} // namespace store
