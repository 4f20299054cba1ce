#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace store {

// What the record set keeps in memory of a record, and what the list of dates shows:
// never the body.
struct RecordRow
{
    std::int64_t key = 0;
    std::int64_t sortKey = 0;
    std::string date;
};

// Chronological order; records of the same date in the order they were written (keys grow).
inline bool comesBefore(const RecordRow &a, const RecordRow &b)
{
    return std::tie(a.sortKey, a.key) < std::tie(b.sortKey, b.key);
}

} // namespace store
