#pragma once

#include <filesystem>

namespace store {

// Makes a new diary with an empty record source at path. Refuses (StoreError) when anything
// already stands at path; a half-made file is removed again.
void createEmptyDiary(const std::filesystem::path &path);

} // namespace store
