#pragma once

#include <chrono>
#include <filesystem>

namespace store {

// Writes a compacted copy of the diary at source as a new file at destination. Refuses
// (CompactTargetExists) when anything stands at destination, an empty file too. The source
// must not be held open by a record set; it is never changed, and on failure nothing is left
// at destination.
void compactDatabase(const std::filesystem::path &source, const std::filesystem::path &destination);

// Compacts the diary at path in place: the copy is written to a scratch file of a fresh
// unique name in the same folder, synced, and renamed over the diary in one step, so that the
// diary always exists whole under its own name. On failure the diary is as it was and the
// scratch file is gone. Close every record set and database on the diary first: the diary is
// held exclusively throughout, and while another connection has it open for longer than
// lockWait the compaction fails Busy.
inline constexpr std::chrono::milliseconds CompactionLockWait { 2000 };
void compactInPlace(const std::filesystem::path &path,
                    std::chrono::milliseconds lockWait = CompactionLockWait);

} // namespace store
