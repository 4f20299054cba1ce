#pragma once

#include "app/password_hash.h"
#include "runtime/form.h"
#include "runtime/label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace app {
class AppModule;
}

namespace windows {

// The options dialog: password protection with the login user name and password, the sound
// and automatic compaction options, the diary's path, "Compress Now" and "Save". Its close box
// drops whatever was changed.
class Options : public runtime::Form
{
    Q_OBJECT
public:
    Options(runtime::WindowRegistry &registry, app::AppModule &app,
            app::PasswordHash passwordHash = app::PasswordHash());

    void Load() override;

    void chkPasswordProtection_Click();
    void Command1_Click(); // Compress Now
    void Command2_Click(); // Save

    QGroupBox *Frame1;
    QCheckBox *chkPasswordProtection;
    runtime::Label *Label1;
    QLineEdit *UserName;
    runtime::Label *Label2;
    QLineEdit *Password;
    QCheckBox *chkUseEncrypt;
    QGroupBox *Frame2;
    QCheckBox *chkCompress;
    runtime::Label *txtLastCompress;
    QPushButton *Command1;
    QPushButton *Command2;
    QCheckBox *chkSound;
    runtime::Label *Label3;
    QLineEdit *Text1;

private:
    void layOut();
    void saveProtection();

    app::AppModule &m_app;
    app::PasswordHash m_passwordHash;
};

} // namespace windows
