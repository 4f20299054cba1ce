#include "twips_line.h"

#include "twips.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace runtime {

namespace {

// Rounds halves the same way on both sides of zero, so that a line moved by one pixel's
// twips lands exactly one pixel further wherever it stands.
QPoint pixelPoint(QPointF twips)
{
    return QPoint(int(std::floor(twips.x() / TwipsPerPixel + 0.5)),
                  int(std::floor(twips.y() / TwipsPerPixel + 0.5)));
}

} // namespace

void TwipsLine::paint(QPainter &painter) const
{
    QPen pen(color);
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint start = pixelPoint(from);
    const QPoint end = pixelPoint(to);
    if (start == end)
        painter.drawPoint(start);
    else
        painter.drawLine(start, end);
}

} // namespace runtime
