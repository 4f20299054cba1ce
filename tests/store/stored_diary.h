#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace store_test {

struct StoredEntry
{
    std::string date;
    std::string body;
    bool operator==(const StoredEntry &) const = default;
};

// Key -> entry.
using DiaryEntries = std::map<std::int64_t, StoredEntry>;

// What a diary holds when the program opens it after a power cut: opened through the store
// with SQLite's ordinary file layer, so that a journal left behind is rolled back first.
struct StoredDiary
{
    // Empty when the diary opened and passed the integrity check; otherwise what failed.
    std::string fault;
    DiaryEntries entries;
    // Pages on the free list; a compacted diary has none.
    std::int64_t freePages = 0;

    static StoredDiary read(const std::filesystem::path &diary);
};

// The first difference between what a diary holds and what it must hold; empty when none.
std::string firstDifference(const DiaryEntries &stored, const DiaryEntries &expected);

} // namespace store_test
