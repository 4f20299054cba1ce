#include "form.h"

#include "line_control.h"
#include "program_font.h"
#include "system_color.h"
#include "twips.h"
#include "twips_line.h"
#include "window_frame.h"
#include "window_registry.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace runtime {

namespace {

// The client area paints, bottom up, the window's background picture unscaled from its
// top-left corner (what falls outside the area is cut off), the lines drawn on the window and
// its line controls; the other controls paint themselves above. It keeps its controls in
// the order they came, which raising one to the front would change in children().
class ClientArea : public QWidget
{
public:
    explicit ClientArea(QWidget *parent)
        : QWidget(parent)
    { }

    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }

    void addLine(const TwipsLine &line)
    {
        m_lines.append(line);
        update();
    }

    QList<QWidget *> controls() const
    {
        QList<QWidget *> widgets;
        for (QObject *child : m_order) {
            if (child->isWidgetType())
                widgets.append(static_cast<QWidget *>(child));
        }
        return widgets;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_picture.isNull())
            painter.drawPixmap(0, 0, m_picture);
        for (const TwipsLine &line : std::as_const(m_lines))
            line.paint(painter);
        for (QWidget *control : controls()) {
            if (auto *line = qobject_cast<LineControl *>(control); line && !line->isHidden())
                line->twipsLine().paint(painter);
        }
    }

    void childEvent(QChildEvent *event) override
    {
        // A child that is being added is not fully built yet: only its QObject part is safe.
        if (event->added())
            m_order.append(event->child());
        else if (event->removed())
            m_order.removeOne(event->child());
        QWidget::childEvent(event);
    }

private:
    QPixmap m_picture;
    QList<TwipsLine> m_lines;
    QList<QObject *> m_order;
};

} // namespace

Form::Form(WindowRegistry &registry, WindowId id, Qt::WindowFlags flags)
    : QWidget(nullptr, flags | Qt::Window)
    , m_registry(registry)
    , m_id(id)
    , m_layout(new QVBoxLayout(this))
    , m_client(new ClientArea(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    m_client->setObjectName(QStringLiteral("client"));
    // The layouts were made for this font; the platform's own would not fit them.
    setFont(programFont());
}

void Form::setClientSizeTwips(int width, int height, bool resizable)
{
    const QSize size(twipsToPixels(width), twipsToPixels(height));
    if (resizable) {
        m_client->setMinimumSize(0, 0);
        m_client->resize(size);
        m_layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        resize(size.width(),
               size.height()
                   + (m_layout->menuBar() ? m_layout->menuBar()->sizeHint().height() : 0));
    } else {
        m_client->setFixedSize(size);
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    m_layout->activate();
}

void Form::setMenuBar(QMenuBar *menuBar)
{
    m_layout->setMenuBar(menuBar);
    m_layout->activate();
}

void Form::setBackgroundPicture(const QPixmap &picture)
{
    static_cast<ClientArea *>(m_client)->setPicture(picture);
}

void Form::setDrawnSingleBorder()
{
    m_drawnBorder = true;
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->activate();
}

void Form::paintEvent(QPaintEvent *event)
{
    if (m_drawnBorder) {
        constexpr int WindowFrameColor = 6;
        QPainter painter(this);
        painter.setPen(systemColor(WindowFrameColor, palette()));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QWidget::paintEvent(event);
}

void Form::Move(float left, float top)
{
    m_left = left;
    m_top = top;
    move(static_cast<int>(std::floor(left / TwipsPerPixel)),
         static_cast<int>(std::floor(top / TwipsPerPixel)));
}

double Form::outerWidthTwips() const
{
    const QMargins frame = windowFrameMargins(*this);
    return pixelsToTwips(width() + frame.left() + frame.right());
}

double Form::outerHeightTwips() const
{
    const QMargins frame = windowFrameMargins(*this);
    return pixelsToTwips(height() + frame.top() + frame.bottom());
}

void Form::place(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

QList<QWidget *> Form::controls() const
{
    return static_cast<ClientArea *>(m_client)->controls();
}

void Form::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    static_cast<ClientArea *>(m_client)->addLine(TwipsLine { { x1, y1 }, { x2, y2 }, color });
}

void Form::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    button->setDefault(true);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A focused command button takes Enter itself, whether or not the window has a default
    // button; Enter that any other control passes on belongs to the default button.
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget());
        focused && focused->isEnabled()) {
        focused->click();
        return;
    }
    if (m_defaultButton && m_defaultButton->isEnabled()) {
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    closeBox(event);
}

void Form::closeBox(QCloseEvent *event)
{
    // The window goes through the registry, which destroys it later; Qt only hides it now.
    event->accept();
    m_registry.unload(m_id);
}

} // namespace runtime
