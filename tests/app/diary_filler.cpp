/*
 * Works on diary files through the SQLite C API directly, to bulk-fill them with generated
 * entries, thin them out, digest what remains and run SQLite's integrity check. Each public
 * function opens its own connection through Handle and releases it on return. Any SQLite failure
 * becomes a std::runtime_error that carries SQLite's message.
 */
#include "diary_filler.h"

#include "store/date_order.h"
#include "store/date_sort_key.h"

#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace testsupport {

namespace {

// Owns one read-write connection and closes it in the destructor; copying is deleted so the
// connection is closed only once.
class Handle
{
public:
    explicit Handle(const std::filesystem::path &path)
    {
        // No create flag is passed, so opening a missing file fails: every helper needs an
        // existing diary.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open");
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    void execute(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        return statement;
    }
    [[noreturn]] void fail(const std::string &what) const
    {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};

// Builds a month-day-year date from n: n = 13 gives "02-14-1990" and n = 336 gives "01-01-1991".
// Month and day cycle every 12 and 28, so n and n + 84 share a date within a year.
std::string dateFor(int n)
{
    const int month = n % 12 + 1;
    const int day = n % 28 + 1;
    const int year = 1990 + n / 336;
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

// Is exactly bytes long when the prefix is shorter than that: letters fill up to bytes - 1 and the
// brace ends it. The seed depends on n alone, so the same n gives the same text.
std::string bodyFor(int n, std::size_t bytes)
{
    std::string body = "{\\rtf1\\ansi Entry " + std::to_string(n) + ": ";
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(n);
    while (body.size() + 1 < bytes) {
        state = state * 1664525u + 1013904223u;
        body.push_back(static_cast<char>('a' + (state >> 24) % 26));
    }
    body.push_back('}');
    return body;
}

// Xors in each byte and then multiplies, so both the content and the order of bytes change the
// result.
void mix(std::uint64_t &hash, const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

} // namespace

void addEntries(const std::filesystem::path &diary, int count, std::size_t bodyBytes)
{
    Handle db(diary);
    // Durability is off, and all inserts share one transaction and one statement that is reset per
    // row, so filling is fast.
    db.execute("PRAGMA synchronous = OFF");
    db.execute("BEGIN");
    sqlite3_stmt *insert = db.prepare(
        R"(INSERT INTO "Date Sort" ("Entry Date", "Entry", "Sort Key") VALUES (?1, ?2, ?3))");
    for (int n = 0; n < count; ++n) {
        const std::string date = dateFor(n);
        const std::string body = bodyFor(n, bodyBytes);
        sqlite3_bind_text(insert, 1, date.c_str(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, body.c_str(), int(body.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, store::dateSortKey(date, store::DateOrder::MonthDayYear));
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            db.fail("insert");
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    db.execute("COMMIT");
}

void deleteAllButEvery(const std::filesystem::path &diary, int keep)
{
    Handle db(diary);
    const std::string sql =
        R"(DELETE FROM "Date Sort" WHERE id % )" + std::to_string(keep) + " <> 0";
    db.execute(sql.c_str());
}

DiarySummary summarise(const std::filesystem::path &diary)
{
    Handle db(diary);
    sqlite3_stmt *select =
        db.prepare(R"(SELECT id, "Entry Date", "Entry" FROM "Date Sort" ORDER BY id)");
    DiarySummary summary;
    // Rows are read in id order, so two files holding the same rows give the same digest.
    summary.digest = 14695981039346656037ull;
    int step;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        const sqlite3_int64 key = sqlite3_column_int64(select, 0);
        mix(summary.digest, &key, sizeof key);
        // Each text is hashed with its terminating zero, so moving characters between date and
        // body changes the digest: "ab" + "c" differs from "a" + "bc".
        for (int column : { 1, 2 })
            mix(summary.digest, sqlite3_column_text(select, column),
                std::size_t(sqlite3_column_bytes(select, column)) + 1);
        ++summary.entries;
    }
    sqlite3_finalize(select);
    // The loop ending on anything but done is a read error, not an empty table.
    if (step != SQLITE_DONE)
        db.fail("select");
    return summary;
}

std::string integrityCheck(const std::filesystem::path &diary)
{
    Handle db(diary);
    sqlite3_stmt *check = db.prepare("PRAGMA integrity_check");
    std::string result;
    while (sqlite3_step(check) == SQLITE_ROW)
        result += reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    return result;
}

} // namespace testsupport
