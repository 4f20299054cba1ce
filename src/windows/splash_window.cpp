#include "splash_window.h"

#include "app/start_up_sequence.h"
#include "window_icons.h"

namespace windows {

Splash::Splash(runtime::WindowRegistry &registry, app::AppModule &app)
    : runtime::Form(registry, runtime::WindowId::Splash, Qt::FramelessWindowHint)
    , Label3(new runtime::Label(QStringLiteral("Please wait, loading"), client()))
    , m_app(app)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QString());
    setWindowIcon(diaryIcon());
    // No caption bar, so no frame from the window manager: the window draws its own border.
    setDrawnSingleBorder();
    setClientSizeTwips(6105, 4065);
    setBackgroundPicture(QPixmap(QStringLiteral(":/splash.png")));
    Label3->setObjectName(QStringLiteral("Label3"));
    place(Label3, 3480, 3720, 2535, 255);
    Label3->setTextColor(QColor(255, 255, 192));
}

void Splash::Load()
{
    app::runStartUpSequence(m_app, *this);
}

} // namespace windows
