/*
 * Times the store's operations on the shared generated diary: opening and listing it, moving
 * between records with their bodies, saving new and edited entries, and compacting. As a floor for
 * copying the same file, it also times cp, both with and without fsync. Every benchmark opens its
 * own Database on benchDiary() before its loop, so the diary is built before anything is timed.
 * The two saving benchmarks write into that same file, so the benchmarks after them run on a diary
 * that holds their added entries and edits.
 */
#include "bench_diary.h"

#include "store/compaction.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/statement.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace store_bench;

namespace {

constexpr auto MDY = store::DateOrder::MonthDayYear;

// What the diary window does at load: open, fill the record set and the list of dates, and
// show the first record's body. Argument 1 opens the diary under a day-first locale, other
// than the one it was written under.
void BM_OpenAndList(benchmark::State &state)
{
    const auto &path = benchDiary();
    // Argument 0 lists with the order the diary was written in; argument 1 lists day-first.
    const auto order = state.range(0) == 0 ? MDY : store::DateOrder::DayMonthYear;
    for (auto _ : state) {
        store::Database database(path);
        store::RecordSet records(database, order);
        std::vector<std::string> listRows;
        // Reserved from the record count, so filling the list does not reallocate inside the timed
        // loop.
        listRows.reserve(records.RecordCount());
        for (const store::RecordRow &row : records.rows())
            listRows.push_back(row.date);
        benchmark::DoNotOptimize(records.entry().data());
        benchmark::DoNotOptimize(listRows.data());
    }
    state.counters["rows"] = EntryCount;
}
BENCHMARK(BM_OpenAndList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison: the same keys and dates read from the table, where the bodies are.
void BM_ListFromTableWithBodies(benchmark::State &state)
{
    store::Database database(benchDiary());
    for (auto _ : state) {
        store::Statement select(database.connection(),
                                R"(SELECT id, "Entry Date" FROM "Date Sort" NOT INDEXED)");
        std::int64_t sum = 0;
        // Summing the ids and date lengths keeps every row's values in use.
        while (select.step())
            sum += select.int64At(0) + std::int64_t(select.textAt(1).size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListFromTableWithBodies)->Unit(benchmark::kMillisecond);

void BM_GotoBookmarkWithBody(benchmark::State &state)
{
    store::Database database(benchDiary());
    store::RecordSet records(database, MDY);
    std::vector<store::BookmarkBytes> marks;
    std::mt19937 random(7);
    // 4096 bookmarks of random rows, drawn with a fixed seed, are made before timing; the loop
    // cycles through them, so only the jump and the body read are timed.
    for (int i = 0; i < 4096; ++i)
        marks.push_back(
            store::bookmarkForKey(records.rows()[random() % records.RecordCount()].key));
    std::size_t next = 0;
    for (auto _ : state) {
        records.SetBookmark(marks[next++ % marks.size()]);
        benchmark::DoNotOptimize(records.entry().data());
    }
}
BENCHMARK(BM_GotoBookmarkWithBody)->Unit(benchmark::kMicrosecond);

void BM_MoveNextWithBody(benchmark::State &state)
{
    store::Database database(benchDiary());
    store::RecordSet records(database, MDY);
    for (auto _ : state) {
        records.MoveNext();
        // At the end the set wraps to the first record, and that iteration also times MoveFirst.
        if (records.isEOF())
            records.MoveFirst();
        benchmark::DoNotOptimize(records.entry().data());
    }
}
BENCHMARK(BM_MoveNextWithBody)->Unit(benchmark::kMicrosecond);

// One Save: a new entry stored in its own transaction, synced to the disk.
void BM_StoreNewEntry(benchmark::State &state)
{
    store::Database database(benchDiary());
    store::RecordSet records(database, MDY);
    const std::string body(BodySize, 'b');
    int day = 0;
    for (auto _ : state) {
        records.AddNew();
        // The day cycles from 10 to 27, so the dates repeat every 18 saves.
        records.setEntryDate("06-" + std::to_string(10 + day++ % 18) + "-2024");
        records.setEntry(body);
        records.Update();
    }
}
BENCHMARK(BM_StoreNewEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreEditedEntry(benchmark::State &state)
{
    store::Database database(benchDiary());
    store::RecordSet records(database, MDY);
    std::string body(BodySize, 'e');
    int n = 0;
    for (auto _ : state) {
        // The first character cycles from a to z, so each Update stores a body that differs from
        // the one before.
        body[0] = char('a' + n++ % 26);
        records.setEntry(body);
        records.Update();
    }
}
BENCHMARK(BM_StoreEditedEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompactDatabase(benchmark::State &state)
{
    const auto &source = benchDiary();
    for (auto _ : state) {
        // scratchPath removes the previous iteration's output, so each compaction writes a new
        // file.
        const auto target = scratchPath("compact.mdb");
        store::compactDatabase(source, target);
    }
    state.counters["MB"] = double(std::filesystem::file_size(source)) / 1e6;
}
BENCHMARK(BM_CompactDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void runCp(const std::filesystem::path &from, const std::filesystem::path &to)
{
    const pid_t child = ::fork();
    // In the child, execlp replaces the process with cp; if that fails, _exit(127) ends the child
    // without running the parent's exit handlers.
    if (child == 0) {
        ::execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A cp that was killed or exited with a nonzero status throws.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cp failed");
}

// The same file copied by cp, as a yardstick; cp does not sync, the compaction does.
void BM_CopyWithCp(benchmark::State &state)
{
    const auto &source = benchDiary();
    for (auto _ : state)
        runCp(source, scratchPath("copy.mdb"));
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CopyWithCpAndSync(benchmark::State &state)
{
    const auto &source = benchDiary();
    for (auto _ : state) {
        const auto target = scratchPath("copy.mdb");
        runCp(source, target);
        // The fsync on the copy adds the cost of the sync that BM_CopyWithCp leaves out.
        const int fd = ::open(target.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_CopyWithCpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
