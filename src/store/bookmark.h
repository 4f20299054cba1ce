#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// A bookmark is a record's key as bytes (eight, little-endian), opaque to the layers above.
using BookmarkBytes = std::string;

BookmarkBytes bookmarkForKey(std::int64_t key);
// The key a bookmark names; nothing for bytes that no bookmark can be.
std::optional<std::int64_t> keyForBookmark(std::string_view bytes);

} // namespace store
