#pragma once

#include <QTest>
#include <QtGlobal>

namespace testsupport {

// scripts/install-deps.sh installs every tool the tests use, and CI runs with the privileges
// they need: there, a test that would skip points at a broken machine and fails instead.
inline bool skipsAreFailures()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace testsupport

// Skips the current test when `available` is false (a tool or a privilege is missing), with
// `reason` as the message; under CI=true it fails with that message instead.
#define NEVRIN_SKIP_UNLESS(available, reason)                                                      \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (testsupport::skipsAreFailures())                                                   \
                QFAIL(reason " (CI=true: nothing a test needs may be missing)");                   \
            QSKIP(reason);                                                                         \
        }                                                                                          \
    } while (false)
