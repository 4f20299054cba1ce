// Compaction rewrites the whole diary and syncs it before the rename; the floor for that is
// copying the same bytes and syncing them. Both run in the same process on the same file, and
// the ratio of their times is printed at the end.

#include "diary_filler.h"

#include "store/compaction.h"
#include "store/create_empty_diary.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int Entries = 43200; // of 4 KB each: about 200 MB
constexpr const char *CompactName = "BM_CompactInPlace";
constexpr const char *CopyName = "BM_CopyAndSync";

class BenchFolder
{
public:
    BenchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_compaction-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
        store::createEmptyDiary(diary());
        testsupport::addEntries(diary(), Entries, 4096);
    }
    ~BenchFolder() { std::filesystem::remove_all(m_path); }

    std::filesystem::path diary() const { return m_path / "diary.mdb"; }
    std::filesystem::path copy() const { return m_path / "copy.mdb"; }

private:
    std::filesystem::path m_path;
};

BenchFolder &folder()
{
    static BenchFolder made;
    return made;
}

void BM_CompactInPlace(benchmark::State &state)
{
    const auto diary = folder().diary();
    for (auto _ : state)
        store::compactInPlace(diary);
    state.counters["MB"] = double(std::filesystem::file_size(diary)) / 1e6;
}

void BM_CopyAndSync(benchmark::State &state)
{
    const std::string command = "cp --reflink=never '" + folder().diary().string() + "' '"
        + folder().copy().string() + "' && sync '" + folder().copy().string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp or sync failed");
        state.PauseTiming();
        std::filesystem::remove(folder().copy());
        state.ResumeTiming();
    }
    state.counters["MB"] = double(std::filesystem::file_size(folder().diary())) / 1e6;
}

// Reports as the console does, and keeps each benchmark's mean time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const
    {
        const auto compact = m_seconds.find(CompactName);
        const auto copy = m_seconds.find(CopyName);
        if (compact == m_seconds.end() || copy == m_seconds.end() || copy->second <= 0)
            return;
        std::printf("compaction / (cp + sync) = %.2f\n", compact->second / copy->second);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

BENCHMARK(BM_CopyAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CompactInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    folder(); // made before any timing starts
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
