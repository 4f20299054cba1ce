#pragma once

#include "date_order.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// Every date's key is yyyymmdd; a text that is no date gets this one, after all dates.
inline constexpr std::int64_t NotADateSortKey = 100000000;

// The key that puts an "Entry Date" text in chronological order. Understood: yyyy-mm-dd
// (also with / or .), the fixed mm-dd-yyyy form, and short dates with / - or . in the
// locale's order, with four- or two-digit years (00-68 are 2000-2068, 69-99 are 1969-1999).
std::int64_t dateSortKey(std::string_view text, DateOrder order);

// Names the rules under which a diary's stored keys were last checked. Under other rules
// (another locale's order, a newer version of these rules) a text that was stored as no date
// may read as one, and then gets its key; every other stored key is kept.
std::string sortScheme(DateOrder order);

} // namespace store
