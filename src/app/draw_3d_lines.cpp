/*
 * Gives a window's line controls an etched look by recolouring each line and drawing a second,
 * offset line on its parent in another system colour.
 */
#include "draw_3d_lines.h"

#include "runtime/form.h"
#include "runtime/line_control.h"
#include "runtime/system_color.h"
#include "runtime/twips.h"

#include <cmath>

namespace app {

namespace {

constexpr quint32 InactiveTitleBar = runtime::SystemColorFlag | 3;
constexpr quint32 TitleBarText = runtime::SystemColorFlag | 9;

} // namespace

void Draw3DLines(runtime::Form &window)
{
    // Taken once: the lines drawn below are no controls, so the list cannot change meanwhile.
    const QList<QWidget *> controls = window.controls();
    // One pixel in twips, the same on both axes, is the offset of the drawn line.
    const double pixelWidth = runtime::TwipsPerPixel;
    const double pixelHeight = runtime::TwipsPerPixel;
    for (QWidget *control : controls) {
        auto *line = qobject_cast<runtime::LineControl *>(control);
        if (!line)
            continue;
        line->setBorderColor(InactiveTitleBar);
        runtime::Form &surface = line->Parent();
        const QColor highlight = runtime::colorFromNumber(TitleBarText, surface.palette());
        // A line from (0,0) to (1000,0) has width 1000 over height 0, so its copy goes one pixel
        // lower; from (0,0) to (500,500) the two are equal and it goes one pixel right.
        if (std::abs(line->X2() - line->X1()) > std::abs(line->Y2() - line->Y1())) {
            surface.Line(line->X1(), line->Y1() + pixelHeight, line->X2(), line->Y2() + pixelHeight,
                         highlight);
        } else {
            surface.Line(line->X1() + pixelWidth, line->Y1(), line->X2() + pixelWidth, line->Y2(),
                         highlight);
        }
    }
}

} // namespace app
