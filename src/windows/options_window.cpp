/*
 * Builds the options dialog and moves settings between it and the application module. The
 * constructor creates every control already parented and named, places them with layOut, and wires
 * the check box and both buttons through the module's error path. Load copies the module's current
 * values into the controls, and the check box's handler then enables or disables the login boxes.
 * Save writes the password settings first through saveProtection, then each other value into both
 * the module's fields and the settings store, and closes the dialog through the registry. Compress
 * Now hands off to the module.
 */
#include "options_window.h"

#include "app/app_module.h"
#include "runtime/uncaught_error_path.h"
#include "window_icons.h"

#include <iterator>

namespace windows {

namespace {

// Sets a control's object name and returns the same pointer, so each control can be created,
// parented and named within a single member initializer.
template<typename Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// Converts a box's state into the runtime's Boolean, the form in which the module's g-fields are
// held and compared against runtime::BoolTrue.
runtime::Boolean checked(const QCheckBox *box)
{
    return runtime::toBoolean(box->isChecked());
}

} // namespace

// Members are initialized in declaration order, and each frame is declared before the controls
// that take it as parent, so Frame1 and Frame2 already exist when their children are made. Load
// replaces the compaction label's text set here.
Options::Options(runtime::WindowRegistry &registry, app::AppModule &app,
                 app::PasswordHash passwordHash)
    : runtime::Form(registry, runtime::WindowId::Options, Qt::WindowFlags())
    , Frame1(named(new QGroupBox(QStringLiteral("Security Options"), client()), "Frame1"))
    , chkPasswordProtection(named(new QCheckBox(QStringLiteral("Password Protection"), Frame1),
                                  "chkPasswordProtection"))
    , Label1(named(new runtime::Label(QStringLiteral("Username:"), Frame1), "Label1"))
    , UserName(named(new QLineEdit(Frame1), "UserName"))
    , Label2(named(new runtime::Label(QStringLiteral("Password:"), Frame1), "Label2"))
    , Password(named(new QLineEdit(Frame1), "Password"))
    , chkUseEncrypt(
          named(new QCheckBox(QStringLiteral("Encrypt Entries"), Frame1), "chkUseEncrypt"))
    , Frame2(named(new QGroupBox(QStringLiteral("Diary Options"), client()), "Frame2"))
    , chkCompress(named(new QCheckBox(QStringLiteral("Compress Diary"), Frame2), "chkCompress"))
    , txtLastCompress(named(
          new runtime::Label(QStringLiteral("The diary was last compresses 35 day(s) ago"), Frame2),
          "txtLastCompress"))
    , Command1(named(new QPushButton(QStringLiteral("Compress Now"), Frame2), "Command1"))
    , Command2(named(new QPushButton(QStringLiteral("Save"), client()), "Command2"))
    , chkSound(named(new QCheckBox(QStringLiteral("Sound"), Frame2), "chkSound"))
    , Label3(named(new runtime::Label(QStringLiteral("Path to diary data files:"), client()),
                   "Label3"))
    , Text1(named(new QLineEdit(QStringLiteral("diary.mdb"), client()), "Text1"))
    , m_app(app)
    , m_passwordHash(passwordHash)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Nevrin 96 Options"));
    setWindowIcon(diaryIcon());
    setClientSizeTwips(6930, 3840, true);
    setBackgroundPicture(QPixmap(QStringLiteral(":/options_banner.png")));
    layOut();

    runtime::UncaughtErrorPath &errors = m_app.errors();
    // Like the old check box's Click, this runs whenever the value changes, by hand or by Load.
    errors.connect(chkPasswordProtection, &QCheckBox::toggled, this,
                   [this] { chkPasswordProtection_Click(); });
    errors.connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    errors.connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Options::layOut()
{
    // Coordinates are in twips, and a control inside a frame is placed relative to that frame, so
    // Label1 at 240, 600 sits 240 twips in from Frame1's left edge.
    place(Frame1, 120, 1320, 3255, 1815);
    place(chkPasswordProtection, 120, 240, 2775, 255);
    place(Label1, 240, 600, 1215, 255);
    place(UserName, 1080, 600, 1695, 285);
    place(Label2, 240, 960, 1215, 255);
    place(Password, 1080, 960, 1695, 285);
    // Typed characters are masked, and the style sheet picks the character drawn for each one.
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    place(chkUseEncrypt, 120, 1440, 2415, 255);
    // The encryption box stays checked and disabled, and Load leaves it alone, so Save writes
    // encryption as on.
    chkUseEncrypt->setChecked(true);
    chkUseEncrypt->setEnabled(false);

    place(Frame2, 3600, 1320, 3255, 1815);
    place(chkCompress, 120, 240, 1815, 255);
    place(txtLastCompress, 480, 480, 2655, 495);
    place(Command1, 480, 960, 2655, 255);
    place(chkSound, 120, 1320, 2775, 255);
    chkSound->setChecked(true);

    place(Command2, 5640, 3360, 1215, 375);
    place(Label3, 120, 3240, 1935, 255);
    place(Text1, 120, 3480, 5415, 285);

    // No default button: Enter in a box does nothing; on a button it clicks that button.

    QWidget *const order[] = { chkPasswordProtection,
                               UserName,
                               Password,
                               chkUseEncrypt,
                               chkCompress,
                               Command1,
                               Command2,
                               chkSound,
                               Text1 };
    // Links each control to the one before it: the nine controls take eight setTabOrder calls,
    // running from chkPasswordProtection through Text1.
    for (std::size_t index = 1; index < std::size(order); ++index)
        setTabOrder(order[index - 1], order[index]);
    chkPasswordProtection->setFocus();
}

void Options::Load()
{
    m_app.CenterForm(*this);

    // Checking the box fires toggled, whose handler enables both login boxes. The password box is
    // left empty, so saving without typing keeps the stored password.
    if (m_app.settings().securityNoDefault() == app::SecurityOn) {
        chkPasswordProtection->setChecked(true);
        UserName->setText(m_app.gUserName);
    } else {
        // The box starts unchecked, so unchecking it again emits no toggled signal; that is why
        // the two boxes are disabled here directly.
        chkPasswordProtection->setChecked(false);
        UserName->setEnabled(false);
        Password->setEnabled(false);
    }

    chkSound->setChecked(m_app.gSound == runtime::BoolTrue);
    chkCompress->setChecked(m_app.gAutoCompress == runtime::BoolTrue);
    txtLastCompress->setText(QStringLiteral("The diary was last compressed %1 day(s) ago.")
                                 .arg(m_app.gLastCompressDays));
    Text1->setText(m_app.gDataPath);
}

void Options::chkPasswordProtection_Click()
{
    // The login boxes stay editable only while protection is checked.
    const bool on = chkPasswordProtection->isChecked();
    UserName->setEnabled(on);
    Password->setEnabled(on);
}

void Options::Command1_Click()
{
    m_app.CompactDiary(true);
}

void Options::Command2_Click()
{
    app::AppSettings &settings = m_app.settings();
    // The protection settings are written first. Each later value is stored in the module's field,
    // and the settings store is then written from that field.
    saveProtection();

    m_app.gEncrypt = checked(chkUseEncrypt);
    settings.writeEncrypt(m_app.gEncrypt);
    m_app.gSound = checked(chkSound);
    settings.writeSound(m_app.gSound);
    m_app.gAutoCompress = checked(chkCompress);
    settings.writeAutoCompress(m_app.gAutoCompress);
    m_app.gDataPath = Text1->text();
    settings.writeDataPath(m_app.gDataPath);

    // Save closes the dialog by unloading it through the registry.
    registry().unload(runtime::WindowId::Options);
}

void Options::saveProtection()
{
    app::AppSettings &settings = m_app.settings();
    if (chkPasswordProtection->isChecked()) {
        m_app.gPasswordOn = runtime::BoolTrue;
        // An empty box keeps the password already stored, hashed or not.
        if (!Password->text().isEmpty())
            m_app.gPassword = m_passwordHash.hash(Password->text());
        m_app.gUserName = UserName->text();
        settings.writeSecurity(app::SecurityOn);
        settings.writePassPhrase(m_app.gPassword);
        settings.writeUserName(m_app.gUserName);
    } else {
        // Turning protection off clears the stored password and user name and writes empty values.
        // If protection is later turned back on with an empty password box, the password stays
        // empty.
        m_app.gPasswordOn = runtime::BoolFalse;
        m_app.gPassword.clear();
        m_app.gUserName.clear();
        settings.writeSecurity(app::SecurityOff);
        settings.writePassPhrase(QString());
        settings.writeUserName(QString());
    }
}

} // namespace windows
