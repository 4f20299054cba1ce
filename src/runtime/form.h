#pragma once

#include "window_id.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace runtime {

class WindowRegistry;

// A window of the program: a client area of a fixed size in twips on which controls are
// placed by their twips positions, an optional menu bar above it and an optional background
// picture painted at its own size from the client area's top-left corner.
class Form : public QWidget
{
    Q_OBJECT
public:
    Form(WindowRegistry &registry, WindowId id, Qt::WindowFlags flags);

    WindowId windowId() const { return m_id; }

    // The Load handler; the registry runs it once for every load.
    virtual void Load() { }

    QWidget *client() const { return m_client; }
    void setClientSizeTwips(int width, int height, bool resizable = false);
    void setMenuBar(QMenuBar *menuBar);
    void setBackgroundPicture(const QPixmap &picture);
    // A one-pixel border in the window frame colour around the client area, drawn by the
    // window itself: the single border of a window that has no caption bar, which no window
    // manager draws.
    void setDrawnSingleBorder();

    // Outer place and size in twips, border and caption bar included, even before the window
    // manager has framed the window. Left and Top keep the fractions they were given.
    float Left() const { return m_left; }
    float Top() const { return m_top; }
    void Move(float left, float top);
    double outerWidthTwips() const;
    double outerHeightTwips() const;

    // The button whose Click runs when Enter is pressed in the window, unless the focus is on
    // another button. A focused button takes Enter itself in every window.
    void setDefaultButton(QPushButton *button);

    // Places a control on the client area (or inside a container) by its twips rectangle.
    static void place(QWidget *control, double left, double top, double width, double height);

    // The controls on the client area in the order they were put there; raising a control
    // to the front does not change it.
    QList<QWidget *> controls() const;

    // Draws a line on the client area's surface, beneath the controls; it stays until the
    // window is destroyed.
    void Line(double x1, double y1, double x2, double y2, const QColor &color);

protected:
    // The close box unloads the window; a window may refuse or do more.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    virtual void closeBox(QCloseEvent *event);

    WindowRegistry &registry() const { return m_registry; }

private:
    WindowRegistry &m_registry;
    WindowId m_id;
    QVBoxLayout *m_layout;
    QWidget *m_client;
    QPushButton *m_defaultButton = nullptr;
    bool m_drawnBorder = false;
    float m_left = 0;
    float m_top = 0;
};

} // namespace runtime
