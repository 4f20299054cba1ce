#pragma once

#include "twips_line.h"

#include <QWidget>

namespace runtime {

class Form;

// A line control: a straight line between two points of its window's client area, in twips.
// It has no area of its own; the window paints it beneath its other controls, and it takes
// no mouse or keyboard input.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    // The colour number a new line starts with: the system's window text colour.
    static constexpr quint32 DefaultBorderColor = 0x80000008u;

    explicit LineControl(Form &parent);

    double X1() const { return m_from.x(); }
    double Y1() const { return m_from.y(); }
    double X2() const { return m_to.x(); }
    double Y2() const { return m_to.y(); }
    void setX1(double x1);
    void setY1(double y1);
    void setX2(double x2);
    void setY2(double y2);
    void setEnds(double x1, double y1, double x2, double y2);

    // The colour as its number (fixed or system colour), and the colour it stands for now.
    quint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(quint32 number);
    QColor borderQColor() const;

    // The window that holds the line.
    Form &Parent() const { return m_parent; }

    // The line as its window paints it.
    TwipsLine twipsLine() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void repaintWindow();

    Form &m_parent;
    QPointF m_from;
    QPointF m_to;
    quint32 m_borderColor = DefaultBorderColor;
};

} // namespace runtime
