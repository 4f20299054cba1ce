#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace store {

class Connection;

// One prepared statement. Values are always bound, never spliced into the SQL text.
class Statement
{
public:
    Statement(Connection &connection, std::string_view sql);
    ~Statement();

    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    void bindNull(int index);

    // Steps once: true while a row is there. Errors throw and leave the statement reset, its
    // bindings cleared.
    bool step();
    // Steps to the end, for statements that give no rows.
    void run();
    // Makes the statement ready to run again; bindings are cleared too.
    void reset();

    std::int64_t int64At(int column) const;
    std::string_view textAt(int column) const;

private:
    void check(int code);

    Connection *m_connection;
    sqlite3_stmt *m_handle = nullptr;
};

} // namespace store
