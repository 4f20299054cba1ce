#pragma once

#include <QDate>

namespace runtime {

// The system date and the clock of seconds since midnight, and the one place where the
// program lets the event loop run while it waits, so that tests can move time themselves.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDate today() const = 0;
    virtual double secondsSinceMidnight() const = 0;

    // Runs pending events, blocking for at most maxWaitSeconds when none are pending.
    virtual void runPendingEvents(double maxWaitSeconds) = 0;
};

} // namespace runtime
