/*
 * Keeps a line's two twips end points and colour number, and has the window's client area repaint
 * whenever they change or the line is shown or hidden; the window reads them back through
 * twipsLine and paints the line itself.
 */
#include "line_control.h"

#include "form.h"
#include "system_color.h"

namespace runtime {

LineControl::LineControl(Form &parent)
    : QWidget(parent.client())
    , m_parent(parent)
{
    // Zero size, so the widget covers nothing and all of the line's drawing comes from the window.
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::setX1(double x1)
{
    // Each single-end setter passes the other three ends as they stand to setEnds, keeping one
    // repaint path.
    setEnds(x1, Y1(), X2(), Y2());
}

void LineControl::setY1(double y1)
{
    setEnds(X1(), y1, X2(), Y2());
}

void LineControl::setX2(double x2)
{
    setEnds(X1(), Y1(), x2, Y2());
}

void LineControl::setY2(double y2)
{
    setEnds(X1(), Y1(), X2(), y2);
}

void LineControl::setEnds(double x1, double y1, double x2, double y2)
{
    m_from = QPointF(x1, y1);
    m_to = QPointF(x2, y2);
    repaintWindow();
}

void LineControl::setBorderColor(quint32 number)
{
    m_borderColor = number;
    repaintWindow();
}

QColor LineControl::borderQColor() const
{
    return colorFromNumber(m_borderColor, palette());
}

TwipsLine LineControl::twipsLine() const
{
    return TwipsLine { m_from, m_to, borderQColor() };
}

void LineControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    repaintWindow();
}

void LineControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    repaintWindow();
}

void LineControl::repaintWindow()
{
    // The window paints the line, so it is the window's surface that needs painting again.
    if (QWidget *surface = parentWidget())
        surface->update();
}

} // namespace runtime
