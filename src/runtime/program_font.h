#pragma once

#include <QFont>

namespace runtime {

// The font that the windows and every control without a font of its own use: the old
// runtime's 8-point sans serif. Where the layouts name "MS Sans Serif", which Linux lacks,
// a metric match of Arial stands in: the platform's wider fallback would cut captions off.
QFont programFont();

} // namespace runtime
