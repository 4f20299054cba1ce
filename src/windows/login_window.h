#pragma once

#include "runtime/form.h"

#include <QLineEdit>
#include <QPushButton>

namespace app {
class AppModule;
}

namespace windows {

// The login gate: a user name and a password checked against the stored pair before the
// diary opens. Its Exit button and its close box end the program.
class Login : public runtime::Form
{
    Q_OBJECT
public:
    Login(runtime::WindowRegistry &registry, app::AppModule &app);

    void Load() override;

    void Command1_Click(); // the credential check
    void Command2_Click(); // Exit

    // The password test first; the user name is looked at only when the password passed.
    static bool credentialsMatch(const QString &typedUser, const QString &typedPassword,
                                 const QString &storedUser, const QString &storedPassword);

    QLineEdit *Userinput;
    QLineEdit *PassInput;
    QPushButton *Command1;
    QPushButton *Command2;

protected:
    void closeBox(QCloseEvent *event) override;

private:
    app::AppModule &m_app;
};

} // namespace windows
