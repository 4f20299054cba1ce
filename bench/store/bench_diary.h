#pragma once

#include <filesystem>

namespace store_bench {

inline constexpr int EntryCount = 100000;
inline constexpr std::size_t BodySize = 1500;

// The generated diary, made on first use in a temporary folder that is removed at exit.
const std::filesystem::path &benchDiary();
// A path in that folder where nothing stands yet.
std::filesystem::path scratchPath(const char *name);

} // namespace store_bench
