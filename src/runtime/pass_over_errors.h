#pragma once

#include "run_time_error.h"

namespace runtime {

// Runs one step of a handler whose errors are passed over: a run-time error skips the step
// and the handler goes on with the next one.
template<typename Step> void passOverErrors(Step &&step)
{
    try {
        step();
    } catch (const RunTimeError &) { }
}

} // namespace runtime
