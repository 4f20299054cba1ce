// Stores new, edited, re-dated and deleted entries through the store while the power goes at
// seeded random points, and checks the diary that the disk is left with.

#include "power_cut_budget.h"
#include "power_cut_vfs.h"
#include "store/bookmark.h"
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_test_support.h"
#include "stored_diary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>

using namespace store_test;

namespace {

enum class ChangeKind { New, Edit, Redate, Delete };

struct Change
{
    ChangeKind kind = ChangeKind::New;
    std::int64_t key = 0;
    StoredEntry after;
};

// Each text says which write made it, all along its length, so that a page of one write
// within another's text shows.
std::string bodyOfWrite(long write, std::size_t length)
{
    const std::string mark = "w" + std::to_string(write) + " ";
    std::string body = "{\\rtf1 ";
    while (body.size() + mark.size() < length)
        body += mark;
    return body + "}";
}

class ChangeMaker
{
public:
    explicit ChangeMaker(std::mt19937_64 &random)
        : m_random(random)
    { }

    Change next(const DiaryEntries &stored)
    {
        // Small diaries grow, large ones shrink, so that every kind keeps coming.
        const int roll = pick(0, 99);
        const int newShare = stored.size() < 5 ? 100 : stored.size() > 60 ? 15 : 35;
        if (roll < newShare)
            return { ChangeKind::New, 0, { date(), body() } };
        auto chosen = stored.begin();
        std::advance(chosen, pick(0, int(stored.size()) - 1));
        const std::int64_t key = chosen->first;
        const StoredEntry &before = chosen->second;
        if (roll < 65)
            return { ChangeKind::Edit, key, { before.date, body() } };
        if (roll < 80)
            return { ChangeKind::Redate, key, { date(), before.body } };
        return { ChangeKind::Delete, key, {} };
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    std::string date()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", pick(1, 12), pick(1, 28),
                      pick(1990, 2030));
        return text;
    }
    // From a few bytes to bodies that spill over several pages.
    std::string body() { return bodyOfWrite(++m_writes, std::size_t(pick(16, 9000))); }

    std::mt19937_64 &m_random;
    long m_writes = 0;
};

// Makes the change through the record set as the diary's windows do; gives the key stored.
std::int64_t makeChange(store::RecordSet &records, const Change &change)
{
    if (change.kind == ChangeKind::New) {
        records.AddNew();
        records.setEntryDate(change.after.date);
        records.setEntry(change.after.body);
        records.Update();
        return *store::keyForBookmark(records.LastModified());
    }
    records.SetBookmark(store::bookmarkForKey(change.key));
    switch (change.kind) {
    case ChangeKind::Edit:
        records.setEntry(change.after.body);
        records.Update();
        break;
    case ChangeKind::Redate:
        records.setEntryDate(change.after.date);
        records.Update();
        break;
    default:
        records.Delete();
        break;
    }
    return change.key;
}

DiaryEntries withChange(DiaryEntries entries, const Change &change)
{
    if (change.kind == ChangeKind::Delete)
        entries.erase(change.key);
    else
        entries[change.key] = change.after;
    return entries;
}

// A new entry's key is known only once its save returns: in a diary that holds the one in
// flight, it is the one key that no returned save gave.
std::int64_t keyOfUnacknowledged(const DiaryEntries &stored, const DiaryEntries &acknowledged)
{
    std::int64_t found = 0;
    for (const auto &[key, entry] : stored) {
        if (!acknowledged.count(key)) {
            if (found)
                return 0;
            found = key;
        }
    }
    return found;
}

// Checks what the disk holds against what every returned save stored, the change in flight
// either whole or not there; on success, acknowledged becomes what the diary holds.
std::string judge(const StoredDiary &diary, DiaryEntries &acknowledged,
                  const std::optional<Change> &inFlight)
{
    if (!diary.fault.empty())
        return diary.fault;
    const std::string without = firstDifference(diary.entries, acknowledged);
    if (without.empty() || !inFlight)
        return without;
    Change change = *inFlight;
    if (change.kind == ChangeKind::New)
        change.key = keyOfUnacknowledged(diary.entries, acknowledged);
    DiaryEntries after = withChange(acknowledged, change);
    if (!firstDifference(diary.entries, after).empty())
        return without;
    acknowledged = std::move(after);
    return {};
}

TEST(PowerCut, SavesAreWholeOrNotThereAndNoReturnedSaveIsLost)
{
    TempDir disk;
    TempDir check;
    const auto diary = disk.file("diary.mdb");
    store::createEmptyDiary(diary);

    const std::uint64_t seed = powerCutSeed();
    SCOPED_TRACE(seedNote(seed));
    std::mt19937_64 random(seed);
    ChangeMaker changes(random);
    DiaryEntries acknowledged;
    const std::size_t points = powerCutPoints(400);
    std::size_t whole = 0;
    std::size_t journalsLeft = 0;
    std::uint64_t diskCalls = 0;
    for (std::size_t point = 0; point < points; ++point) {
        std::optional<Change> inFlight;
        std::map<std::string, std::string> diskAfterCut;
        {
            PowerCutVfs vfs(disk.path(), random());
            // Up to a few saves' worth of calls, so that every step of a save is hit, and
            // the rolling back of a journal left by the cut before too.
            vfs.cutAfter(std::uniform_int_distribution<std::uint64_t>(0, 90)(random));
            try {
                store::Database database(diary);
                store::RecordSet records(database, store::DateOrder::MonthDayYear);
                for (int save = 0; save < 1000; ++save) {
                    inFlight = changes.next(acknowledged);
                    inFlight->key = makeChange(records, *inFlight);
                    acknowledged = withChange(std::move(acknowledged), *inFlight);
                    inFlight.reset();
                }
            } catch (const store::StoreError &error) {
                ASSERT_TRUE(vfs.isCut()) << "failed with the power on: " << error.what();
            }
            ASSERT_TRUE(vfs.isCut()) << "the power never went";
            diskCalls += vfs.diskCalls();
            diskAfterCut = vfs.diskAfterCut();
        }
        // The next point goes on from the disk as the cut left it, with any journal still
        // to roll back; the check reads a copy, so the rollback there changes nothing.
        journalsLeft += diskAfterCut.count("diary.mdb-journal");
        restore(disk.path(), diskAfterCut);
        restore(check.path(), diskAfterCut);
        const std::string fault =
            judge(StoredDiary::read(check.file("diary.mdb")), acknowledged, inFlight);
        ASSERT_EQ(fault, "") << "after power cut " << point << " of " << points;
        ++whole;
    }
    std::printf("power cuts during saves: %zu tried, %zu left a whole diary, %zu of them with a "
                "journal to roll back; %llu disk calls, %zu entries at the end\n",
                points, whole, journalsLeft, static_cast<unsigned long long>(diskCalls),
                acknowledged.size());
}

} // namespace
