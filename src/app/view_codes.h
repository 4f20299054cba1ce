#pragma once

#include <QtGlobal>

namespace app {

// The page that Main shows, held in gView.
enum ViewCode : quint8 {
    ViewNone = 0,
    ViewMenu = 1,
    ViewEntry = 2,
    ViewWelcome = 3,
};

// Automatic compaction is due when it is on and the stored value is above this.
inline constexpr qint16 CompressThreshold = 40;

} // namespace app
