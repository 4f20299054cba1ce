/*
 * Runs the SQL of "Date Sort" and "Diary Meta". Five statements are prepared once and reused: each
 * call binds its parameters, steps and then resets or runs the statement. Loading rows and reading
 * or writing the sort scheme use short-lived statements. The rows come out in the order of
 * comesBefore, so RecordSet can binary-search them.
 */
#include "entry_table.h"

#include "connection.h"
#include "diary_schema.h"

namespace store {

EntryTable::EntryTable(Connection &connection)
    : m_connection(connection)
    , m_record(connection,
               R"(SELECT "Entry Date", "Entry", "Sort Key" FROM "Date Sort" WHERE id = ?1)")
    , m_entry(connection, R"(SELECT "Entry" FROM "Date Sort" WHERE id = ?1)")
    , m_insert(connection, R"(INSERT INTO "Date Sort" ("Entry Date", "Entry", "Sort Key")
                              VALUES (?1, ?2, ?3) RETURNING id)")
    , m_update(connection, R"(UPDATE "Date Sort" SET "Entry Date" = coalesce(?1, "Entry Date"),
                                                     "Sort Key" = ?2,
                                                     "Entry" = coalesce(?3, "Entry")
                              WHERE id = ?4 RETURNING id)")
    , m_remove(connection, R"(DELETE FROM "Date Sort" WHERE id = ?1)")
{ }

// ORDER BY "Sort Key", id follows the index's column order and comesBefore, so the vector comes
// out sorted for RecordSet's lower_bound searches.
std::vector<RecordRow> EntryTable::loadRows()
{
    Statement select(m_connection, R"(SELECT id, "Sort Key", "Entry Date" FROM "Date Sort"
                                      ORDER BY "Sort Key", id)");
    // Counting reads the same small index and spares the vector's regrowth, which for
    // 100,000 rows costs more than the count.
    Statement count(m_connection, R"(SELECT count(*) FROM "Date Sort")");
    count.step();
    std::vector<RecordRow> rows;
    // reserve is only a hint: if the count and the rows read later differ, the vector simply
    // grows.
    rows.reserve(std::size_t(count.int64At(0)));
    while (select.step())
        rows.push_back({ select.int64At(0), select.int64At(1), std::string(select.textAt(2)) });
    return rows;
}

// Gives nullopt when no row has the key; the texts are copied out before reset moves the statement
// off its row.
std::optional<StoredRecord> EntryTable::record(std::int64_t key)
{
    m_record.bind(1, key);
    std::optional<StoredRecord> found;
    if (m_record.step())
        found = StoredRecord { std::string(m_record.textAt(0)), std::string(m_record.textAt(1)),
                               m_record.int64At(2) };
    m_record.reset();
    return found;
}

std::optional<std::string> EntryTable::entry(std::int64_t key)
{
    m_entry.bind(1, key);
    std::optional<std::string> found;
    if (m_entry.step())
        found = std::string(m_entry.textAt(0));
    m_entry.reset();
    return found;
}

// Parameter numbers follow the column list: ?2 is the entry and ?3 the sort key. Because of
// AUTOINCREMENT, the returned id is never that of a deleted record.
std::int64_t EntryTable::insert(std::string_view date, std::int64_t sortKey, std::string_view entry)
{
    m_insert.bind(1, date);
    m_insert.bind(2, entry);
    m_insert.bind(3, sortKey);
    m_insert.step();
    const std::int64_t key = m_insert.int64At(0);
    m_insert.run();
    return key;
}

// The sort key is always written, so when the date is unchanged the caller must pass the stored
// key. For example, update(7, nullopt, k, "x") keeps record 7's date and sets its entry to "x" and
// its key to k.
bool EntryTable::update(std::int64_t key, std::optional<std::string_view> date,
                        std::int64_t sortKey, std::optional<std::string_view> entry)
{
    // NULL keeps a field as it is.
    if (date)
        m_update.bind(1, *date);
    else
        m_update.bindNull(1);
    if (entry)
        m_update.bind(3, *entry);
    else
        m_update.bindNull(3);
    m_update.bind(2, sortKey);
    m_update.bind(4, key);
    // RETURNING id yields a row only when a record matched, so step's result tells whether the key
    // existed.
    const bool found = m_update.step();
    m_update.run();
    return found;
}

// Deleting a key that no row has affects no rows and raises no error.
void EntryTable::remove(std::int64_t key)
{
    m_remove.bind(1, key);
    m_remove.run();
}

// Gives the empty string both when "Diary Meta" is missing and when it has no scheme row.
std::string EntryTable::storedSortScheme()
{
    // A diary made without the table has stored no scheme.
    Statement hasMeta(
        m_connection,
        R"(SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'Diary Meta')");
    if (!hasMeta.step())
        return {};
    Statement select(m_connection, R"(SELECT value FROM "Diary Meta" WHERE name = ?1)");
    select.bind(1, schema::SortSchemeName);
    return select.step() ? std::string(select.textAt(0)) : std::string();
}

// Rows whose id is gone change nothing; the scheme is written last, in the same transaction as the
// keys.
void EntryTable::rewriteSortKeys(const std::vector<RecordRow> &rows, const std::string &scheme)
{
    Statement rekey(m_connection, R"(UPDATE "Date Sort" SET "Sort Key" = ?1 WHERE id = ?2)");
    for (const RecordRow &row : rows) {
        rekey.bind(1, row.sortKey);
        rekey.bind(2, row.key);
        rekey.run();
    }
    storeSortScheme(scheme);
}

void EntryTable::storeSortScheme(const std::string &scheme)
{
    // Creates the table, with the schema's definition, in diaries that lack it before the scheme
    // is stored.
    m_connection.execute(R"(CREATE TABLE IF NOT EXISTS "Diary Meta"
                            (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID)");
    // Because name is the primary key, REPLACE overwrites the previous scheme, so one row per name
    // remains.
    Statement store(m_connection, R"(INSERT OR REPLACE INTO "Diary Meta" VALUES (?1, ?2))");
    store.bind(1, schema::SortSchemeName);
    store.bind(2, scheme);
    store.run();
}

} // namespace store
