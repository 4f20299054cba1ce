#include "rtf_color_table.h"

#include <algorithm>

namespace rtf {

namespace {

int component(int value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

void RtfColorTable::clear()
{
    m_colors.clear();
    m_red = m_green = m_blue = 0;
    m_given = false;
}

void RtfColorTable::setRed(int value)
{
    m_red = component(value);
    m_given = true;
}

void RtfColorTable::setGreen(int value)
{
    m_green = component(value);
    m_given = true;
}

void RtfColorTable::setBlue(int value)
{
    m_blue = component(value);
    m_given = true;
}

void RtfColorTable::finishEntry()
{
    // A real table has a few dozen entries; a damaged one must not grow without bound.
    constexpr qsizetype maxEntries = 65536;
    if (m_colors.size() < maxEntries)
        m_colors.append(m_given ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_given = false;
}

QColor RtfColorTable::color(int index) const
{
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
}

} // namespace rtf
