#include "system_color.h"

#include <array>

namespace runtime {

namespace {

struct PaletteEntry
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Title bars have no palette role of their own: the highlight colours stand for them, the
// inactive group for an inactive window's title bar.
constexpr std::array<PaletteEntry, 25> SystemColors = { {
    { QPalette::Active, QPalette::Button }, // 0 scroll bars
    { QPalette::Active, QPalette::Dark }, // 1 desktop
    { QPalette::Active, QPalette::Highlight }, // 2 active title bar
    { QPalette::Inactive, QPalette::Highlight }, // 3 inactive title bar
    { QPalette::Active, QPalette::Window }, // 4 menu bar
    { QPalette::Active, QPalette::Base }, // 5 window background
    { QPalette::Active, QPalette::Shadow }, // 6 window frame
    { QPalette::Active, QPalette::WindowText }, // 7 menu text
    { QPalette::Active, QPalette::Text }, // 8 window text
    { QPalette::Active, QPalette::HighlightedText }, // 9 title bar text
    { QPalette::Active, QPalette::Button }, // 10 active border
    { QPalette::Inactive, QPalette::Button }, // 11 inactive border
    { QPalette::Active, QPalette::Mid }, // 12 application workspace
    { QPalette::Active, QPalette::Highlight }, // 13 highlight
    { QPalette::Active, QPalette::HighlightedText }, // 14 highlighted text
    { QPalette::Active, QPalette::Button }, // 15 button face
    { QPalette::Active, QPalette::Dark }, // 16 button shadow
    { QPalette::Disabled, QPalette::Text }, // 17 grey text
    { QPalette::Active, QPalette::ButtonText }, // 18 button text
    { QPalette::Inactive, QPalette::HighlightedText }, // 19 inactive title bar text
    { QPalette::Active, QPalette::Light }, // 20 button highlight
    { QPalette::Active, QPalette::Shadow }, // 21 3-D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 22 3-D light
    { QPalette::Active, QPalette::ToolTipText }, // 23 tool tip text
    { QPalette::Active, QPalette::ToolTipBase }, // 24 tool tip background
} };

} // namespace

QColor systemColor(int index, const QPalette &palette)
{
    if (index < 0 || index >= int(SystemColors.size()))
        return QColor(Qt::black);
    const PaletteEntry &entry = SystemColors[index];
    return palette.color(entry.group, entry.role);
}

QColor colorFromNumber(quint32 number, const QPalette &palette)
{
    if (number & SystemColorFlag)
        return systemColor(int(number & ~SystemColorFlag), palette);
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace runtime
