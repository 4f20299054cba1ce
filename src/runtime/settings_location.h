#pragma once

#include <QString>

namespace runtime {

// Where the per-user settings file of the application lives: the user's configuration
// folder (XDG_CONFIG_HOME when set), "Nevrin 96/Nevrin 96.ini".
QString userSettingsFile();

} // namespace runtime
