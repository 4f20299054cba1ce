#pragma once

#include <QIcon>

namespace windows {

// The windows' icons, our own drawings at the sizes the windows ask for.
QIcon diaryIcon(); // Main, Options and Splash
QIcon loginIcon();
QIcon compressIcon();

} // namespace windows
