#pragma once

#include <functional>

namespace app {

// Runs work on a thread of its own while this thread's pending events run: windows repaint
// and timers tick, but the user's input waits until the work is done and requests to close a
// window are refused meanwhile, so that nothing the user does can act on a half-done job.
// An exception that work throws is thrown again here.
void runOnWorkerThread(const std::function<void()> &work);

} // namespace app
