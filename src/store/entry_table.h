#pragma once

#include "record_row.h"
#include "statement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Connection;

struct StoredRecord
{
    std::string date;
    std::string entry;
    std::int64_t sortKey = 0;
};

// The SQL of the record source "Date Sort", with its statements prepared once. Writes take
// part in the caller's transaction.
class EntryTable
{
public:
    explicit EntryTable(Connection &connection);

    // Every record's key, sort key and date in chronological order, read from the covering
    // index alone.
    std::vector<RecordRow> loadRows();
    std::optional<StoredRecord> record(std::int64_t key);
    std::optional<std::string> entry(std::int64_t key);

    // Returns the new record's key.
    std::int64_t insert(std::string_view date, std::int64_t sortKey, std::string_view entry);
    // Changes the fields given; false when no record has the key.
    bool update(std::int64_t key, std::optional<std::string_view> date, std::int64_t sortKey,
                std::optional<std::string_view> entry);
    void remove(std::int64_t key);

    // The rules that made the stored sort keys; empty when the diary does not say.
    std::string storedSortScheme();
    // Stores the sort keys that rows hold, and the scheme under which the diary's keys were
    // last checked.
    void rewriteSortKeys(const std::vector<RecordRow> &rows, const std::string &scheme);
    // Records that the stored keys were made under scheme.
    void storeSortScheme(const std::string &scheme);

private:
    Connection &m_connection;
    Statement m_record;
    Statement m_entry;
    Statement m_insert;
    Statement m_update;
    Statement m_remove;
};

} // namespace store
