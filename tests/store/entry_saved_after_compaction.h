#pragma once

namespace store_test {

// The entry that the compactor stores in the diary once the compaction has returned.
inline constexpr const char *SavedAfterCompactionDate = "12/31/2030";
inline constexpr const char *SavedAfterCompactionBody = "{\\rtf1 stored after the compaction}";

} // namespace store_test
