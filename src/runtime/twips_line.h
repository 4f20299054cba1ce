#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace runtime {

// A straight line between two points given in twips, one pixel wide; both end points are
// part of it, so a line of no length is one pixel.
struct TwipsLine
{
    QPointF from;
    QPointF to;
    QColor color;

    void paint(QPainter &painter) const;
};

} // namespace runtime
