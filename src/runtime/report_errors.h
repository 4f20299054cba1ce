#pragma once

#include "message_boxes.h"
#include "run_time_error.h"

namespace runtime {

// Tells the user what failed: the error's own text, with the exclamation icon and OK, under
// the application title.
inline void showErrorText(MessageBoxes &messages, const RunTimeError &error)
{
    messages.msgBox(error.text(), MsgBoxStyle::Exclamation);
}

// Runs one step of a user's command that may fail without ending anything: a run-time error
// is shown and the step is left as it stood. Returns whether the step succeeded.
template<typename Step> bool reportingErrors(MessageBoxes &messages, Step &&step)
{
    try {
        step();
        return true;
    } catch (const RunTimeError &error) {
        showErrorText(messages, error);
        return false;
    }
}

} // namespace runtime
