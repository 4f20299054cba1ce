/*
 * Checks the login window that the start-up sequence shows when protection is on in the settings.
 * Each case writes settings through the fixture and builds the splash window to run the start-up.
 * It then types into the two boxes and clicks or presses keys on the real widgets. The fixture's
 * scripted message list and program end value record what would have been shown or ended. Results
 * are read from them and from which windows stay loaded. Cases cover the comparison rules for the
 * pair, the window's layout, the two ways to leave, and the compaction that may follow a correct
 * login.
 */
#include "app_fixture.h"
#include "fast_password_hash.h"
#include "test_registry.h"

#include "windows/compress_window.h"
#include "windows/login_window.h"
#include "windows/main_window.h"

#include <QTest>

namespace {

using runtime::WindowId;

// The exact text of the single message a failed check must show, line breaks included.
const QString WrongPairMessage = QStringLiteral(
    "Notice! Your Login Name or Password was incorrect!\r\nPlease try again\r\nError 53");

// Runs the start-up sequence with protection on and the given stored pair; it ends by
// showing the login window.
windows::Login &startProtected(AppFixture &f, const QString &user, const QString &storedPassword)
{
    f.settings.write("General", "Session", "yes");
    f.settings.write("General", "Security", "0x01A");
    f.settings.write("Security", "UserName", user);
    f.settings.write("Security", "PassPhrase", storedPassword);
    // Building the splash window inside handle runs the whole start-up. When it returns the login
    // window is loaded, so get can hand back a reference.
    f.handle([&] { f.registry.window(WindowId::Splash); });
    return f.registry.get<windows::Login>(WindowId::Login);
}

// Fills both boxes without triggering anything, so each test chooses how the check runs.
void type(windows::Login &login, const QString &user, const QString &password)
{
    login.Userinput->setText(user);
    login.PassInput->setText(password);
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the rules: the user name is compared without regard to letter case, the
    // password with it, and neither is trimmed of blanks. The hashed column says whether the
    // stored password goes through minimumCostHash before it is written.
    void credentialCheck_data()
    {
        QTest::addColumn<QString>("storedUser");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("passes");

        QTest::newRow("right pair") << "Anna"
                                    << "Secret" << true << "Anna"
                                    << "Secret" << true;
        QTest::newRow("password letter case") << "Anna"
                                              << "Secret" << true << "Anna"
                                              << "secret" << false;
        QTest::newRow("user name case") << "Anna"
                                        << "Secret" << true << "aNNA"
                                        << "Secret" << true;
        QTest::newRow("password trailing blank") << "Anna"
                                                 << "Secret" << true << "Anna"
                                                 << "Secret " << false;
        QTest::newRow("user name trailing blank") << "Anna"
                                                  << "Secret" << true << "Anna "
                                                  << "Secret" << false;
        QTest::newRow("user name leading blank") << "Anna"
                                                 << "Secret" << true << " Anna"
                                                 << "Secret" << false;
        QTest::newRow("wrong user, right password") << "Anna"
                                                    << "Secret" << true << "Bob"
                                                    << "Secret" << false;
        QTest::newRow("wrong pair") << "Anna"
                                    << "Secret" << true << "Bob"
                                    << "nope" << false;
        // A stored value that is not hashed still passes when typed exactly, and its user name is
        // still matched without regard to case.
        QTest::newRow("plain stored value") << "Anna"
                                            << "Plain pw" << false << "anna"
                                            << "Plain pw" << true;
        QTest::newRow("plain stored value, case") << "Anna"
                                                  << "Plain pw" << false << "Anna"
                                                  << "plain pw" << false;
        // With both stored entries empty, only two empty boxes pass.
        QTest::newRow("empty stored values, empty boxes") << ""
                                                          << "" << false << ""
                                                          << "" << true;
        QTest::newRow("empty stored password, typed one") << ""
                                                          << "" << false << ""
                                                          << "x" << false;
        QTest::newRow("empty stored user, typed one") << ""
                                                      << "" << false << "x"
                                                      << "" << false;
        // A marked value is a hash: typing its own text is no way in.
        QTest::newRow("marked but no valid hash") << "Anna"
                                                  << "$argon2id$v=19$forged" << false << "Anna"
                                                  << "$argon2id$v=19$forged" << false;
    }
    void credentialCheck()
    {
        QFETCH(QString, storedUser);
        QFETCH(QString, storedPassword);
        QFETCH(bool, hashed);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPassword);
        QFETCH(bool, passes);
        AppFixture f;
        const QString stored = hashed ? minimumCostHash(storedPassword) : storedPassword;
        windows::Login &login = startProtected(f, storedUser, stored);
        windows::Main &main = f.main();
        // Before any typing, the login window shows and the main window stays hidden.
        QVERIFY(login.isVisible());
        QVERIFY(!main.isVisible());

        type(login, typedUser, typedPassword);
        QTest::mouseClick(login.Command1, Qt::LeftButton);

        // No row ends the program; a failed check only keeps the login window up.
        QVERIFY(!f.scripted.program.endedWith);
        if (passes) {
            QVERIFY(f.scripted.messages.messages.empty());
            // A passed check unloads the login window rather than just hiding it.
            QVERIFY(!f.registry.isLoaded(WindowId::Login));
            QVERIFY(main.isVisible());
            return;
        }
        // Exactly one message per failed attempt, with style 0 and an empty title.
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(1));
        const testsupport::ShownMessage &shown = f.scripted.messages.messages.front();
        QCOMPARE(shown.prompt, WrongPairMessage);
        QCOMPARE(shown.style, 0);
        QCOMPARE(shown.title, QString());
        QVERIFY(f.registry.isLoaded(WindowId::Login));
        QVERIFY(login.isVisible());
        QVERIFY(!main.isVisible());
        // The typed text stays in both boxes after a failure; nothing clears them.
        QCOMPARE(login.Userinput->text(), typedUser);
        QCOMPARE(login.PassInput->text(), typedPassword);
    }

    void enterInEitherBoxRunsTheCheck()
    {
        AppFixture f;
        windows::Login &login = startProtected(f, "Anna", minimumCostHash("pw"));
        type(login, "Anna", "wrong");
        // Return in the user box and keypad Enter in the password box each run the check, so two
        // failure messages are recorded.
        QTest::keyClick(login.Userinput, Qt::Key_Return);
        QTest::keyClick(login.PassInput, Qt::Key_Enter);
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(2));

        // Failed attempts are not counted: the right pair passes at once.
        login.PassInput->setText("pw");
        QTest::keyClick(login.PassInput, Qt::Key_Return);
        // The count stays at two because the third attempt passed without a message.
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(2));
        QVERIFY(!f.registry.isLoaded(WindowId::Login));
        QVERIFY(f.main().isVisible());
        QVERIFY(!f.scripted.program.endedWith);
    }

    void windowLayout()
    {
        AppFixture f;
        windows::Login &login = startProtected(f, "Anna", "pw");
        QCOMPARE(login.windowTitle(), QStringLiteral("Nevrin 96 Login"));
        // The client area measures 391 by 232 pixels.
        QCOMPARE(login.client()->size(), QSize(391, 232));
        QCOMPARE(login.PassInput->echoMode(), QLineEdit::Password);
        // Command1 is the default button, and the user box holds focus when the window opens.
        QVERIFY(login.Command1->isDefault());
        QCOMPARE(login.focusWidget(), login.Userinput);
    }

    void closeBoxAndExitEndTheProgram_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close box") << true;
        QTest::newRow("Exit") << false;
    }
    void closeBoxAndExitEndTheProgram()
    {
        QFETCH(bool, closeBox);
        AppFixture f;
        windows::Login &login = startProtected(f, "Anna", "pw");
        type(login, "Anna", "pw");
        // The close box and Command2 both end the program with code 0 without running the check,
        // even with the right pair typed.
        if (closeBox)
            login.close();
        else
            QTest::mouseClick(login.Command2, Qt::LeftButton);
        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(0));
        QVERIFY(!f.main().isVisible());
        QVERIFY(f.scripted.messages.messages.empty());
    }

    void afterLoginCompactsWhenDue_data()
    {
        QTest::addColumn<QString>("autoCompress");
        QTest::addColumn<QString>("compress");
        QTest::addColumn<bool>("compacts");
        // With AutoCompress on, a Compress count of 41 starts compaction and 40 does not, so the
        // count must be above 40.
        QTest::newRow("41 is due") << "True"
                                   << "41" << true;
        QTest::newRow("40 is not") << "True"
                                   << "40" << false;
        QTest::newRow("41 without automatic compaction") << "False"
                                                         << "41" << false;
    }
    void afterLoginCompactsWhenDue()
    {
        QFETCH(QString, autoCompress);
        QFETCH(QString, compress);
        QFETCH(bool, compacts);
        AppFixture f;
        f.settings.write("General", "AutoCompress", autoCompress);
        f.settings.write("General", "Compress", compress);
        windows::Login &login = startProtected(f, "Anna", minimumCostHash("pw"));
        // Protection on: nothing is compacted before a correct login.
        QVERIFY(!f.registry.isLoaded(WindowId::Compress));
        // The user name is typed in capitals, which still passes because case is ignored.
        type(login, "ANNA", "pw");
        QTest::mouseClick(login.Command1, Qt::LeftButton);

        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(!f.registry.isLoaded(WindowId::Login)); // the unload ended nothing
        windows::Main &main = f.main();
        // While the compaction window is loaded, the main window stays hidden.
        QCOMPARE(f.registry.isLoaded(WindowId::Compress), compacts);
        QCOMPARE(main.isVisible(), !compacts);
        if (compacts) {
            // Before the compaction window's timer has run, gCompressing still reads false and the
            // diary stays open.
            QCOMPARE(f.app.gCompressing, runtime::BoolFalse);
            QVERIFY(main.Data1->isOpen());
            auto &compressWindow = f.registry.get<windows::Compress>(WindowId::Compress);
            // One tick of the compaction window's timer unloads it and shows the main window.
            f.handle([&] { compressWindow.Timer1_Timer(); });
            QVERIFY(!f.registry.isLoaded(WindowId::Compress));
            QVERIFY(main.isVisible());
        }
        // The page the start-up sequence prepared.
        QCOMPARE(f.app.gView, quint8(app::ViewMenu));
        // Label40[1] being visible shows the menu page's controls are on screen, not just gView
        // set.
        QVERIFY(main.Label40[1]->isVisibleTo(&main));
    }

    void firstRunShowsTheWelcomePageAfterLogin()
    {
        AppFixture f;
        // Only Security is written: no Session value and no stored user name or pass phrase.
        f.settings.write("General", "Security", "0x01A");
        f.handle([&] { f.registry.window(WindowId::Splash); });
        auto &login = f.registry.get<windows::Login>(WindowId::Login);
        // Neither entry stored: only empty boxes pass.
        QTest::mouseClick(login.Command1, Qt::LeftButton);
        windows::Main &main = f.main();
        QVERIFY(main.isVisible());
        // With this smaller setup the start-up prepares the welcome page instead of the menu page,
        // and Label1 is visible.
        QCOMPARE(f.app.gView, quint8(app::ViewWelcome));
        QVERIFY(main.Label1->isVisibleTo(&main));
    }
};

NEVRIN_REGISTER_TEST(TestLogin)
#include "tst_login.moc"
