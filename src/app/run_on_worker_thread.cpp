#include "run_on_worker_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

namespace app {

namespace {

// A close request from the platform is no user input, and so is not held back with it.
class CloseRefusal : public QObject
{
public:
    CloseRefusal() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseRefusal() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void runOnWorkerThread(const std::function<void()> &work)
{
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    QObject waker;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // An event posted to this thread wakes it from waiting for events.
        QMetaObject::invokeMethod(
            &waker, [] {}, Qt::QueuedConnection);
    }));
    const CloseRefusal refusal;
    worker->start();
    // Not a nested event loop: windows unloaded before the work began are deleted only once
    // the caller's handler has returned, as they would be without the wait.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                        | QEventLoop::WaitForMoreEvents);
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace app
