#pragma once

#include <QMargins>

class QWidget;

namespace runtime {

// The border and caption bar that the window manager puts around a top-level window, in
// pixels. On X11 the window manager tells a window's frame only after it was first shown; a
// window not shown yet borrows the frame of a shown window of its kind, or else takes the
// platform's usual border and caption bar. A frameless window has none.
QMargins windowFrameMargins(const QWidget &window);

} // namespace runtime
