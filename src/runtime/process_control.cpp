#include "process_control.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>

namespace runtime {

void ProcessControl::endNow(int status)
{
    // Everything the program stores is already on disk (settings are synced on every write,
    // each diary store is its own transaction), so nothing is lost by leaving at once.
    std::fflush(nullptr);
    std::_Exit(status);
}

void ProcessControl::noWindowLoaded()
{
    // Queued, so that it also ends a run whose event loop has not started yet.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace runtime
