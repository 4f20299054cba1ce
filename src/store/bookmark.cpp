/*
 * Converts a record key to its eight-byte little-endian bookmark and back, rejecting bytes of the
 * wrong length or bytes that decode to a key below 1.
 */
#include "bookmark.h"

namespace store {

namespace {
constexpr std::size_t KeySize = 8;
}

BookmarkBytes bookmarkForKey(std::int64_t key)
{
    BookmarkBytes bytes(KeySize, '\0');
    auto value = static_cast<std::uint64_t>(key);
    for (std::size_t i = 0; i < KeySize; ++i) {
        bytes[i] = static_cast<char>(value & 0xff);
        value >>= 8;
    }
    return bytes;
}

std::optional<std::int64_t> keyForBookmark(std::string_view bytes)
{
    if (bytes.size() != KeySize)
        return std::nullopt;
    std::uint64_t value = 0;
    // Reads from the last byte down, so the first byte ends up lowest: bytes 01 00 00 00 00 00 00
    // 00 give key 1.
    for (std::size_t i = KeySize; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    const auto key = static_cast<std::int64_t>(value);
    if (key <= 0) // AUTOINCREMENT keys start at 1
        return std::nullopt;
    return key;
}

} // namespace store
