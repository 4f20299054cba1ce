/*
 * Turns a QLabel into a transparent, wrapping, plain-text label that never takes the focus, and
 * turns left-button releases and double-clicks into the clicked and doubleClicked signals, still
 * passing each event on to QLabel.
 */
#include "label.h"

#include <QMouseEvent>

namespace runtime {

Label::Label(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

void Label::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only if the button is released inside the label, so moving off before letting
    // go drops it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace runtime
