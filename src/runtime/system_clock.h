/*
 * The real Clock, on the system date and time and Qt's event loop.
 */
#pragma once

#include "clock.h"

namespace runtime {

class SystemClock : public Clock
{
public:
    QDate today() const override;
    double secondsSinceMidnight() const override;
    void runPendingEvents(double maxWaitSeconds) override;
};

} // namespace runtime
