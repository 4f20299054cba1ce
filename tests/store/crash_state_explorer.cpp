/*
 * Replays a recorded run's file calls on an in-memory folder to build the states a power cut could
 * leave. For a cut after prefix calls, unsynced finds the changes not yet synced, and plans turns
 * them into CrashPlans that keep, drop or tear them. disk then applies the kept calls and reached
 * sectors to copies of the initial files.
 */
#include "crash_state_explorer.h"

#include <algorithm>

namespace store_test {

namespace {

// Writes bytes at offset, zero-filling any gap past the end. Where the bytes run past the end,
// replace overwrites what exists and appends the rest, so content grows as a file would.
void writeInto(std::string &content, std::int64_t offset, std::string_view bytes)
{
    if (content.size() < std::size_t(offset))
        content.resize(std::size_t(offset), '\0');
    content.replace(std::size_t(offset), bytes.size(), bytes);
}

} // namespace

CrashStateExplorer::CrashStateExplorer(std::vector<FileCall> calls,
                                       const std::map<std::string, std::string> &initialFiles)
    : m_calls(std::move(calls))
{
    // Initial files get inodes 0, 1, ... in the map's name order, and disk looks their contents up
    // by these numbers.
    int inode = 0;
    for (const auto &[name, bytes] : initialFiles) {
        m_initialNames[name] = inode;
        m_initialContents[inode++] = bytes;
    }
}

std::string CrashStateExplorer::outputBefore(std::size_t prefix) const
{
    std::string output;
    for (std::size_t i = 0; i < prefix; ++i) {
        if (m_calls[i].kind == FileCall::Kind::Output)
            output += m_calls[i].bytes;
    }
    return output;
}

// A data call stays open while no SyncFile of the same inode follows it before the cut, and a name
// call while no SyncFolder does. Syncs after the cut do not count.
std::vector<std::size_t> CrashStateExplorer::unsynced(std::size_t prefix) const
{
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < prefix; ++i) {
        const FileCall &call = m_calls[i];
        if (!call.changesData() && !call.changesNames())
            continue;
        const auto syncs = [&call](const FileCall &later) {
            return call.changesData()
                ? later.kind == FileCall::Kind::SyncFile && later.inode == call.inode
                : later.kind == FileCall::Kind::SyncFolder;
        };
        const auto end = m_calls.begin() + std::ptrdiff_t(prefix);
        if (std::none_of(m_calls.begin() + std::ptrdiff_t(i) + 1, end, syncs))
            open.push_back(i);
    }
    return open;
}

// Counts the sectors a write touches: offset 500 with 100 bytes ends at 599, which spans sectors 0
// and 1, giving 2. An empty write touches none.
std::size_t CrashStateExplorer::sectorsOf(const FileCall &write) const
{
    if (write.bytes.empty())
        return 0;
    const std::int64_t last = write.offset + std::int64_t(write.bytes.size()) - 1;
    return std::size_t(last / SectorSize - write.offset / SectorSize + 1);
}

std::vector<CrashPlan> CrashStateExplorer::plans(std::size_t prefix, std::mt19937_64 &random,
                                                 std::size_t randomPlans) const
{
    const std::vector<std::size_t> open = unsynced(prefix);
    std::vector<CrashPlan> plans;
    // The first plan keeps every call before the cut; with nothing unsynced it is the only state.
    plans.push_back({ prefix, {}, {} });
    if (open.empty())
        return plans;
    plans.push_back({ prefix, { open.begin(), open.end() }, {} });
    for (const std::size_t call : open)
        plans.push_back({ prefix, { call }, {} });
    for (std::size_t n = 0; n < randomPlans; ++n) {
        CrashPlan plan { prefix, {}, {} };
        for (const std::size_t call : open) {
            // Each open call is kept on 0, dropped on 1 and torn on 2. Only a write spanning
            // several sectors can tear; any other call keeps on 2.
            const int fate = std::uniform_int_distribution<int>(0, 2)(random);
            const std::size_t sectors =
                m_calls[call].kind == FileCall::Kind::Write ? sectorsOf(m_calls[call]) : 0;
            if (fate == 1) {
                plan.dropped.insert(call);
            } else if (fate == 2 && sectors > 1) {
                // Each sector of the write reaches the disk or not with even odds, independent of
                // the others.
                std::vector<bool> reached(sectors);
                for (std::size_t s = 0; s < sectors; ++s)
                    reached[s] = std::bernoulli_distribution(0.5)(random);
                plan.tornSectors[call] = std::move(reached);
            }
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

std::map<std::string, std::string> CrashStateExplorer::disk(const CrashPlan &plan) const
{
    // Each state replays from copies of the initial folder, so plans do not affect one another.
    std::map<std::string, int> names = m_initialNames;
    std::map<int, std::string> contents = m_initialContents;
    for (std::size_t i = 0; i < plan.prefix; ++i) {
        if (plan.dropped.count(i))
            continue;
        const FileCall &call = m_calls[i];
        switch (call.kind) {
        case FileCall::Kind::Create:
            names[call.name] = call.inode;
            break;
        case FileCall::Kind::Rename:
            // The new name stands for the file even where its creation did not persist.
            names[call.newName] = call.inode;
            names.erase(call.name);
            break;
        case FileCall::Kind::Unlink:
            names.erase(call.name);
            break;
        case FileCall::Kind::Truncate:
            contents[call.inode].resize(std::size_t(call.offset));
            break;
        case FileCall::Kind::Write: {
            const auto torn = plan.tornSectors.find(i);
            if (torn == plan.tornSectors.end()) {
                writeInto(contents[call.inode], call.offset, call.bytes);
                break;
            }
            // Piece by piece, each piece within one sector of the disk.
            std::int64_t offset = call.offset;
            const std::int64_t end = call.offset + std::int64_t(call.bytes.size());
            for (std::size_t sector = 0; offset < end; ++sector) {
                // A piece ends at the next sector boundary or at the write's end: offset 500 with
                // 100 bytes gives 500-512 for sector 0 and 512-600 for sector 1.
                const std::int64_t pieceEnd = std::min(end, (offset / SectorSize + 1) * SectorSize);
                // Only pieces marked reached are written; the others leave the old bytes in place.
                if (torn->second[sector]) {
                    const auto piece = std::string_view(call.bytes)
                                           .substr(std::size_t(offset - call.offset),
                                                   std::size_t(pieceEnd - offset));
                    writeInto(contents[call.inode], offset, piece);
                }
                offset = pieceEnd;
            }
            break;
        }
        default:
            break;
        }
    }
    std::map<std::string, std::string> files;
    // Only names still present are listed, so a file whose names were all removed drops out.
    for (const auto &[name, inode] : names)
        files[name] = contents[inode];
    return files;
}

} // namespace store_test
