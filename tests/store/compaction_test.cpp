/*
 * Checks compactDatabase, which writes a compacted copy of a diary to a new path, and
 * compactInPlace, which replaces the diary with such a copy. makeWornDiary builds a diary in which
 * most entries were deleted again, so a compacted file is smaller. entriesOf turns a diary into
 * date|body strings in record set order, so two diaries can be compared. The cases check that
 * entries, the file's name, its mode and symlinks survive. They also check which scratch files
 * named after the diary with a .compact- suffix are kept and which are removed. Every failure must
 * throw a StoreError of the expected kind and leave the folder as it was.
 */
#include "store/compaction.h"
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/date_sort_key.h"
#include "store/entry_table.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store/transaction.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace store;
using namespace store_test;

namespace {

constexpr auto MDY = DateOrder::MonthDayYear;

// A diary with 120 entries written and 90 of them deleted again, so there is room to win.
void makeWornDiary(const std::filesystem::path &path)
{
    // Dates cycle through the 10th to the 27th of January, and every body carries 3000 filler
    // bytes. The space freed by the deletions is therefore large enough for the compacted file to
    // be measurably smaller.
    store_test::makeWornDiary(
        path, 120, 4, [](int n) { return "01-" + std::to_string(10 + n % 18) + "-2024"; },
        [](int n) { return "entry " + std::to_string(n) + std::string(3000, 'x'); });
}

// The rows give each entry's key and date; the body is read through the record set after jumping
// to that row by its bookmark.
std::vector<std::string> entriesOf(const std::filesystem::path &path)
{
    Database database(path);
    RecordSet records(database, MDY);
    std::vector<std::string> entries;
    for (const RecordRow &row : records.rows()) {
        records.SetBookmark(bookmarkForKey(row.key));
        entries.push_back(row.date + "|" + records.entry());
    }
    return entries;
}

// The source must stay byte for byte as it was, and the copy must hold the same entries in the
// same order and be smaller. The folder must end up holding exactly the source and the copy.
TEST(Compaction, CopyHoldsEveryEntryAndLeavesTheSource)
{
    TempDir dir;
    const auto source = dir.file("diary.mdb");
    const auto copy = dir.file("compact.mdb");
    makeWornDiary(source);
    const std::string sourceBytes = readBytes(source);
    const auto entries = entriesOf(source);
    ASSERT_EQ(entries.size(), 30u);

    compactDatabase(source, copy);
    EXPECT_EQ(readBytes(source), sourceBytes);
    EXPECT_EQ(entriesOf(copy), entries);
    EXPECT_LT(std::filesystem::file_size(copy), sourceBytes.size());
    EXPECT_EQ(snapshot(dir.path()).size(), 2u) << "a scratch or journal file was left";
}

struct ExistingTarget
{
    const char *name;
    std::function<void(const std::filesystem::path &)> make;
};

class CompactTargetTest : public testing::TestWithParam<ExistingTarget>
{
};

// Whatever already sits at the target path, compactDatabase must throw CompactTargetExists and
// leave the folder snapshot unchanged, so nothing is overwritten and no partial copy is left.
TEST_P(CompactTargetTest, RefusesADestinationThatExists)
{
    TempDir dir;
    const auto source = dir.file("diary.mdb");
    makeWornDiary(source);
    GetParam().make(dir.file("target"));
    const FolderSnapshot before = snapshot(dir.path());
    EXPECT_EQ(kindThrownBy([&] { compactDatabase(source, dir.file("target")); }),
              StoreErrorKind::CompactTargetExists);
    EXPECT_EQ(snapshot(dir.path()), before);
}

// std::filesystem::exists follows symlinks and reports false for a dangling link, so that row
// catches a check that only looks at what the link points to.
INSTANTIATE_TEST_SUITE_P(
    Store, CompactTargetTest,
    testing::Values(ExistingTarget { "empty_file", [](const auto &p) { writeBytes(p, ""); } },
                    ExistingTarget { "text_file", [](const auto &p) { writeBytes(p, "keep"); } },
                    ExistingTarget { "diary", [](const auto &p) { createEmptyDiary(p); } },
                    ExistingTarget {
                        "dangling_link",
                        [](const auto &p) { std::filesystem::create_symlink("nowhere", p); } }),
    [](const auto &info) { return std::string(info.param.name); });

// Neither a missing source nor a file that is not a diary may cause the output file to be created.
TEST(Compaction, BadSourceLeavesNoDestination)
{
    TempDir dir;
    writeBytes(dir.file("text.mdb"), "not a diary at all");
    const FolderSnapshot before = snapshot(dir.path());
    EXPECT_EQ(kindThrownBy([&] { compactDatabase(dir.file("none.mdb"), dir.file("out")); }),
              StoreErrorKind::DatabaseNotFound);
    EXPECT_EQ(kindThrownBy([&] { compactDatabase(dir.file("text.mdb"), dir.file("out")); }),
              StoreErrorKind::NotADatabase);
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The 0640 mode must carry over to the replacing file, and only the diary may remain. A new entry
// stored afterwards raises RecordCount by one, which shows the compacted diary still takes writes.
TEST(Compaction, InPlaceKeepsEntriesNameAndMode)
{
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    makeWornDiary(diary);
    std::filesystem::permissions(diary, std::filesystem::perms(0640));
    const auto entries = entriesOf(diary);
    const auto sizeBefore = std::filesystem::file_size(diary);

    compactInPlace(diary);
    EXPECT_EQ(entriesOf(diary), entries);
    EXPECT_LT(std::filesystem::file_size(diary), sizeBefore);
    EXPECT_EQ(std::filesystem::status(diary).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(snapshot(dir.path()).size(), 1u) << "a scratch or journal file was left";
    // The diary stays usable for storing.
    Database database(diary);
    RecordSet records(database, MDY);
    records.AddNew();
    records.setEntryDate("02-01-2024");
    records.Update();
    EXPECT_EQ(records.RecordCount(), entries.size() + 1);
}

// Compacting through a symlink replaces the file it points to: the link stays a link, the real
// file shrinks, and the real folder is left with just the diary.
TEST(Compaction, InPlaceThroughALinkReplacesTheFileItNames)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    const auto diary = dir.file("real") / "diary.mdb";
    makeWornDiary(diary);
    const auto link = dir.file("link.mdb");
    std::filesystem::create_symlink(diary, link);
    const auto entries = entriesOf(link);
    const auto sizeBefore = std::filesystem::file_size(diary);

    compactInPlace(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_LT(std::filesystem::file_size(diary), sizeBefore);
    EXPECT_EQ(entriesOf(link), entries);
    EXPECT_EQ(snapshot(dir.file("real")).size(), 1u);
}

// The leftovers were just written, so they are fresh. Two compactions in a row must run despite
// them and leave all three untouched, which makes four files with the diary.
TEST(Compaction, LeftoverScratchFilesDoNotBlock)
{
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    makeWornDiary(diary);
    // What an interrupted compaction leaves: scratch files under names of the same pattern.
    for (const char *leftover :
         { "diary.mdb.compact-000000", "diary.mdb.compact-abcdef", "diary.mdb.compact-XXXXXX" })
        writeBytes(dir.file(leftover), "half a copy");
    const auto entries = entriesOf(diary);
    compactInPlace(diary);
    compactInPlace(diary);
    EXPECT_EQ(entriesOf(diary), entries);
    EXPECT_EQ(snapshot(dir.path()).size(), 4u);
    EXPECT_EQ(readBytes(dir.file("diary.mdb.compact-abcdef")), "half a copy");
}

// A killed compaction's scratch file goes once it is stale; one that a running compaction
// holds, a fresh one, and files that only look alike stay.
TEST(Compaction, StaleScratchFilesAreRemoved)
{
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    makeWornDiary(diary);
    // Backdating by an hour makes these four files old enough to count as stale. The file written
    // after the loop keeps the current time.
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char *name : { "diary.mdb.compact-stale1", "diary.mdb.compact-held01",
                              "diary.mdb.compact-notes.txt", "other.mdb.compact-stale2" }) {
        writeBytes(dir.file(name), "half a copy");
        std::filesystem::last_write_time(dir.file(name), hourAgo);
    }
    writeBytes(dir.file("diary.mdb.compact-fresh1"), "just begun");
    // An exclusive flock on held01 stands for a compaction still running, so that file must
    // survive even though it is old.
    const int held = ::open(dir.file("diary.mdb.compact-held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    compactInPlace(diary);
    ::close(held);

    EXPECT_FALSE(std::filesystem::exists(dir.file("diary.mdb.compact-stale1")));
    for (const char *kept : { "diary.mdb.compact-held01", "diary.mdb.compact-notes.txt",
                              "other.mdb.compact-stale2", "diary.mdb.compact-fresh1" })
        EXPECT_TRUE(std::filesystem::exists(dir.file(kept))) << kept;
    // Five files remain: the diary and the four kept files. Only stale1 has gone.
    EXPECT_EQ(snapshot(dir.path()).size(), 5u);
}

struct InPlaceFailure
{
    const char *name;
    std::function<void(const std::filesystem::path &)> make; // makes the diary's path
    bool lockFolder; // the folder cannot be written
    StoreErrorKind kind;
};

class InPlaceFailureTest : public testing::TestWithParam<InPlaceFailure>
{
};

// The lambda's return value tells the outcomes apart: 0 for a StoreError of the expected kind, 1
// for another kind, 2 for no error at all.
TEST_P(InPlaceFailureTest, LeavesTheDiaryAsItWasAndNoScratch)
{
    const InPlaceFailure &c = GetParam();
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    c.make(diary);
    const FolderSnapshot before = snapshot(dir.path());
    // 0555 takes write access to the folder away, so no scratch file can be created next to the
    // diary.
    if (c.lockFolder)
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    else
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));

    const int result = runUnprivileged([&] {
        try {
            compactInPlace(diary);
        } catch (const StoreError &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return error.kind() == c.kind ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(result, 0);
    // 0700 gives the owner write access back before the folder is compared with the snapshot taken
    // before the attempt.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0700));
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Store, InPlaceFailureTest,
    testing::Values(
        InPlaceFailure { "missing", [](const auto &) {}, false, StoreErrorKind::DatabaseNotFound },
        InPlaceFailure { "not_a_diary",
                         [](const auto &p) { writeBytes(p, std::string(5000, 'z')); }, false,
                         StoreErrorKind::NotADatabase },
        InPlaceFailure { "no_record_source",
                         [](const auto &p) { makeSqliteFile(p, "CREATE TABLE t (x);"); }, false,
                         StoreErrorKind::RecordSourceMissing },
        InPlaceFailure { "read_only_folder",
                         [](const auto &p) {
                             // The diary itself is made writable, so a ReadOnly error can only
                             // come from the folder's 0555 mode.
                             makeWornDiary(p);
                             std::filesystem::permissions(p, std::filesystem::perms(0666));
                         },
                         true, StoreErrorKind::ReadOnly }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
