/*
 * Tests the Options window. The tests check how it loads its state from the settings store and the
 * app globals, its focus order, and how the protection check box enables the user name and
 * password boxes. They also check what Save (Command2) writes and what the close box drops.
 * openOptions shows the window through the registry inside f.handle and returns the registered
 * instance, so calling it again while the window is open gives the same window back. Save writes
 * the options to the settings store in a fixed order and mirrors them into the app globals,
 * storing a typed password as a hash.
 */
#include "app_fixture.h"
#include "fast_password_hash.h"
#include "settings_write_watch.h"
#include "skip_unless.h"
#include "test_registry.h"

#include "app/password_hash.h"
#include "runtime/uncaught_error_path.h"
#include "windows/options_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using runtime::WindowId;

// Clicks a check box on its box: a click beside a short caption does not reach it.
void clickBox(QCheckBox *box)
{
    // The click lands at x = 8, on the box itself, and halfway down; for a box 22 pixels tall,
    // that is the point (8, 11).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Shows the window through the registry, then returns the instance the registry holds, so callers
// work on the window actually on screen.
windows::Options &openOptions(AppFixture &f)
{
    f.handle([&] { f.registry.show(WindowId::Options); });
    return f.registry.get<windows::Options>(WindowId::Options);
}

// One expected settings write (section, key and text), listed in the order that Save makes them.
struct Write
{
    QString section;
    QString key;
    QString text;
};

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void loadFollowsTheStoredProtectionEntry_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("on");
        // Only the exact text 0x01A turns protection on. A missing entry, an empty one, 0x0 and
        // the lower-case 0x01a all leave it off, so the comparison is case-sensitive.
        QTest::newRow("missing") << false << QString() << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("off") << true << "0x0" << false;
        QTest::newRow("on in lower case") << true << "0x01a" << false;
        QTest::newRow("on") << true << "0x01A" << true;
    }
    void loadFollowsTheStoredProtectionEntry()
    {
        QFETCH(bool, stored);
        QFETCH(QString, security);
        QFETCH(bool, on);
        AppFixture f;
        if (stored)
            f.settings.write("General", "Security", security);
        f.app.gUserName = "Anna";
        f.app.gPassword = "secret";
        // The variable disagrees with the entry on purpose: the entry decides.
        f.app.gPasswordOn = on ? runtime::BoolFalse : runtime::BoolTrue;
        f.app.gSound = runtime::BoolFalse;
        f.app.gAutoCompress = runtime::BoolTrue;
        f.app.gDataPath = "/srv/diaries/my diary.mdb";

        windows::Options &options = openOptions(f);
        QCOMPARE(options.chkPasswordProtection->isChecked(), on);
        QCOMPARE(options.UserName->isEnabled(), on);
        QCOMPARE(options.Password->isEnabled(), on);
        // The user name is shown only while protection is on. The password box always opens empty,
        // so the stored password is never put back into it.
        QCOMPARE(options.UserName->text(), on ? QStringLiteral("Anna") : QString());
        QCOMPARE(options.Password->text(), QString());
        QVERIFY(!options.chkSound->isChecked());
        QVERIFY(options.chkCompress->isChecked());
        // Encryption is always shown checked and cannot be changed here.
        QVERIFY(options.chkUseEncrypt->isChecked());
        QVERIFY(!options.chkUseEncrypt->isEnabled());
        QCOMPARE(options.txtLastCompress->text(),
                 QStringLiteral("The diary was last compressed 0 day(s) ago."));
        QCOMPARE(options.Text1->text(), f.app.gDataPath);
        QVERIFY(f.scripted.messages.messages.empty());
    }

    void windowAndFocusOrder()
    {
        AppFixture f;
        windows::Options &options = openOptions(f);
        QCOMPARE(options.windowTitle(), QStringLiteral("Nevrin 96 Options"));
        // The client area is fixed at 462 by 256 pixels.
        QCOMPARE(options.client()->size(), QSize(462, 256));
        QCOMPARE(options.Password->echoMode(), QLineEdit::Password);
        QCOMPARE(options.focusWidget(), options.chkPasswordProtection);

        const QList<QWidget *> expected = { options.chkPasswordProtection,
                                            options.UserName,
                                            options.Password,
                                            options.chkUseEncrypt,
                                            options.chkCompress,
                                            options.Command1,
                                            options.Command2,
                                            options.chkSound,
                                            options.Text1 };
        // The focus chain is walked from the protection box until it comes back round, and only
        // the listed widgets are kept. Other widgets may sit between them, but the listed ones
        // must come in exactly this order.
        QList<QWidget *> order;
        QWidget *widget = options.chkPasswordProtection;
        do {
            if (expected.contains(widget))
                order.append(widget);
            widget = widget->nextInFocusChain();
        } while (widget != options.chkPasswordProtection);
        QCOMPARE(order, expected);
    }

    void clickEnablesTheBoxesAndKeepsTheirText()
    {
        AppFixture f;
        windows::Options &options = openOptions(f);
        QVERIFY(!options.UserName->isEnabled());

        // The first click enables both boxes, the second disables them without clearing what was
        // typed, and the third enables them again with the text still there.
        clickBox(options.chkPasswordProtection);
        QVERIFY(options.UserName->isEnabled());
        QVERIFY(options.Password->isEnabled());
        QTest::keyClicks(options.UserName, "Anna");
        QTest::keyClicks(options.Password, "pw");

        clickBox(options.chkPasswordProtection);
        QVERIFY(!options.UserName->isEnabled());
        QVERIFY(!options.Password->isEnabled());
        QCOMPARE(options.UserName->text(), QStringLiteral("Anna"));
        QCOMPARE(options.Password->text(), QStringLiteral("pw"));

        clickBox(options.chkPasswordProtection);
        QVERIFY(options.UserName->isEnabled());
        QCOMPARE(options.Password->text(), QStringLiteral("pw"));
    }

    void saveStoresEveryOption_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("storedHashed");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("keepsStored");

        // A typed password, with its spaces and capitals, replaces the stored one. An empty box
        // keeps whatever was stored, whether hashed, plain or empty. Turning protection off
        // empties both the password and the user name.
        QTest::newRow("on, password typed") << true << "old" << false << " Se cret " << false;
        QTest::newRow("on, box empty keeps the hash") << true << "kept" << true << "" << true;
        QTest::newRow("on, box empty keeps a plain value")
            << true << "plain" << false << "" << true;
        QTest::newRow("on, nothing stored, box empty") << true << "" << false << "" << true;
        QTest::newRow("off empties both") << false << "kept" << true << "typed" << false;
    }
    void saveStoresEveryOption()
    {
        QFETCH(bool, protect);
        QFETCH(QString, storedPassword);
        QFETCH(bool, storedHashed);
        QFETCH(QString, typedPassword);
        QFETCH(bool, keepsStored);
        AppFixture f;
        useMinimumHashCost(f);
        windows::Main &main = f.loadMain();
        const QString openDiary = main.Data1->DatabaseName();
        // For the hashed rows, a real hash is stored, so that keeping it can be checked by
        // comparing the text as it is.
        const QString stored = storedHashed ? minimumCostHash(storedPassword) : storedPassword;
        // The store has protection on, so the box opens checked and one click turns protection off
        // for the off row.
        f.settings.write("General", "Security", "0x01A");
        f.app.gPassword = stored;
        f.app.gUserName = "old user";
        f.app.gSound = runtime::BoolTrue;
        f.app.gAutoCompress = runtime::BoolFalse;

        windows::Options &options = openOptions(f);
        if (!protect)
            clickBox(options.chkPasswordProtection);
        // The spaces are kept: the user name is saved untrimmed.
        options.UserName->setText(" Anna ");
        options.Password->setText(typedPassword);
        // Sound starts on and compress starts off, so these two clicks save sound off and compress
        // on.
        clickBox(options.chkSound);
        clickBox(options.chkCompress);
        const QString newPath = f.dir.filePath("elsewhere/new diary.mdb");
        options.Text1->setText(newPath);
        // Command2 is Save; it also unloads the window, as the next check shows.
        QTest::mouseClick(options.Command2, Qt::LeftButton);

        QVERIFY(!f.registry.isLoaded(WindowId::Options));
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.app.gPasswordOn, protect ? runtime::BoolTrue : runtime::BoolFalse);
        if (!protect) {
            QCOMPARE(f.app.gPassword, QString());
            QCOMPARE(f.app.gUserName, QString());
        } else if (keepsStored) {
            QCOMPARE(f.app.gPassword, stored);
        } else {
            // A new hash matches only the exact text typed: the trimmed and lower-case forms fail,
            // so neither spaces nor case are normalised.
            QVERIFY(app::PasswordHash::isHashed(f.app.gPassword));
            QVERIFY(app::PasswordHash::matches(typedPassword, f.app.gPassword));
            QVERIFY(!app::PasswordHash::matches(typedPassword.trimmed(), f.app.gPassword));
            QVERIFY(!app::PasswordHash::matches(typedPassword.toLower(), f.app.gPassword));
        }
        if (protect)
            QCOMPARE(f.app.gUserName, QStringLiteral(" Anna "));
        // Each stored option equals its global, including the emptied password and user name when
        // protection is off.
        QCOMPARE(f.settings.read("General", "Security"), protect ? "0x01A" : "0x0");
        QCOMPARE(f.settings.read("Security", "PassPhrase"), f.app.gPassword);
        QCOMPARE(f.settings.read("Security", "UserName"), f.app.gUserName);
        QCOMPARE(f.app.gEncrypt, runtime::BoolTrue);
        QCOMPARE(f.settings.read("General", "Encrypt"), QStringLiteral("True"));
        QCOMPARE(f.app.gSound, runtime::BoolFalse);
        QCOMPARE(f.settings.read("General", "Sound"), QStringLiteral("False"));
        QCOMPARE(f.app.gAutoCompress, runtime::BoolTrue);
        QCOMPARE(f.settings.read("General", "AutoCompress"), QStringLiteral("True"));
        QCOMPARE(f.app.gDataPath, newPath);
        QCOMPARE(f.settings.read("General", "DataPath"), newPath);
        // The open diary stays the one opened before.
        QCOMPARE(main.Data1->DatabaseName(), openDiary);
        QVERIFY(main.Data1->isOpen());
    }

    // Saving the same password twice gives two different stored hashes, because each save draws a
    // new salt.
    void everySaveDrawsAFreshSalt()
    {
        AppFixture f;
        f.settings.write("General", "Security", "0x01A");
        // The program's own dialog hashes at the interactive cost.
        windows::Options &first = openOptions(f);
        first.Password->setText("same");
        QTest::mouseClick(first.Command2, Qt::LeftButton);
        const QString firstStored = f.app.gPassword;
        // The first save runs at the program's own cost, so its hash carries these argon2id
        // parameters.
        QVERIFY(firstStored.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));

        // The second save runs at the minimum cost, so its parameter field differs; the salts are
        // therefore compared on their own.
        useMinimumHashCost(f);
        windows::Options &second = openOptions(f);
        second.Password->setText("same");
        QTest::mouseClick(second.Command2, Qt::LeftButton);
        const QString secondStored = f.app.gPassword;

        QVERIFY(firstStored != secondStored);
        // In this $-separated form, field 4 is the salt: both salts have the same length but hold
        // different values.
        QCOMPARE(firstStored.section('$', 4, 4).size(), secondStored.section('$', 4, 4).size());
        QVERIFY(firstStored.section('$', 4, 4) != secondStored.section('$', 4, 4));
        for (const QString &stored : { firstStored, secondStored }) {
            QVERIFY(app::PasswordHash::matches("same", stored));
            QVERIFY(!app::PasswordHash::matches("Same", stored));
            // Neither stored value contains the password's text.
            QVERIFY(!stored.contains("same"));
        }
    }

    // Each write syncs the settings file: the versions of the file, one a write, show the
    // order of the writes.
    void savesInItsOrderOfWrites_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::newRow("protection on") << true;
        QTest::newRow("protection off") << false;
    }
    void savesInItsOrderOfWrites()
    {
        QFETCH(bool, protect);
        AppFixture f;
        useMinimumHashCost(f);
        const QString path = QStringLiteral("/data/diary.mdb");
        // PassPhrase stays "stored" while protection is on, because the password box is left
        // empty, and it becomes empty when protection is off.
        const QList<Write> writes = {
            { "General", "Security", protect ? "0x01A" : "0x0" },
            { "Security", "PassPhrase", protect ? "stored" : "" },
            { "Security", "UserName", protect ? "Anna" : "" },
            { "General", "Encrypt", "True" },
            { "General", "Sound", "False" },
            { "General", "AutoCompress", "True" },
            { "General", "DataPath", path },
        };
        QStringList expected;
        {
            QTemporaryDir referenceDir;
            const QString reference = referenceDir.filePath("settings.ini");
            runtime::SettingsStore store(reference);
            for (const Write &write : writes) {
                store.write(write.section, write.key, write.text);
                QFile file(reference);
                QVERIFY(file.open(QIODevice::ReadOnly));
                expected.append(QString::fromUtf8(file.readAll()));
            }
        }

        f.app.gPassword = "stored";
        f.app.gSound = runtime::BoolTrue;
        windows::Options &options = openOptions(f);
        if (protect) {
            // A fresh fixture has no Security entry, so protection starts off and this click turns
            // it on.
            clickBox(options.chkPasswordProtection);
            options.UserName->setText("Anna");
        }
        clickBox(options.chkSound);
        clickBox(options.chkCompress);
        options.Text1->setText(path);

        // The watch starts only after the window has been set up, so it sees only the writes made
        // by Save. The test is skipped where the watch cannot run.
        SettingsWriteWatch watch(f.dir.path());
        NEVRIN_SKIP_UNLESS(watch.isWatching(),
                           "watching the settings file's writes needs CAP_SYS_ADMIN");
        QTest::mouseClick(options.Command2, Qt::LeftButton);
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(watch.versions(), expected);
    }

    // The close box leaves the globals and the settings store exactly as they were, and reopening
    // the window shows the old state.
    void closeBoxDropsTheChanges()
    {
        AppFixture f;
        f.app.gDataPath = "/kept.mdb";
        f.app.gSound = runtime::BoolTrue;
        windows::Options &options = openOptions(f);
        clickBox(options.chkPasswordProtection);
        options.UserName->setText("Anna");
        options.Password->setText("pw");
        clickBox(options.chkSound);
        options.Text1->setText("/changed.mdb");
        QVERIFY(options.close());
        QVERIFY(!f.registry.isLoaded(WindowId::Options));
        QCOMPARE(f.app.gDataPath, QStringLiteral("/kept.mdb"));
        QCOMPARE(f.app.gSound, runtime::BoolTrue);
        QCOMPARE(f.app.gPasswordOn, runtime::BoolFalse);
        QCOMPARE(f.app.gPassword, QString());
        // Reading with the default "<missing>" tells an absent key apart from one written as
        // empty.
        QCOMPARE(f.settings.read("General", "Security", QStringLiteral("<missing>")),
                 QStringLiteral("<missing>"));
        QCOMPARE(f.settings.read("General", "DataPath", QStringLiteral("<missing>")),
                 QStringLiteral("<missing>"));

        windows::Options &again = openOptions(f);
        QVERIFY(!again.chkPasswordProtection->isChecked());
        QCOMPARE(again.UserName->text(), QString());
        QVERIFY(again.chkSound->isChecked());
        QCOMPARE(again.Text1->text(), QStringLiteral("/kept.mdb"));
    }

    // Showing the window again does not reload it: the same instance comes back, with the text
    // typed into it.
    void showingItAgainKeepsTheOpenWindow()
    {
        AppFixture f;
        f.app.gDataPath = "/one.mdb";
        windows::Options &options = openOptions(f);
        options.Text1->setText("/typed.mdb");
        windows::Options &again = openOptions(f);
        QCOMPARE(&again, &options);
        QCOMPARE(again.Text1->text(), QStringLiteral("/typed.mdb"));
    }
};

NEVRIN_REGISTER_TEST(TestOptions)
#include "tst_options.moc"
