#pragma once

#include <QLabel>

namespace runtime {

// A label as the old windows had them: a transparent background, text that wraps at word
// boundaries within its width, and clicks from the mouse only (it never takes the focus).
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString &caption, QWidget *parent);

    void setTextColor(const QColor &color);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace runtime
