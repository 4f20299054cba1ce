#pragma once

#include "store_error.h"

#include <filesystem>

namespace store {

// The kind that a failed file call's errno stands for.
StoreErrorKind fileErrorKind(int error);

// Flushes a file, or a folder's entries (so that a rename in it survives a power loss), to
// the disk. Throws StoreError naming what.
void syncFile(int fd, const std::filesystem::path &what);
void syncFolder(const std::filesystem::path &folder);

} // namespace store
