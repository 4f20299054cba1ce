#pragma once

#include <QColor>
#include <QPalette>

namespace runtime {

// Colours are numbered as the old windows stored them: 0x00BBGGRR for a fixed colour, or the
// high bit set and a system colour's index in the low bits. A system colour follows the
// user's colour scheme, so it is looked up in a palette each time it is used.
inline constexpr quint32 SystemColorFlag = 0x80000000u;

// The palette colour that plays the part of the old system colour `index`; an index that
// names no system colour gives black, as the system itself answered.
QColor systemColor(int index, const QPalette &palette);

// The colour a colour number stands for.
QColor colorFromNumber(quint32 number, const QPalette &palette);

} // namespace runtime
