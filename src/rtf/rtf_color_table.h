#pragma once

#include <QColor>
#include <QList>

namespace rtf {

// The colours of \colortbl. An entry without components is "auto": the text's default
// colour, which is why color() can answer an invalid QColor.
class RtfColorTable
{
public:
    void clear();
    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    void finishEntry();

    QColor color(int index) const;

private:
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_given = false;
};

} // namespace rtf
