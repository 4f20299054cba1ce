#pragma once

#include "clock.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "program_control.h"

#include <QString>

namespace runtime {

// What the program takes from the machine it runs on, chosen once at start-up: the real
// implementations in the program, scripted ones in tests.
struct Platform
{
    MessageBoxes &messages;
    Clock &clock;
    ProgramControl &program;
    FileDialogs &dialogs;
    QString settingsFile; // the per-user settings file
    QString programFolder; // the folder that holds the program file
};

} // namespace runtime
