#include "crash_entries.h"
#include "store/create_empty_diary.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace store_test;

namespace {

// Starts the writer with its standard output on a pipe; gives its pid and the pipe's end.
pid_t startWriter(const std::filesystem::path &diary, long first, int &output)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string number = std::to_string(first);
        ::execl(NEVRIN_CRASH_WRITER, NEVRIN_CRASH_WRITER, diary.c_str(), number.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    output = fds[0];
    return child;
}

// Reads whole lines until count numbers have come or the pipe closes; adds them to acked.
void readAcks(int fd, int count, std::string &buffer, std::set<long> &acked)
{
    char chunk[256];
    while (count > 0) {
        const std::size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            acked.insert(std::stol(buffer.substr(0, end)));
            buffer.erase(0, end + 1);
            --count;
            continue;
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return;
        buffer.append(chunk, std::size_t(got));
    }
}

TEST(Crash, KilledWriterLosesNoStoredEntryAndTearsNone)
{
    TempDir dir;
    const auto diary = dir.file("diary.mdb");
    store::createEmptyDiary(diary);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::set<long> acked;
    long next = 0;
    constexpr int Kills = 60;
    for (int round = 0; round < Kills; ++round) {
        int output = -1;
        const pid_t child = startWriter(diary, next, output);
        ASSERT_GT(child, 0);
        // Kill at a random point: while it opens (no ack awaited), or in the middle of the
        // store after some acknowledged ones.
        std::string buffer;
        readAcks(output, int(random() % 4), buffer, acked);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        readAcks(output, 1 << 30, buffer, acked); // what it wrote before it died
        ::close(output);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        next += 1000; // numbers never repeat, so an entry in flight cannot be confused
    }
    ASSERT_GT(acked.size(), 0u);

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(diary.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt *check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);

    std::set<long> stored;
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db, R"(SELECT "Entry Date", "Entry" FROM "Date Sort")", -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::string date = reinterpret_cast<const char *>(sqlite3_column_text(rows, 0));
        const std::string body = reinterpret_cast<const char *>(sqlite3_column_text(rows, 1));
        const long n = crashEntryNumber(body);
        EXPECT_EQ(body, crashEntryBody(n)) << "torn body";
        EXPECT_EQ(date, crashEntryDate(n)) << "date of another entry";
        EXPECT_TRUE(stored.insert(n).second) << "stored twice: " << n;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    for (const long n : acked)
        EXPECT_TRUE(stored.count(n)) << "acknowledged entry " << n << " was lost";
    // At most one entry in flight per kill may be there without its acknowledgement.
    EXPECT_LE(stored.size(), acked.size() + Kills);
}

} // namespace
