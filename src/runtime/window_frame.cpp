/*
 * Works out the border and caption margins of a top-level window by trying three sources in turn.
 * The first is the gap between its own frame geometry and geometry. The second is that gap on
 * another visible framed top-level window, preferring one whose tool-window status matches. The
 * last is the style's sub-window frame width and title bar height.
 */
#include "window_frame.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace runtime {

namespace {

// Each margin is the distance from an edge of the frame rectangle to the same edge of the inner
// rectangle; all four are zero when the rectangles coincide, which the caller reads as a frame not
// yet known.
QMargins knownFrame(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

bool isFramed(const QWidget &window)
{
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Tool windows have a caption bar of their own size on some desktops.
bool sameKind(const QWidget &a, const QWidget &b)
{
    return (a.windowType() == Qt::Tool) == (b.windowType() == Qt::Tool);
}

} // namespace

QMargins windowFrameMargins(const QWidget &window)
{
    if (!isFramed(window))
        return QMargins();
    if (const QMargins own = knownFrame(window); !own.isNull())
        return own;
    QMargins borrowed;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !isFramed(*other))
            continue;
        const QMargins frame = knownFrame(*other);
        if (frame.isNull())
            continue;
        if (sameKind(*other, window))
            return frame;
        // A frame from a window of the other kind is only a fallback that any later one replaces,
        // while a window of the same kind returns at once.
        borrowed = frame;
    }
    if (!borrowed.isNull())
        return borrowed;
    const QStyle *style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The caption is added to the top only: border 4 and caption 20 give margins 4, 24, 4, 4.
    return QMargins(border, border + caption, border, border);
}

} // namespace runtime
