#pragma once

#include "file_call.h"

#include <cstddef>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace store_test {

// One state a disk may be left in when the power goes during a recorded run: the calls made
// before the cut, less the unsynced ones that never reached the disk; of an unsynced write
// that reached it in part, the sectors that did.
struct CrashPlan
{
    std::size_t prefix = 0;
    std::set<std::size_t> dropped;
    std::map<std::size_t, std::vector<bool>> tornSectors;
};

// The crash states of a recorded run. A write or truncation is durable once its file is
// synced, a new, renamed or removed name once the folder is; until then either may reach
// the disk or not, in any order, and a write may reach it sector by sector.
class CrashStateExplorer
{
public:
    static constexpr std::int64_t SectorSize = 512;

    // initialFiles: name -> bytes before the run, as inodes 0, 1, ... in their order.
    CrashStateExplorer(std::vector<FileCall> calls,
                       const std::map<std::string, std::string> &initialFiles);

    std::size_t callCount() const { return m_calls.size(); }
    // What the program had written to its standard output before the cut.
    std::string outputBefore(std::size_t prefix) const;
    // The states of one cut point: every call kept, every unsynced one dropped, each one
    // dropped alone, and randomPlans seeded mixtures of kept, dropped and torn.
    std::vector<CrashPlan> plans(std::size_t prefix, std::mt19937_64 &random,
                                 std::size_t randomPlans) const;
    // Name -> bytes that the folder holds in the state.
    std::map<std::string, std::string> disk(const CrashPlan &plan) const;

private:
    std::vector<std::size_t> unsynced(std::size_t prefix) const;
    std::size_t sectorsOf(const FileCall &write) const;

    std::vector<FileCall> m_calls;
    std::map<std::string, int> m_initialNames;
    std::map<int, std::string> m_initialContents;
};

} // namespace store_test
