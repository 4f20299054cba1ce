#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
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

// A fresh seed for every run, or NEVRIN_POWER_CUT_SEED to repeat the run that a failure
// named.
inline std::uint64_t powerCutSeed()
{
    const char *value = std::getenv("NEVRIN_POWER_CUT_SEED");
    if (!value || !*value)
        return std::random_device()();
    return std::stoull(value);
}

inline std::string seedNote(std::uint64_t seed)
{
    return "seed " + std::to_string(seed) + " (NEVRIN_POWER_CUT_SEED=" + std::to_string(seed)
        + " repeats this run)";
}

} // namespace store_test
