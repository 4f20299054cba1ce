/*
 * The real ProgramControl: endNow leaves the process, and noWindowLoaded quits the event loop.
 */
#pragma once

#include "program_control.h"

namespace runtime {

class ProcessControl : public ProgramControl
{
public:
    [[noreturn]] void endNow(int status) override;
    void noWindowLoaded() override;
};

} // namespace runtime
