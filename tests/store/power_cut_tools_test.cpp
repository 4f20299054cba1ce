// The power-cut tools must find the states a disk can be left in, or the power-cut tests
// prove nothing: a reading of strace's log that misses a sync, or a layer that keeps what
// was never synced, would let a broken store pass.

#include "crash_state_explorer.h"
#include "file_call_trace.h"
#include "power_cut_vfs.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <set>

using namespace store_test;

namespace {

// A string argument as strace -xx prints it.
std::string hex(const std::string &bytes)
{
    std::string out = "\"";
    char code[8];
    for (const unsigned char c : bytes) {
        std::snprintf(code, sizeof code, "\\x%02x", c);
        out += code;
    }
    return out + "\"";
}

std::string describe(const FileCall &call)
{
    const std::string inode = " #" + std::to_string(call.inode);
    switch (call.kind) {
    case FileCall::Kind::Create:
        return "create " + call.name + inode;
    case FileCall::Kind::Write:
        return "write" + inode + " @" + std::to_string(call.offset) + " " + call.bytes;
    case FileCall::Kind::Truncate:
        return "truncate" + inode + " to " + std::to_string(call.offset);
    case FileCall::Kind::SyncFile:
        return "sync" + inode;
    case FileCall::Kind::Rename:
        return "rename " + call.name + " to " + call.newName + inode;
    case FileCall::Kind::Unlink:
        return "unlink " + call.name + inode;
    case FileCall::Kind::SyncFolder:
        return "sync folder";
    case FileCall::Kind::Output:
        return "output " + call.bytes;
    }
    return "?";
}

TEST(FileCallTrace, ReadsWhatChangedTheFolderFromStraceOutput)
{
    const std::string folder = "/data/diary";
    const std::string log = "openat(AT_FDCWD, " + hex(folder + "/a")
        + ", O_RDWR|O_CREAT|O_EXCL, 0600) = 3\n" + "openat(AT_FDCWD, " + hex("/etc/elsewhere")
        + ", O_RDWR) = 4\n" + "pwrite64(3, " + hex("abc") + ", 3, 10) = 3\n" + "write(4, "
        + hex("zz")
        + ", 2) = 2\n"
        // strace pads short calls so that their results line up, and under -f names the
        // process first.
        + "4242 fdatasync(3)                       = 0\n" + "unlink(" + hex(folder + "/missing")
        + ") = -1 ENOENT (No such file or directory)\n" + "write(1, " + hex("done\n") + ", 5) = 5\n"
        + "lseek(3, 100, SEEK_SET)                 = 100\n" + "write(3, " + hex("xy") + ", 2) = 2\n"
        + "rename(" + hex(folder + "/a") + ", " + hex(folder + "/b") + ") = 0\n"
        + "openat(AT_FDCWD, " + hex(folder) + ", O_RDONLY|O_CLOEXEC) = 5\n"
        + "fsync(5)                                = 0\n"
        + "close(3)                                = 0\n" + "openat(AT_FDCWD, " + hex(folder + "/b")
        + ", O_RDWR|O_TRUNC) = 3\n" + "unlinkat(AT_FDCWD, " + hex(folder + "/old") + ", 0) = 0\n"
        + "+++ exited with 0 +++\n";
    const FileCallTrace trace(log, folder, { "old" });

    std::vector<std::string> calls;
    for (const FileCall &call : trace.calls())
        calls.push_back(describe(call));
    EXPECT_EQ(calls,
              (std::vector<std::string> { "create a #1", "write #1 @10 abc", "sync #1",
                                          "output done\n", "write #1 @100 xy", "rename a to b #1",
                                          "sync folder", "truncate #1 to 0", "unlink old #0" }));
    EXPECT_EQ(trace.unmodelled(), std::vector<std::string>());
}

TEST(FileCallTrace, NamesTheChangesItCannotReplay)
{
    const std::string folder = "/data/diary";
    const std::string log = "openat(AT_FDCWD, " + hex(folder + "/a") + ", O_RDWR) = 3\n"
        + "mmap(NULL, 4096, PROT_READ|PROT_WRITE, MAP_SHARED, 3, 0) = 0x7f0000000000\n"
        + "pwritev(3, [{iov_base=" + hex("ab") + ", iov_len=2}], 1, 0) = 2\n" + "link("
        + hex(folder + "/a") + ", " + hex(folder + "/c") + ") = 0\n";
    const FileCallTrace trace(log, folder, { "a" });
    EXPECT_EQ(trace.unmodelled().size(), 3u);
}

// Replacing the file "d" by a new one: made beside it, written, synced, renamed over it, and
// the folder synced; or the same without the sync of the new file.
std::vector<FileCall> replacement(bool syncsTheNewFile)
{
    std::vector<FileCall> calls = {
        { FileCall::Kind::Create, 1, "new", {}, 0, {} },
        { FileCall::Kind::Write, 1, {}, {}, 0, "new!" },
    };
    if (syncsTheNewFile)
        calls.push_back({ FileCall::Kind::SyncFile, 1, {}, {}, 0, {} });
    calls.push_back({ FileCall::Kind::Rename, 1, "new", "d", 0, {} });
    calls.push_back({ FileCall::Kind::SyncFolder, -1, {}, {}, 0, {} });
    return calls;
}

TEST(CrashStateExplorer, FindsEveryStateOfAReplacement)
{
    struct Case
    {
        const char *what;
        bool syncsTheNewFile;
        std::size_t prefix;
        std::set<std::string> contentsOfD;
    };
    const Case cases[] = {
        { "before anything", true, 0, { "old" } },
        { "written, not synced", true, 2, { "old" } },
        { "renamed, folder not synced", true, 4, { "old", "new!" } },
        { "all synced", true, 5, { "new!" } },
        // Without the file sync, the name can stand for a file whose data never came.
        { "renamed, new file never synced", false, 3, { "old", "new!", "" } },
        { "folder synced, new file never synced", false, 4, { "new!", "" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CrashStateExplorer explorer(replacement(c.syncsTheNewFile), { { "d", "old" } });
        std::mt19937_64 random(1);
        std::set<std::string> contents;
        for (const CrashPlan &plan : explorer.plans(c.prefix, random, 0)) {
            const auto disk = explorer.disk(plan);
            contents.insert(disk.count("d") ? disk.at("d") : "<none>");
        }
        EXPECT_EQ(contents, c.contentsOfD);
    }
}

// The values of t in the copy of the folder that a cut left.
std::string valuesAfterCut(const std::map<std::string, std::string> &disk,
                           const std::filesystem::path &folder)
{
    restore(folder, disk);
    sqlite3 *db = nullptr;
    sqlite3_open_v2((folder / "t.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string values;
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT group_concat(v) FROM t", -1, &select, nullptr) != SQLITE_OK)
        values = "damaged";
    else if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_text(select, 0))
        values = reinterpret_cast<const char *>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return values;
}

TEST(PowerCutVfs, LosesWhatWasNotSyncedAndNothingThatWas)
{
    struct Case
    {
        const char *synchronous;
        bool mayLoseTheSecondRow;
    };
    // With no sync the second row, or the table with it, is lost under some seeds; with full
    // sync under none. Both rows reach the disk under some seeds either way.
    const Case cases[] = { { "OFF", true }, { "EXTRA", false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.synchronous);
        std::set<std::string> outcomes;
        for (std::uint64_t seed = 0; seed < 60; ++seed) {
            TempDir disk;
            TempDir check;
            std::map<std::string, std::string> diskAfterCut;
            {
                PowerCutVfs vfs(disk.path(), seed);
                sqlite3 *db = nullptr;
                sqlite3_open((disk.path() / "t.db").c_str(), &db);
                sqlite3_exec(db,
                             "PRAGMA synchronous = EXTRA; CREATE TABLE t(v);"
                             "INSERT INTO t VALUES (1);",
                             nullptr, nullptr, nullptr);
                sqlite3_exec(db, ("PRAGMA synchronous = " + std::string(c.synchronous)).c_str(),
                             nullptr, nullptr, nullptr);
                sqlite3_exec(db, "INSERT INTO t VALUES (2)", nullptr, nullptr, nullptr);
                vfs.cutAfter(vfs.diskCalls());
                EXPECT_NE(sqlite3_exec(db, "INSERT INTO t VALUES (3)", nullptr, nullptr, nullptr),
                          SQLITE_OK);
                EXPECT_TRUE(vfs.isCut());
                sqlite3_close(db);
                diskAfterCut = vfs.diskAfterCut();
            }
            outcomes.insert(valuesAfterCut(diskAfterCut, check.path()));
        }
        EXPECT_EQ(outcomes.count("1,2"), 1u);
        EXPECT_EQ(outcomes.size() > 1, c.mayLoseTheSecondRow) << outcomes.size() << " outcomes";
    }
}

} // namespace
