#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

namespace store_test {

// How many power cuts a test tries: NEVRIN_POWER_CUT_POINTS when it is set, for a long run
// by hand; otherwise few enough for every build.
inline std::size_t powerCutPoints(std::size_t fallback)
{
    const char *value = std::getenv("NEVRIN_POWER_CUT_POINTS");
    if (!value || !*value)
        return fallback;
    return std::size_t(std::stoull(value));
}

} // namespace store_test
