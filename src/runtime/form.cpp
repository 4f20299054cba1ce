#include "form.h"

#include "twips.h"
#include "window_registry.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace runtime {

namespace {

// The client area paints the window's background picture unscaled from its top-left corner;
// what falls outside the area is cut off.
class ClientArea : public QWidget
{
public:
    explicit ClientArea(QWidget *parent)
        : QWidget(parent)
    {
    }

    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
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
}

void Form::setClientSizeTwips(int width, int height, bool resizable)
{
    const QSize size(twipsToPixels(width), twipsToPixels(height));
    if (resizable) {
        m_client->setMinimumSize(0, 0);
        m_client->resize(size);
        m_layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        resize(size.width(), size.height() + (m_layout->menuBar() ? m_layout->menuBar()->sizeHint().height() : 0));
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

void Form::Move(float left, float top)
{
    m_left = left;
    m_top = top;
    move(static_cast<int>(std::floor(left / TwipsPerPixel)),
         static_cast<int>(std::floor(top / TwipsPerPixel)));
}

double Form::outerWidthTwips() const
{
    return pixelsToTwips(frameGeometry().width());
}

double Form::outerHeightTwips() const
{
    return pixelsToTwips(frameGeometry().height());
}

void Form::place(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(twipsRect(left, top, width, height));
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
