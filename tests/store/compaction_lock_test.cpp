// A compaction replaces the diary's file. Another program that has the diary open must either
// keep every store it was told had succeeded, or make the compaction fail and leave the diary
// as it was.

#include "crash_entries.h"
#include "store/bookmark.h"
#include "store/compaction.h"
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/diary_lock.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;
using namespace store_test;
using namespace std::chrono_literals;

namespace {

constexpr auto MDY = DateOrder::MonthDayYear;

// A diary with deleted entries, so that a compaction has work to do and takes a moment.
void makeWornDiary(const std::filesystem::path &path)
{
    store_test::makeWornDiary(
        path, 600, 4, [](int n) { return crashEntryDate(n); },
        [](int n) { return crashEntryBody(n); });
}

std::set<long> storedNumbers(const std::filesystem::path &diary)
{
    Database database(diary);
    RecordSet records(database, MDY);
    std::set<long> numbers;
    for (const RecordRow &row : records.rows()) {
        records.SetBookmark(bookmarkForKey(row.key));
        numbers.insert(crashEntryNumber(records.entry()));
    }
    return numbers;
}

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const std::filesystem::path &file)
{
    struct stat status = {};
    ::stat(file.c_str(), &status);
    return { status.st_dev, status.st_ino };
}

bool scratchFilesLeft(const std::filesystem::path &folder)
{
    for (const auto &[name, bytes] : snapshot(folder))
        if (name.find(".compact-") != std::string::npos)
            return true;
    return false;
}

// How the other program uses the diary while it is compacted.
enum class Holder {
    Idle, // opens it and stores nothing
    WriterKeepingItOpen, // stores again and again through one connection
    // Opens it afresh for each store that the test asks for, as a program that comes and goes;
    // the test asks for one just as it starts the compaction, so that the two race.
    WriterReopening,
};

struct HolderCase
{
    const char *name;
    Holder holder;
};

void storeEntry(Database &database, long n)
{
    RecordSet records(database, MDY);
    records.AddNew();
    records.setEntryDate(crashEntryDate(n));
    records.setEntry(crashEntryBody(n));
    records.Update();
}

// The keeping writer stores until the control pipe closes; the reopening one stores once for
// every byte that comes through it.
bool goOn(Holder holder, int control)
{
    pollfd request { control, POLLIN, 0 };
    if (holder == Holder::WriterKeepingItOpen && ::poll(&request, 1, 0) == 0)
        return true;
    char go;
    return ::read(control, &go, 1) == 1;
}

void say(const std::string &line)
{
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size()))
        ::_exit(3);
}

// The other program, in a process of its own: says "open" once it holds the diary (the
// reopening writer lets go again at once), then the number of every entry whose store
// returned success, until the control pipe closes.
[[noreturn]] void runHolder(const std::filesystem::path &diary, Holder holder, int control)
{
    std::optional<Database> database(std::in_place, diary, 10s);
    if (holder == Holder::WriterReopening)
        database.reset();
    say("open");
    if (holder == Holder::Idle) {
        char ignored;
        while (::read(control, &ignored, 1) > 0) { }
        ::_exit(0);
    }
    for (long n = 1000; goOn(holder, control); ++n) {
        try {
            if (holder == Holder::WriterReopening) {
                Database fresh(diary, 10s);
                storeEntry(fresh, n);
            } else {
                storeEntry(*database, n);
            }
        } catch (const StoreError &) {
            // Told that it failed: nothing to keep.
            continue;
        }
        say(std::to_string(n));
    }
    ::_exit(0);
}

class HolderProcess
{
public:
    HolderProcess(const std::filesystem::path &diary, Holder holder)
    {
        int output[2];
        int control[2];
        if (::pipe(output) != 0 || ::pipe(control) != 0)
            throw std::runtime_error("pipe failed");
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::close(output[1]);
            ::close(control[1]);
            runHolder(diary, holder, control[0]);
        }
        ::close(output[1]);
        ::close(control[0]);
        m_output = output[0];
        m_control = control[1];
    }
    ~HolderProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_output);
        if (m_control >= 0)
            ::close(m_control);
    }

    // The next line the holder said; empty once it has ended.
    std::string nextLine()
    {
        for (;;) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd request { m_output, POLLIN, 0 };
            if (::poll(&request, 1, 60000) <= 0)
                throw std::runtime_error("the holder said nothing for a minute");
            char chunk[256];
            const ssize_t got = ::read(m_output, chunk, sizeof chunk);
            if (got <= 0)
                return {};
            m_buffer.append(chunk, std::size_t(got));
        }
    }

    long nextStored() { return std::stol(nextLine()); }

    // Asks the reopening writer for one store.
    void askForStore()
    {
        if (::write(m_control, "g", 1) != 1)
            throw std::runtime_error("the holder is gone");
    }

    // Stops the holder and gives the numbers of all stores it was told had succeeded.
    std::set<long> stop(std::set<long> stored)
    {
        ::close(m_control);
        m_control = -1;
        for (std::string line = nextLine(); !line.empty(); line = nextLine())
            stored.insert(std::stol(line));
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return stored;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_control = -1;
    std::string m_buffer;
};

class CompactionWhileHeldTest : public testing::TestWithParam<HolderCase>
{
};

TEST_P(CompactionWhileHeldTest, KeepsEveryStoreOrFailsAndLeavesTheDiary)
{
    const Holder holder = GetParam().holder;
    constexpr int Runs = 20;
    int compacted = 0;
    TempDir original;
    makeWornDiary(original.file("diary.mdb"));
    const std::set<long> before = storedNumbers(original.file("diary.mdb"));
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempDir dir;
        const auto diary = dir.file("diary.mdb");
        std::filesystem::copy_file(original.file("diary.mdb"), diary);

        HolderProcess other(diary, holder);
        ASSERT_EQ(other.nextLine(), "open");
        std::set<long> told;
        const FileIdentity identity = identityOf(diary);
        const std::string bytes = readBytes(diary);
        if (holder == Holder::WriterReopening)
            other.askForStore();

        bool done = false;
        try {
            compactInPlace(diary, 100ms);
            done = true;
        } catch (const StoreError &error) {
            EXPECT_EQ(error.kind(), StoreErrorKind::Busy) << error.what();
        }
        // Stores after the compaction must land in the diary as well.
        if (holder != Holder::Idle) {
            for (int i = 0; i < 3; ++i) {
                if (holder == Holder::WriterReopening)
                    other.askForStore();
                told.insert(other.nextStored());
            }
        }
        told = other.stop(told);

        compacted += done ? 1 : 0;
        if (!done) {
            EXPECT_EQ(identityOf(diary), identity) << "the diary was replaced";
            EXPECT_FALSE(scratchFilesLeft(dir.path()));
            if (holder == Holder::Idle) {
                EXPECT_EQ(readBytes(diary), bytes) << "the diary was changed";
            }
        }
        const std::set<long> stored = storedNumbers(diary);
        for (const long n : before)
            EXPECT_TRUE(stored.count(n)) << "entry " << n << " was lost";
        for (const long n : told)
            EXPECT_TRUE(stored.count(n)) << "stored entry " << n << " was lost";
    }
    // Programs that hold the diary open never let a compaction replace it.
    if (holder != Holder::WriterReopening) {
        EXPECT_EQ(compacted, 0);
    }
    std::printf("%d of %d compactions went ahead\n", compacted, Runs);
}

INSTANTIATE_TEST_SUITE_P(
    Store, CompactionWhileHeldTest,
    testing::Values(HolderCase { "idle", Holder::Idle },
                    HolderCase { "writer_keeping_it_open", Holder::WriterKeepingItOpen },
                    HolderCase { "writer_reopening", Holder::WriterReopening }),
    [](const auto &info) { return std::string(info.param.name); });

struct LockPair
{
    const char *name;
    DiaryLock::Mode first;
    DiaryLock::Mode second;
    bool secondWaitsInVain;
};

class DiaryLockTest : public testing::TestWithParam<LockPair>
{
};

TEST_P(DiaryLockTest, HoldersOfAnotherKindExcludeEachOtherThroughAnyName)
{
    const LockPair &pair = GetParam();
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    createEmptyDiary(diary);
    const auto link = dir.file("link.mdb");
    std::filesystem::create_symlink(diary, link);
    {
        const DiaryLock first(diary, pair.first, 0ms);
        if (pair.secondWaitsInVain) {
            EXPECT_EQ(kindThrownBy([&] { DiaryLock second(link, pair.second, 20ms); }),
                      StoreErrorKind::Busy);
        } else {
            const DiaryLock second(link, pair.second, 0ms);
            EXPECT_EQ(second.diary(), first.diary());
        }
        // Once the first has gone, the second kind gets in at once.
    }
    const DiaryLock later(link, pair.second, 0ms);
    EXPECT_EQ(later.diary(), std::filesystem::canonical(diary));
}

INSTANTIATE_TEST_SUITE_P(
    Store, DiaryLockTest,
    testing::Values(
        LockPair { "shared_shared", DiaryLock::Mode::Shared, DiaryLock::Mode::Shared, false },
        LockPair { "shared_exclusive", DiaryLock::Mode::Shared, DiaryLock::Mode::Exclusive, true },
        LockPair { "exclusive_shared", DiaryLock::Mode::Exclusive, DiaryLock::Mode::Shared, true },
        LockPair { "exclusive_exclusive", DiaryLock::Mode::Exclusive, DiaryLock::Mode::Exclusive,
                   true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DiaryLock, TheLastHolderLeavesNoLockFileBehind)
{
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    createEmptyDiary(diary);
    const FolderSnapshot before = snapshot(dir.path());
    {
        std::optional<Database> first(std::in_place, diary);
        const Database second(diary);
        EXPECT_TRUE(std::filesystem::exists(dir.file("diary.mdb.lock")));
        first.reset();
        EXPECT_TRUE(std::filesystem::exists(dir.file("diary.mdb.lock")))
            << "removed while a holder was left";
        EXPECT_EQ(kindThrownBy([&] { compactInPlace(diary, 0ms); }), StoreErrorKind::Busy);
    }
    EXPECT_EQ(snapshot(dir.path()), before);
    compactInPlace(diary, 0ms);
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

} // namespace
