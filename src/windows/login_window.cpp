/*
 * Shows the login window and checks the typed name and password against the pair kept in the
 * application module. A match hides and unloads this window and the splash window, then hands
 * control to enterDiary. A mismatch shows a notice and leaves both fields as typed, so the user
 * can correct them. Exit and the close box both end the program with code 0.
 */
#include "login_window.h"

#include "app/app_module.h"
#include "app/password_hash.h"
#include "app/start_up_sequence.h"
#include "runtime/message_boxes.h"
#include "runtime/uncaught_error_path.h"
#include "window_icons.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace windows {

namespace {

const QString WrongCredentials = QStringLiteral(
    "Notice! Your Login Name or Password was incorrect!\r\nPlease try again\r\nError 53");

} // namespace

Login::Login(runtime::WindowRegistry &registry, app::AppModule &app)
    : runtime::Form(registry, runtime::WindowId::Login,
                    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint)
    , Userinput(new QLineEdit(client()))
    , PassInput(new QLineEdit(client()))
    , Command1(new QPushButton(QStringLiteral("&Login"), client()))
    , Command2(new QPushButton(QStringLiteral("Exit"), client()))
    , m_app(app)
{
    setObjectName(QStringLiteral("Login"));
    setWindowTitle(QStringLiteral("Nevrin 96 Login"));
    setWindowIcon(loginIcon());
    setClientSizeTwips(5865, 3480);
    setBackgroundPicture(QPixmap(QStringLiteral(":/login_background.png")));

    Userinput->setObjectName(QStringLiteral("Userinput"));
    place(Userinput, 2415, 1590, 2685, 285);
    PassInput->setObjectName(QStringLiteral("PassInput"));
    place(PassInput, 2415, 1980, 2685, 285);
    PassInput->setEchoMode(QLineEdit::Password);
    // The password field masks what is typed; the style sheet chooses the mask character by its
    // code point.
    PassInput->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 840, 2880, 1335, 375);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 3480, 2880, 1335, 375);
    setDefaultButton(Command1);

    // Tab runs name, password, Login, Exit, and focus starts in the name field.
    setTabOrder(Userinput, PassInput);
    setTabOrder(PassInput, Command1);
    setTabOrder(Command1, Command2);
    Userinput->setFocus();

    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    errors.connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Login::Load()
{
    m_app.CenterForm(*this);
}

bool Login::credentialsMatch(const QString &typedUser, const QString &typedPassword,
                             const QString &storedUser, const QString &storedPassword)
{
    // The typed password is tested against the stored value by PasswordHash::matches alone. Only
    // on a pass are the names compared, lower-cased on both sides, so "Ana" typed matches "ANA"
    // stored.
    if (!app::PasswordHash::matches(typedPassword, storedPassword))
        return false;
    return typedUser.toLower() == storedUser.toLower();
}

void Login::Command1_Click()
{
    // Both fields are read as typed, with no trimming, so a trailing space in the name makes the
    // pair fail. A failure keeps this window shown and loaded.
    if (!credentialsMatch(Userinput->text(), PassInput->text(), m_app.gUserName, m_app.gPassword)) {
        m_app.platform().messages.msgBox(WrongCredentials, runtime::MsgBoxStyle::OkOnly);
        return;
    }
    runtime::WindowRegistry &windows = registry();
    windows.hide(runtime::WindowId::Login);
    // The splash window is unloaded here too, so after a correct login neither start-up window
    // stays loaded.
    windows.unload(runtime::WindowId::Splash);
    // From here on this window is gone for the program: only the shared module is used.
    windows.unload(runtime::WindowId::Login);
    app::enterDiary(m_app);
}

void Login::Command2_Click()
{
    // Exit ends the program at once with code 0, with no confirmation.
    m_app.platform().program.endNow(0);
}

void Login::closeBox(QCloseEvent *event)
{
    // Only the user's close request arrives here; the unload after a correct login does not.
    event->accept();
    // The close is accepted first, and the end is then run through the error path, so a failure
    // there is handled like one from a button.
    m_app.errors().run([this] { m_app.platform().program.endNow(0); });
}

} // namespace windows
