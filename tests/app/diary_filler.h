#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Fills diaries with many entries quickly and summarises what they hold, for the compaction
// tests and benchmark. Entry n has a date and a body that depend on n alone.
namespace testsupport {

struct DiarySummary
{
    std::int64_t entries = 0;
    std::uint64_t digest = 0; // over every entry's key, date and body, in key order

    bool operator==(const DiarySummary &) const = default;
};

// Adds count entries with bodies of about bodyBytes each to an existing diary, in one
// transaction.
void addEntries(const std::filesystem::path &diary, int count, std::size_t bodyBytes);

// Deletes every entry whose key is not a multiple of keep, leaving free pages behind.
void deleteAllButEvery(const std::filesystem::path &diary, int keep);

DiarySummary summarise(const std::filesystem::path &diary);

// What PRAGMA integrity_check reports: "ok" for a sound file.
std::string integrityCheck(const std::filesystem::path &diary);

} // namespace testsupport
