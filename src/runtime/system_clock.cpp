#include "system_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <cmath>

namespace runtime {

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

double SystemClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void SystemClock::runPendingEvents(double maxWaitSeconds)
{
    if (maxWaitSeconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The timer guarantees a wake-up; any other event wakes the loop earlier. Either way the
    // thread sleeps instead of spinning while nothing happens.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(static_cast<int>(std::ceil(maxWaitSeconds * 1000.0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace runtime
