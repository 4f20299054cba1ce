/*
 * Tests the record set over a new, empty diary file in a temporary folder, which each test opens
 * month-first and can reopen under either date order. Most tests reopen the Database and RecordSet
 * after their work, so that what the rows held in memory must also be what a new read of the file
 * gives. The parameterised cases check the listing order under each date order and across a change
 * of order. The other tests check the errors from Update, CancelUpdate, Delete, moves and
 * SetBookmark, bookmarks after deletions, the edit mode after a refused store, and a seeded random
 * run checked against a second connection.
 */
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace store;
using namespace store_test;

namespace {

// Short names for the two orders keep the case tables below readable.
constexpr auto MDY = DateOrder::MonthDayYear;
constexpr auto DMY = DateOrder::DayMonthYear;

// Keeps the order rows() holds, which is the order every expected list is written in.
std::vector<std::string> datesOf(const RecordSet &records)
{
    std::vector<std::string> dates;
    for (const RecordRow &row : records.rows())
        dates.push_back(row.date);
    return dates;
}

// A new diary in a temporary folder, with a record set over it.
class DiaryFixture : public testing::Test
{
protected:
    // Every test starts empty and month-first; a test that needs the other order calls reopen
    // itself, which replaces this pair.
    void SetUp() override
    {
        createEmptyDiary(path());
        reopen(MDY);
    }

    // One fixed name, so reopen and the second Database in the random test open the same file.
    std::filesystem::path path() const { return m_dir.file("diary.mdb"); }

    // The record set goes first because it is built over *m_database; assigning the new database
    // before that would destroy the old one while the record set still refers to it.
    RecordSet &reopen(DateOrder order)
    {
        m_records.reset();
        m_database = std::make_unique<Database>(path());
        m_records = std::make_unique<RecordSet>(*m_database, order);
        return *m_records;
    }

    // Stores one new record with AddNew, the two setters and Update, and returns LastModified,
    // which the tests use as that record's bookmark.
    BookmarkBytes add(const std::string &date, const std::string &body)
    {
        records().AddNew();
        records().setEntryDate(date);
        records().setEntry(body);
        records().Update();
        return records().LastModified();
    }

    RecordSet &records() { return *m_records; }

    // Declared first so that it is destroyed last, after the record set and database have let go
    // of the file in it.
    TempDir m_dir;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<RecordSet> m_records;
};

// written is the order of addition and listed the order the record set must show; name becomes the
// test's suffix.
struct OrderCase
{
    const char *name;
    DateOrder order;
    std::vector<std::string> written;
    std::vector<std::string> listed;
};

class OrderTest : public DiaryFixture, public testing::WithParamInterface<OrderCase>
{
};

// Three views must agree: rows() just after the additions, rows() after reopening, and a
// MoveFirst/MoveNext walk.
TEST_P(OrderTest, ListsChronologicallyNowAndAfterReopening)
{
    const OrderCase &c = GetParam();
    reopen(c.order);
    for (std::size_t i = 0; i < c.written.size(); ++i)
        add(c.written[i], "body " + std::to_string(i));
    EXPECT_EQ(datesOf(records()), c.listed);
    reopen(c.order);
    EXPECT_EQ(datesOf(records()), c.listed);
    // Walking the record set gives the same order as the list.
    std::vector<std::string> walked;
    for (records().MoveFirst(); !records().isEOF(); records().MoveNext())
        walked.push_back(records().entryDate());
    EXPECT_EQ(walked, c.listed);
}

// Equal days keep the order they were added in: 12/25/2023 was added before 12/25/23 and is listed
// first. Texts that are no date, such as Tuesday and later, come last in the order they were
// added. Read day-first, 2/4/2024 and 2024-04-02 are both the second of April, while 3/4/2024 is
// the third.
INSTANTIATE_TEST_SUITE_P(
    Store, OrderTest,
    testing::Values(OrderCase { "month_first",
                                MDY,
                                { "Tuesday", "12/25/2023", "01-02-2024", "3/4/2024", "2023-06-01",
                                  "1/15/2024", "later", "12/25/23", "10/1/1999" },
                                { "10/1/1999", "2023-06-01", "12/25/2023", "12/25/23", "01-02-2024",
                                  "1/15/2024", "3/4/2024", "Tuesday", "later" } },
                    OrderCase {
                        "day_first",
                        DMY,
                        { "3/4/2024", "25/12/2023", "04-02-2024", "2/4/2024", "2024-04-02" },
                        { "25/12/2023", "04-02-2024", "2/4/2024", "2024-04-02", "3/4/2024" } }),
    [](const auto &info) { return std::string(info.param.name); });

// Update is refused when nothing is pending: at the start, after a completed add, and after
// CancelUpdate; CancelUpdate with nothing pending is refused too.
TEST_F(DiaryFixture, UpdateWithNothingPendingFails3020)
{
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::NothingPending);
    add("01-02-2024", "one");
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::NothingPending);
    records().setEntry("changed");
    records().CancelUpdate();
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::NothingPending);
    EXPECT_EQ(kindThrownBy([&] { records().CancelUpdate(); }), StoreErrorKind::NothingPending);
    // A move drops what was pending.
    records().AddNew();
    records().setEntryDate("01-03-2024");
    records().MoveFirst();
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::NothingPending);
    // The dropped AddNew stored nothing, so only the first record is counted.
    EXPECT_EQ(records().RecordCount(), 1u);
}

TEST_F(DiaryFixture, SaveThenBookmarkLastModifiedShowsTheNewRecord)
{
    add("01-02-2024", "first");
    records().AddNew();
    records().setEntryDate("01-01-2024");
    records().setEntry("{\\rtf1 new}");
    records().Update();
    // The record that was current before AddNew is current again, as the engine had it.
    EXPECT_EQ(records().entry(), "first");
    // LastModified is the bookmark of the record just stored; moving there makes Bookmark() equal
    // to it.
    records().SetBookmark(records().LastModified());
    EXPECT_EQ(records().entryDate(), "01-01-2024");
    EXPECT_EQ(records().entry(), "{\\rtf1 new}");
    EXPECT_EQ(records().Bookmark(), records().LastModified());
}

TEST_F(DiaryFixture, BookmarksSurviveOtherRecordsDeletion)
{
    std::vector<BookmarkBytes> marks;
    for (int day = 1; day <= 5; ++day)
        marks.push_back(add("01-0" + std::to_string(day) + "-2024", "day " + std::to_string(day)));
    // Deletes days 1, 3 and 5 by their bookmarks, including the last key added.
    for (const int gone : { 0, 2, 4 }) {
        records().SetBookmark(marks[gone]);
        records().Delete();
    }
    // The highest key is gone too: a new record must not take it over.
    const BookmarkBytes added = add("01-09-2024", "added later");
    EXPECT_NE(added, marks[4]);

    // The second pass runs after the reopen at the end of the first, so the bookmarks must hold
    // across connections as well.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same record set" : "reopened");
        records().SetBookmark(marks[3]);
        EXPECT_EQ(records().entry(), "day 4");
        records().SetBookmark(marks[1]);
        EXPECT_EQ(records().entryDate(), "01-02-2024");
        EXPECT_EQ(records().entry(), "day 2");
        for (const int gone : { 0, 2, 4 }) {
            EXPECT_FALSE(records().holdsBookmark(marks[gone]));
            EXPECT_EQ(kindThrownBy([&] { records().SetBookmark(marks[gone]); }),
                      StoreErrorKind::InvalidBookmark);
        }
        EXPECT_TRUE(records().holdsBookmark(marks[3]));
        EXPECT_TRUE(records().holdsBookmark(added));
        EXPECT_EQ(records().entry(), "day 2"); // a refused bookmark moves nothing
        records().SetBookmark(added);
        EXPECT_EQ(records().entry(), "added later");
        reopen(MDY);
    }
    // Bookmarks of several lengths and contents that no stored record has must all be refused
    // without moving the current record.
    for (const BookmarkBytes &bad : { BookmarkBytes(), BookmarkBytes("abc"),
                                      BookmarkBytes(8, '\xff'), BookmarkBytes(9, '\x01') }) {
        EXPECT_FALSE(records().holdsBookmark(bad));
        EXPECT_EQ(kindThrownBy([&] { records().SetBookmark(bad); }),
                  StoreErrorKind::InvalidBookmark);
    }
}

TEST_F(DiaryFixture, EmptyDateIsRefusedAndTheRecordStaysPending)
{
    add("01-02-2024", "stored");
    records().AddNew();
    records().setEntry("new body");
    // A new record without a date is refused, and it stays in Add mode with its body, so a retry
    // can supply the date.
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::EmptyDateRefused);
    EXPECT_EQ(records().editMode(), EditMode::Add);
    EXPECT_EQ(records().entry(), "new body");
    records().setEntryDate("01-05-2024"); // what the Save button's retry does
    records().Update();
    EXPECT_EQ(records().RecordCount(), 2u);

    // The first record is 01-02-2024; blanking its date is refused in Edit mode.
    records().MoveFirst();
    records().setEntryDate("");
    EXPECT_EQ(kindThrownBy([&] { records().Update(); }), StoreErrorKind::EmptyDateRefused);
    EXPECT_EQ(records().editMode(), EditMode::Edit);
    // The refused date must not linger into the next store, which changes only the body.
    records().CancelUpdate();
    records().setEntry("only the body");
    records().Update();
    reopen(MDY);
    // The date still stands, and reopening makes the first record current, whose body was the only
    // change.
    EXPECT_EQ(datesOf(records()), (std::vector<std::string> { "01-02-2024", "01-05-2024" }));
    EXPECT_EQ(records().entry(), "only the body");
}

TEST_F(DiaryFixture, DeleteThenMoveNextShowsTheFollowingRecord)
{
    // On an empty diary there is no current record to delete or move to.
    EXPECT_EQ(kindThrownBy([&] { records().Delete(); }), StoreErrorKind::NoCurrentRecord);
    EXPECT_EQ(kindThrownBy([&] { records().MoveFirst(); }), StoreErrorKind::NoCurrentRecord);
    add("01-01-2024", "a");
    add("01-02-2024", "b");
    add("01-03-2024", "c");
    records().MoveFirst();
    records().MoveNext();
    EXPECT_EQ(records().AbsolutePosition(), 1);
    records().Delete();
    // After the middle record is deleted there is no current record, and the position reads -1.
    EXPECT_EQ(records().AbsolutePosition(), -1);
    EXPECT_EQ(kindThrownBy([&] { records().entry(); }), StoreErrorKind::NoCurrentRecord);
    records().MoveNext();
    // MoveNext from the deleted b reaches c, which is now at position 1.
    EXPECT_EQ(records().entry(), "c");
    EXPECT_EQ(records().AbsolutePosition(), 1);
    records().Delete();
    records().MoveNext();
    EXPECT_TRUE(records().isEOF());
    EXPECT_EQ(records().AbsolutePosition(), -1);
    EXPECT_EQ(kindThrownBy([&] { records().Delete(); }), StoreErrorKind::NoCurrentRecord);
    EXPECT_EQ(kindThrownBy([&] { records().MoveNext(); }), StoreErrorKind::NoCurrentRecord);
    records().MovePrevious();
    EXPECT_EQ(records().entry(), "a");
    // The first MovePrevious from a goes before the first record, and the second one is refused.
    EXPECT_EQ(kindThrownBy([&] {
                  records().MovePrevious();
                  records().MovePrevious();
              }),
              StoreErrorKind::NoCurrentRecord);
    EXPECT_TRUE(records().isBOF());

    // Delete during AddNew drops the new record and deletes nothing that was stored.
    records().MoveFirst();
    records().AddNew();
    records().setEntryDate("01-09-2024");
    records().Delete();
    EXPECT_EQ(records().editMode(), EditMode::None);
    reopen(MDY);
    EXPECT_EQ(datesOf(records()), (std::vector<std::string> { "01-01-2024" }));
    // Deleting the only record and moving on leaves the set at both BOF and EOF.
    records().Delete();
    records().MoveNext();
    EXPECT_TRUE(records().isBOF() && records().isEOF());
}

TEST_F(DiaryFixture, EditKeepsTheRecordCurrentAtItsNewPlace)
{
    add("01-01-2024", "a");
    add("01-02-2024", "b");
    add("01-03-2024", "c");
    records().MoveFirst();
    // Setting the date does not move the record; it still shows a until Update.
    records().setEntryDate("01-05-2024");
    EXPECT_EQ(records().entry(), "a");
    records().Update();
    EXPECT_EQ(records().entry(), "a");
    EXPECT_EQ(records().entryDate(), "01-05-2024");
    // After Update the record is last under 01-05-2024, so the record before it is c.
    records().MovePrevious();
    EXPECT_EQ(records().entry(), "c");
    records().setEntry("c changed");
    records().Update();
    reopen(MDY);
    EXPECT_EQ(datesOf(records()),
              (std::vector<std::string> { "01-02-2024", "01-03-2024", "01-05-2024" }));
    records().MoveNext();
    EXPECT_EQ(records().entry(), "c changed");
}

TEST_F(DiaryFixture, RowsInMemoryMatchAFreshReadAfterRandomWork)
{
    // A fixed seed makes every run do the same work, so a failure repeats.
    std::mt19937 random(20240314);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Four forms: month/day/year, a two-digit month with dashes, year first, or a text that is no
    // date.
    const auto randomDate = [&] {
        switch (pick(4)) {
        case 0:
            return std::to_string(1 + pick(12)) + "/" + std::to_string(1 + pick(28)) + "/202"
                + std::to_string(pick(3));
        case 1:
            return "0" + std::to_string(1 + pick(9)) + "-1" + std::to_string(pick(9)) + "-2021";
        case 2:
            return "2021-0" + std::to_string(1 + pick(9)) + "-0" + std::to_string(1 + pick(9));
        default:
            return std::string(pick(2) ? "someday" : "x");
        }
    };
    // Half of the steps add, three in ten re-date a random record and two in ten delete one; an
    // empty set always adds, so there is always a row to pick.
    for (int step = 0; step < 300; ++step) {
        const int action = pick(10);
        if (action < 5 || records().RecordCount() == 0) {
            add(randomDate(), "body");
        } else if (action < 8) {
            records().SetBookmark(bookmarkForKey(
                records().rows()[std::size_t(pick(int(records().RecordCount())))].key));
            records().setEntryDate(randomDate());
            records().Update();
        } else {
            records().SetBookmark(bookmarkForKey(
                records().rows()[std::size_t(pick(int(records().RecordCount())))].key));
            records().Delete();
        }
        // At steps 49, 99, up to 299, a second connection to the same file must list the same
        // dates and keys in the same order as the rows held in memory.
        if (step % 50 == 49) {
            const auto inMemory = datesOf(records());
            std::vector<std::int64_t> keys;
            for (const RecordRow &row : records().rows())
                keys.push_back(row.key);
            Database other(path());
            RecordSet fresh(other, MDY);
            ASSERT_EQ(datesOf(fresh), inMemory) << "after step " << step;
            std::vector<std::int64_t> freshKeys;
            for (const RecordRow &row : fresh.rows())
                freshKeys.push_back(row.key);
            ASSERT_EQ(freshKeys, keys);
        }
    }
}

// A diary written under one order of short dates and read under another.
struct LocaleCase
{
    const char *name;
    DateOrder writtenUnder;
    std::vector<std::string> written;
    DateOrder readUnder;
    // Both orders must give this list, before the addition and after it.
    std::vector<std::string> listed; // by both orders, before and after an addition
    std::string added; // written under the reading order
    std::vector<std::string> listedWithAddition;
};

class LocaleTest : public DiaryFixture, public testing::WithParamInterface<LocaleCase>
{
};

TEST_P(LocaleTest, KeepsTheOrderItWasWrittenIn)
{
    const LocaleCase &c = GetParam();
    reopen(c.writtenUnder);
    for (const std::string &date : c.written)
        add(date, "written on " + date);
    // The folder as it stands after writing, to show that opening under the other order writes
    // nothing.
    const FolderSnapshot written = snapshot(m_dir.path());
    reopen(c.readUnder);
    EXPECT_EQ(datesOf(records()), c.listed);
    EXPECT_EQ(snapshot(m_dir.path()), written) << "opening wrote to the diary";
    add(c.added, "added");
    EXPECT_EQ(datesOf(records()), c.listedWithAddition);
    for (const DateOrder order : { c.readUnder, c.writtenUnder }) {
        reopen(order);
        EXPECT_EQ(datesOf(records()), c.listedWithAddition);
    }
}

// In the first case, 14.12.26 is the 14th of December when read day-first, and that reading holds
// under month-first; the added 12/20/26, the 20th of December, falls between 14.12.26 and
// 25.12.26. In the third case, 12/25/2026 has no month 25 when read day-first, but month-first
// reads it as the 25th of December, after 1/12/2026, which keeps its day-first reading as the 1st
// of December.
INSTANTIATE_TEST_SUITE_P(
    Store, LocaleTest,
    testing::Values(LocaleCase { "day_first_read_month_first",
                                 DMY,
                                 { "14.12.26", "3.1.27", "Tuesday", "25.12.26", "1.12.26" },
                                 MDY,
                                 { "1.12.26", "14.12.26", "25.12.26", "3.1.27", "Tuesday" },
                                 "12/20/26",
                                 { "1.12.26", "14.12.26", "12/20/26", "25.12.26", "3.1.27",
                                   "Tuesday" } },
                    LocaleCase { "ambiguous_dates_keep_their_reading",
                                 DMY,
                                 { "3/4/2024", "2/5/2024", "1/3/2024" },
                                 MDY,
                                 { "1/3/2024", "3/4/2024", "2/5/2024" },
                                 "2/1/2024",
                                 { "2/1/2024", "1/3/2024", "3/4/2024", "2/5/2024" } },
                    // A text the writer took for no date, which these rules read, gets its place.
                    LocaleCase { "newly_understood_date",
                                 DMY,
                                 { "12/25/2026", "1/12/2026", "later" },
                                 MDY,
                                 { "1/12/2026", "12/25/2026", "later" },
                                 "1/1/2027",
                                 { "1/12/2026", "12/25/2026", "1/1/2027", "later" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DiaryFixture, StoringAnUnchangedDateUnderAnotherOrderKeepsItsPlace)
{
    reopen(DMY);
    // Read day-first, these are the third of April and the second of May.
    add("3/4/2024", "third of April");
    add("2/5/2024", "second of May");
    const std::vector<std::string> listed { "3/4/2024", "2/5/2024" };
    reopen(MDY);
    records().MoveFirst();
    ASSERT_EQ(records().entryDate(), "3/4/2024");
    // The diary window stores the date with every save, changed or not.
    records().setEntryDate("3/4/2024");
    records().setEntry("still the third of April");
    records().Update();
    EXPECT_EQ(datesOf(records()), listed);
    reopen(MDY);
    EXPECT_EQ(datesOf(records()), listed);
    // A date that is changed takes the key of the rules in force.
    records().MoveFirst();
    records().setEntryDate("6/1/2024");
    records().Update();
    // Read month-first, 6/1/2024 is the first of June, after the second of May.
    EXPECT_EQ(datesOf(records()), (std::vector<std::string> { "2/5/2024", "6/1/2024" }));
}

} // namespace
