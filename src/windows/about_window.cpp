/*
 * Builds the about box: an OK button and two pale-yellow labels over a background picture, in a
 * tool window with only a title and a close box. The OK click goes through the application's error
 * path and unloads the window through the registry. Load centres it.
 */
#include "about_window.h"

#include "app/app_module.h"
#include "runtime/uncaught_error_path.h"

namespace windows {

About::About(runtime::WindowRegistry &registry, app::AppModule &app)
    : runtime::Form(registry, runtime::WindowId::About,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint)
    , Command1(new QPushButton(QStringLiteral("OK"), client()))
    , Label3(new runtime::Label(QStringLiteral("Thank you for using Nevrin 96"), client()))
    , Label4(new runtime::Label(
          QStringLiteral("Please read the beta.txt file for more information about this beta "
                         "release, and how to submit bugs."),
          client()))
    , m_app(app)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About..."));
    // Sizes are in twips. The client area is 6120 by 4020, and place takes left, top, width and
    // height in the same unit. For example, OK's right edge at 4560 + 1455 = 6015 stays inside
    // 6120.
    setClientSizeTwips(6120, 4020);
    setBackgroundPicture(QPixmap(QStringLiteral(":/about_background.png")));

    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 4560, 3600, 1455, 375);
    setDefaultButton(Command1);
    Label3->setObjectName(QStringLiteral("Label3"));
    place(Label3, 2760, 1920, 3255, 255);
    Label4->setObjectName(QStringLiteral("Label4"));
    place(Label4, 240, 2265, 2535, 1140);
    for (runtime::Label *label : { Label3, Label4 })
        label->setTextColor(QColor(255, 255, 192));

    // Unloading goes through the registry by WindowId rather than closing the widget directly.
    m_app.errors().connect(Command1, &QPushButton::clicked, this,
                           [this] { this->registry().unload(runtime::WindowId::About); });
    Command1->setFocus();
}

void About::Load()
{
    m_app.CenterForm(*this);
}

} // namespace windows
