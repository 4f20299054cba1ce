// Records the file-system calls of a compaction in place (and of one save after it) with
// strace, and checks the diary in every state a power cut could leave the disk in.

#include "crash_state_explorer.h"
#include "entry_saved_after_compaction.h"
#include "file_call_trace.h"
#include "power_cut_budget.h"
#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store_test_support.h"
#include "stored_diary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace store_test;

namespace {

// A diary with free pages, so that a compacted one can be told from it.
void fillAndThinOut(const std::filesystem::path &diary)
{
    store::createEmptyDiary(diary);
    store::Database database(diary);
    store::RecordSet records(database, store::DateOrder::MonthDayYear);
    for (int n = 1; n <= 24; ++n) {
        records.AddNew();
        records.setEntryDate("01/" + std::to_string(n) + "/2024");
        records.setEntry("{\\rtf1 " + std::string(std::size_t(400 + 97 * n), char('a' + n % 26))
                         + "}");
        records.Update();
    }
    records.MoveFirst();
    for (int n = 1; n <= 24; n += 2) {
        records.Delete();
        records.MoveNext();
        records.MoveNext();
    }
}

// Runs the compactor under strace; gives its exit status.
int recordCompaction(const std::filesystem::path &log, const std::filesystem::path &diary)
{
    // LeakSanitizer cannot run under ptrace: in a sanitizer build the compactor would fail
    // at its exit for that alone.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
        ::execlp("strace", "strace", "-f", "-o", log.c_str(), "-qq", "-xx", "-s", "16777216", "-e",
                 "trace=%file,%desc", "--", NEVRIN_POWER_CUT_COMPACTOR, diary.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What the diary must hold in a state: every entry it held before, the entry stored after
// the compaction once its save had returned (and otherwise whole or not there), and no free
// page once the compaction had returned.
std::string judge(const StoredDiary &diary, const DiaryEntries &before, const std::string &output)
{
    if (!diary.fault.empty())
        return diary.fault;
    const StoredEntry saved { SavedAfterCompactionDate, SavedAfterCompactionBody };
    DiaryEntries others = diary.entries;
    const auto found = std::find_if(others.begin(), others.end(), [&](const auto &entry) {
        return !before.count(entry.first) && entry.second == saved;
    });
    const bool savedThere = found != others.end();
    if (savedThere)
        others.erase(found);
    if (const std::string difference = firstDifference(others, before); !difference.empty())
        return difference;
    if (output.find("saved\n") != std::string::npos && !savedThere)
        return "the entry whose save had returned is lost";
    if (output.find("compacted\n") != std::string::npos && diary.freePages > 0)
        return "the compaction had returned, but the diary is the old one again";
    return {};
}

TEST(PowerCut, CompactionLeavesAWholeDiaryInEveryCrashState)
{
    TempDir folder;
    TempDir work;
    TempDir check;
    const auto diary = folder.file("diary.mdb");
    fillAndThinOut(diary);
    const StoredDiary before = StoredDiary::read(diary);
    ASSERT_EQ(before.fault, "");
    ASSERT_GT(before.freePages, 0);
    const FolderSnapshot initial = snapshot(folder.path());

    const auto log = work.file("calls.log");
    ASSERT_EQ(recordCompaction(log, diary), 0)
        << "the compactor failed under strace (scripts/install-deps.sh installs strace)";
    std::vector<std::string> initialNames;
    for (const auto &[name, bytes] : initial)
        initialNames.push_back(name);
    const FileCallTrace trace(readBytes(log), folder.path(), initialNames);
    ASSERT_EQ(trace.unmodelled(), std::vector<std::string>());
    const auto renames =
        std::count_if(trace.calls().begin(), trace.calls().end(),
                      [](const FileCall &call) { return call.kind == FileCall::Kind::Rename; });
    ASSERT_EQ(renames, 1) << "the recorded calls do not show the compaction";

    const CrashStateExplorer explorer(trace.calls(), initial);
    const std::uint64_t seed = powerCutSeed();
    SCOPED_TRACE(seedNote(seed));
    std::mt19937_64 random(seed);
    const std::size_t randomPlans = std::max<std::size_t>(2, powerCutPoints(400) / 100);
    std::set<std::size_t> seen;
    std::size_t tried = 0;
    std::size_t whole = 0;
    for (std::size_t prefix = 0; prefix <= explorer.callCount(); ++prefix) {
        const std::string output = explorer.outputBefore(prefix);
        for (const CrashPlan &plan : explorer.plans(prefix, random, randomPlans)) {
            const auto disk = explorer.disk(plan);
            ++tried;
            std::string key = output;
            for (const auto &[name, bytes] : disk)
                key += name + '\0' + bytes + '\0';
            if (!seen.insert(std::hash<std::string>()(key)).second)
                continue;
            restore(check.path(), disk);
            const std::string fault =
                judge(StoredDiary::read(check.file("diary.mdb")), before.entries, output);
            ASSERT_EQ(fault, "") << "power cut after " << prefix << " of " << explorer.callCount()
                                 << " calls, " << plan.dropped.size() << " unsynced calls lost, "
                                 << plan.tornSectors.size() << " torn";
            ++whole;
        }
    }
    std::printf("power cuts during compaction: %zu calls recorded, %zu crash states tried, "
                "%zu distinct, %zu of them whole\n",
                explorer.callCount(), tried, seen.size(), whole);
}

} // namespace
