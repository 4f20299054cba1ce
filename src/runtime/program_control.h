#pragma once

namespace runtime {

// Thrown by a scripted ProgramControl instead of ending the process, so that a test can
// watch a handler stop where the program would have ended. The real one never throws it.
struct ProgramEnded
{
    int status = 0;
};

// Ending the program: at once (the Exit commands and the uncaught-error path), or when the
// last loaded window has gone.
class ProgramControl
{
public:
    virtual ~ProgramControl() = default;

    // Ends the process with the status; no further code of the program runs.
    virtual void endNow(int status) = 0;

    // The last loaded window was unloaded: the event loop ends and the program with it.
    virtual void noWindowLoaded() = 0;
};

} // namespace runtime
