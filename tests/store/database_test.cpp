/*
 * Tests the store's Database and RecordSet against files that cannot be opened, read-only diaries,
 * locks held by another connection and a full disk. It also tests the diary-making function and
 * tool against existing files. Most tests snapshot the temp folder before the failing call and
 * compare after it, so a failure must leave no file created, changed or removed. Store failures
 * are expected as StoreError kinds, and a refused record is expected to stay pending so a later
 * Update can store it.
 */
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

using namespace store;
using namespace store_test;

namespace {

constexpr auto MDY = DateOrder::MonthDayYear;

// One full store as the tests use it: a new record with both fields set, then Update.
void addEntry(RecordSet &records, const std::string &date, const std::string &body)
{
    records.AddNew();
    records.setEntryDate(date);
    records.setEntry(body);
    records.Update();
}

struct OpenFailure
{
    // Names the test instance and is what PrintTo shows.
    const char *name;
    // Puts something at path (or nothing); the folder is the test's own.
    std::function<void(const std::filesystem::path &)> make;
    StoreErrorKind kind;
};

// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const OpenFailure &failure, std::ostream *out)
{
    *out << failure.name;
}

class OpenFailureTest : public testing::TestWithParam<OpenFailure>
{
};

TEST_P(OpenFailureTest, FailsClearlyAndLeavesTheDiskUntouched)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    GetParam().make(path);
    // The snapshot is taken after make, so the comparison below sees only what the failed open
    // did.
    const FolderSnapshot before = snapshot(dir.path());

    try {
        Database database(path);
        FAIL() << "opened";
    } catch (const StoreError &error) {
        EXPECT_EQ(error.kind(), GetParam().kind) << error.what();
        // The error text must contain the full path as given.
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
            << "the message names the file: " << error.what();
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Store, OpenFailureTest,
    testing::Values(
        OpenFailure { "missing", [](const auto &) {}, StoreErrorKind::DatabaseNotFound },
        OpenFailure { "dangling_link",
                      [](const auto &path) {
                          // The link exists but points at nothing, which must count as missing,
                          // not as a bad file.
                          std::filesystem::create_symlink(path.string() + ".gone", path);
                      },
                      StoreErrorKind::DatabaseNotFound },
        OpenFailure { "short_text", [](const auto &path) { writeBytes(path, "hello"); },
                      StoreErrorKind::NotADatabase },
        OpenFailure { "rtf_document",
                      [](const auto &path) {
                          // Text longer than a database header that starts like an RTF document
                          // must be rejected as no database.
                          writeBytes(path, "{\\rtf1\\ansi " + std::string(8192, 'x') + "}");
                      },
                      StoreErrorKind::NotADatabase },
        OpenFailure { "folder", [](const auto &path) { std::filesystem::create_directory(path); },
                      StoreErrorKind::NotADatabase },
        // SQLite reads an empty file as an empty database, which has no record source.
        OpenFailure { "empty_file", [](const auto &path) { writeBytes(path, ""); },
                      StoreErrorKind::RecordSourceMissing },
        OpenFailure {
            "other_database",
            [](const auto &path) { makeSqliteFile(path, "CREATE TABLE notes (t TEXT);"); },
            StoreErrorKind::RecordSourceMissing },
        OpenFailure { "record_source_is_a_view",
                      [](const auto &path) {
                          // Right name and columns, but a view instead of a table, still counts as
                          // no record source.
                          makeSqliteFile(path, R"(CREATE TABLE t (id INTEGER PRIMARY KEY,
                                    "Entry Date" TEXT, "Entry" TEXT, "Sort Key" INTEGER);
                                    CREATE VIEW "Date Sort" AS SELECT * FROM t;)");
                      },
                      StoreErrorKind::RecordSourceMissing },
        OpenFailure {
            "record_source_without_fields",
            [](const auto &path) { makeSqliteFile(path, R"(CREATE TABLE "Date Sort" (x TEXT);)"); },
            StoreErrorKind::RecordSourceMissing }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Database, PathThatLooksLikeAUriCreatesNothing)
{
    // "mode=rwc" in a URI would ask SQLite to create the file.
    TempDir dir;
    // The working directory moves into the temp folder so that a file made from the relative name
    // would show in its snapshot. It is restored before the checks.
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const auto kind = kindThrownBy([] { Database database("file:diary.mdb?mode=rwc"); });
    std::filesystem::current_path(oldDir);
    EXPECT_EQ(kind, StoreErrorKind::DatabaseNotFound);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST(Database, CreateEmptyDiaryRefusesAnExistingFile)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    createEmptyDiary(path);
    {
        Database database(path);
        RecordSet records(database, MDY);
        EXPECT_EQ(records.RecordCount(), 0u);
        EXPECT_TRUE(records.isBOF() && records.isEOF());
        // An entry is stored so that a second create would have real data to destroy.
        addEntry(records, "01-02-2024", "kept");
    }
    const FolderSnapshot before = snapshot(dir.path());
    // The refusal must be CompactTargetExists and leave the folder, diary included, byte for byte
    // as before.
    EXPECT_EQ(kindThrownBy([&] { createEmptyDiary(path); }), StoreErrorKind::CompactTargetExists);
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(Database, ToolMakesADiaryOnlyWhereNoneIs)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    const std::string tool = NEVRIN_MAKE_DIARY;
    const auto run = [&](const std::string &args) {
        // std::system gives the shell's status, nonzero when the tool fails; its output is thrown
        // away.
        return std::system((tool + " " + args + " >/dev/null 2>&1").c_str());
    };
    ASSERT_EQ(run("'" + path.string() + "'"), 0);
    {
        Database database(path);
        RecordSet records(database, MDY);
        addEntry(records, "01-02-2024", "a user's entry");
    }
    const FolderSnapshot before = snapshot(dir.path());
    // On an existing diary a plain run must fail and --if-missing must succeed, neither changing
    // anything.
    EXPECT_NE(run("'" + path.string() + "'"), 0);
    EXPECT_EQ(run("--if-missing '" + path.string() + "'"), 0);
    EXPECT_EQ(snapshot(dir.path()), before);

    const auto other = dir.file("new.mdb");
    // Where no file is, --if-missing makes a diary that opens with no records.
    EXPECT_EQ(run("--if-missing '" + other.string() + "'"), 0);
    Database made(other);
    EXPECT_EQ(RecordSet(made, MDY).RecordCount(), 0u);
}

struct ReadOnlySetup
{
    const char *name;
    std::filesystem::perms file;
    std::filesystem::perms folder;
};

class ReadOnlyTest : public testing::TestWithParam<ReadOnlySetup>
{
};

TEST_P(ReadOnlyTest, ReadsButRefusesEveryStore)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    createEmptyDiary(path);
    {
        Database database(path);
        RecordSet records(database, MDY);
        addEntry(records, "01-02-2024", "first");
        addEntry(records, "01-03-2024", "second");
    }
    // Permissions change only after the entries are stored, and the snapshot is taken under the
    // new modes.
    std::filesystem::permissions(path, GetParam().file);
    std::filesystem::permissions(dir.path(), GetParam().folder);
    const FolderSnapshot before = snapshot(dir.path());

    // Each nonzero return marks the step that failed, so the result tells which check broke.
    const int result = runUnprivileged([&] {
        Database database(path);
        RecordSet records(database, MDY);
        // Reading must still work: both entries are there, positioned on the first.
        if (records.RecordCount() != 2 || records.entry() != "first")
            return 2;
        // Returns true only when the store throws a StoreError of kind ReadOnly; any other kind,
        // or no throw, gives false.
        const auto refused = [](auto &&store) {
            try {
                store();
            } catch (const StoreError &error) {
                std::fprintf(stderr, "%s\n", error.what());
                return error.kind() == StoreErrorKind::ReadOnly;
            }
            return false;
        };
        if (!refused([&] { addEntry(records, "01-04-2024", "third"); }))
            return 3;
        if (records.editMode() != EditMode::Add || records.entry() != "third")
            return 4; // the refused record stays pending
        // Leaves add mode so that Delete acts on the current stored record.
        records.CancelUpdate();
        if (!refused([&] { records.Delete(); }))
            return 5;
        // Editing the current record and storing it is the third store that must be refused.
        records.setEntry("changed");
        if (!refused([&] { records.Update(); }))
            return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
    // Owner access comes back before the final snapshot, which must match the one taken before the
    // run.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ReadOnlyTest,
    testing::Values(ReadOnlySetup { "read_only_file", std::filesystem::perms(0444),
                                    std::filesystem::perms(0777) },
                    // The journal cannot be made beside a writable file.
                    ReadOnlySetup { "read_only_folder", std::filesystem::perms(0666),
                                    std::filesystem::perms(0555) }),
    [](const auto &info) { return std::string(info.param.name); });

// Holds the diary's write lock from another connection, as another process would.
class OtherWriter
{
public:
    // begin is the transaction statement; the UPDATE matching no row makes the connection a writer
    // without changing data.
    explicit OtherWriter(const std::filesystem::path &path, const char *begin)
    {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr), SQLITE_OK);
        // An exclusive lock is taken at the first write.
        EXPECT_EQ(sqlite3_exec(m_db, R"(UPDATE "Date Sort" SET id = id WHERE 0)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    }
    ~OtherWriter()
    {
        // Rolling back at scope end drops the lock, so stores after the scope can succeed.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }

private:
    sqlite3 *m_db = nullptr;
};

TEST(Database, BusyStoreFailsAndCanBeRetried)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    createEmptyDiary(path);
    // A zero wait makes a locked store fail with Busy at once instead of waiting.
    Database database(path, std::chrono::milliseconds(0));
    RecordSet records(database, MDY);
    addEntry(records, "01-02-2024", "stored before");
    {
        OtherWriter other(path, "BEGIN IMMEDIATE");
        EXPECT_EQ(kindThrownBy([&] { addEntry(records, "01-03-2024", "pending"); }),
                  StoreErrorKind::Busy);
        // The refused record stays pending with its fields, which is what lets the Update below
        // store it.
        EXPECT_EQ(records.editMode(), EditMode::Add);
        EXPECT_EQ(records.entryDate(), "01-03-2024");
    }
    records.Update();
    Database reopened(path);
    RecordSet check(reopened, MDY);
    ASSERT_EQ(check.RecordCount(), 2u);
    EXPECT_EQ(check.entry(), "stored before");
    check.MoveNext();
    EXPECT_EQ(check.entry(), "pending");
}

TEST(Database, OpenFailsBusyWhileAnotherProcessWrites)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    createEmptyDiary(path);
    // With the lock held from BEGIN EXCLUSIVE, opening itself must fail as Busy.
    OtherWriter other(path, "BEGIN EXCLUSIVE");
    EXPECT_EQ(kindThrownBy([&] { Database database(path, std::chrono::milliseconds(0)); }),
              StoreErrorKind::Busy);
}

TEST(Database, FullDiskFailsTheStoreAndKeepsWhatWasStored)
{
    TempDir dir;
    const auto path = dir.file("diary.mdb");
    createEmptyDiary(path);
    Database database(path);
    RecordSet records(database, MDY);
    addEntry(records, "01-02-2024", "stored before");
    // A page limit at the current size stands in for a full disk: SQLite reports both alike.
    database.connection().execute("PRAGMA max_page_count = 1");
    // The 20000-byte body needs pages beyond the limit, so this store must fail as DiskFull.
    EXPECT_EQ(kindThrownBy([&] { addEntry(records, "01-03-2024", std::string(20000, 'x')); }),
              StoreErrorKind::DiskFull);
    EXPECT_EQ(records.editMode(), EditMode::Add);
    // Lifting the limit lets the retry store the still-pending record.
    database.connection().execute("PRAGMA max_page_count = 1000000");
    records.Update();

    Database reopened(path);
    RecordSet check(reopened, MDY);
    ASSERT_EQ(check.RecordCount(), 2u);
    EXPECT_EQ(check.entry(), "stored before");
    check.MoveNext();
    // The retried body comes back whole.
    EXPECT_EQ(check.entry(), std::string(20000, 'x'));
}

} // namespace
