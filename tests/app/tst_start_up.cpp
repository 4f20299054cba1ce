/*
 * Drives the start-up sequence by loading the Splash window, then checks what it leaves behind:
 * the session mark in the settings, the app module's globals, which page group of Main shows, and
 * whether the diary opened. The first-run checks rest on the fixture's empty settings, where
 * Session defaults to "no". The failure rows check that start-up ends the program with code 1,
 * shows the run-time error message, and leaves Session unwritten.
 */
#include "app_fixture.h"
#include "test_registry.h"
#include "windows/main_window.h"

#include <QTest>

namespace {

void runStartUp(AppFixture &f)
{
    // Loading Splash is the whole start-up, so asking the registry for it runs the sequence.
    f.handle([&] { f.registry.window(runtime::WindowId::Splash); });
}

bool allVisible(const std::vector<QWidget *> &controls, QWidget *window)
{
    // `isVisibleTo` judges visibility relative to the window, so it holds whatever the window's
    // own state; an empty list passes both helpers.
    for (QWidget *control : controls)
        if (!control->isVisibleTo(window))
            return false;
    return true;
}

bool noneVisible(const std::vector<QWidget *> &controls, QWidget *window)
{
    for (QWidget *control : controls)
        if (control->isVisibleTo(window))
            return false;
    return true;
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void firstRunMarksSessionAndShowsWelcomePage()
    {
        AppFixture f;
        // The splash holds the screen for a `Pause`, so at least 3.5 scripted seconds must pass
        // between start and the main window.
        const double start = f.scripted.clock.seconds;
        runStartUp(f);
        QVERIFY(!f.scripted.program.endedWith);
        // The first run marks the session by writing "yes" over the missing entry.
        QCOMPARE(f.settings.read("General", "Session"), QStringLiteral("yes"));
        QCOMPARE(f.app.gFirstSession, runtime::BoolTrue);
        QCOMPARE(f.app.gView, quint8(app::ViewWelcome));
        QCOMPARE(f.app.gPasswordOn, runtime::BoolFalse);
        QCOMPARE(f.app.gSound, runtime::BoolTrue);
        QCOMPARE(f.app.gDataPath, f.diaryPath());
        QVERIFY(f.scripted.clock.seconds - start >= 3.5);
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::Splash));
        windows::Main &main = f.main();
        QVERIFY(main.isVisible());
        QVERIFY(allVisible(main.welcomePage(), &main));
        QVERIFY(noneVisible(main.menuPage(), &main));
        QVERIFY(noneVisible(main.entryEditor(), &main));
        QVERIFY(!main.Data1->DataBarOn());
    }

    void laterRunShowsMainMenuPage_data()
    {
        QTest::addColumn<QString>("session");
        QTest::newRow("yes") << "yes";
        // Any stored text other than the missing-key default, even "No" or an empty string, counts
        // as a later run.
        QTest::newRow("No in another case") << "No";
        QTest::newRow("empty") << "";
    }
    void laterRunShowsMainMenuPage()
    {
        QFETCH(QString, session);
        AppFixture f;
        f.settings.write("General", "Session", session);
        runStartUp(f);
        QCOMPARE(f.app.gFirstSession, runtime::BoolFalse);
        // A later run leaves the entry as stored, so it is not normalised to "yes".
        QCOMPARE(f.settings.read("General", "Session"), session); // not written again
        QCOMPARE(f.app.gView, quint8(app::ViewMenu));
        windows::Main &main = f.main();
        QVERIFY(main.isVisible());
        QVERIFY(allVisible(main.menuPage(), &main));
        QVERIFY(noneVisible(main.welcomePage(), &main));
    }

    void securityInAnotherCaseCountsAsOff()
    {
        AppFixture f;
        // With this security text, the password stays off and the stored pass phrase is not loaded
        // into `gPassword`.
        f.settings.write("General", "Security", "0x01a");
        f.settings.write("Security", "PassPhrase", "secret");
        runStartUp(f);
        QCOMPARE(f.app.gPasswordOn, runtime::BoolFalse);
        QVERIFY(f.app.gPassword.isEmpty());
        QVERIFY(f.main().isVisible());
    }

    void storedPathThatFailsFallsBackToTheProgramFolder()
    {
        AppFixture f;
        // The stored path lies under a folder that does not exist, so opening it fails.
        f.settings.write("General", "DataPath", f.dir.filePath("gone/missing.mdb"));
        runStartUp(f);
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.app.gDataPath, f.diaryPath());
        // The fallback changes only `gDataPath`; the stored setting keeps the failed path.
        QCOMPARE(f.settings.read("General", "DataPath"), f.dir.filePath("gone/missing.mdb"));
        QVERIFY(f.main().Data1->isOpen());
    }

    void emptyPathOpensNothingAndRaisesNothing()
    {
        AppFixture f;
        // An empty path is a request for no diary: nothing is opened, no error is raised, and the
        // main window still shows.
        f.settings.write("General", "DataPath", "");
        runStartUp(f);
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.app.gDataPath, QString());
        QVERIFY(!f.main().Data1->isOpen());
    }

    // A setting that cannot be read, or a diary that opens nowhere, ends the program before
    // the first run is marked.
    void failuresEndTheProgramBeforeTheMark_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("bad Boolean") << "AutoCompress"
                                     << "sometimes" << 13;
        QTest::newRow("overflow") << "Compress"
                                  << "99999" << 6;
        // 400 nines exceed even a double's range, and the read still reports overflow (6) rather
        // than a type mismatch.
        QTest::newRow("overflow beyond a double") << "Compress" << QString(400, '9') << 6;
        QTest::newRow("no diary anywhere") << "DataPath"
                                           << "/nonexistent/x.mdb" << 3024;
    }
    void failuresEndTheProgramBeforeTheMark()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, error);
        AppFixture f;
        // With the program folder's diary removed, the bad path has nowhere to fall back to; the
        // other rows recreate an empty diary so that only the bad setting can fail.
        QFile::remove(f.diaryPath());
        if (key != "DataPath")
            store::createEmptyDiary(f.diaryPath().toStdString());
        f.settings.write("General", key, value);
        runStartUp(f);
        // The program ends with code 1, and the first message shown names the run-time error
        // number.
        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(1));
        QVERIFY(f.scripted.messages.messages.front().prompt.startsWith(
            QStringLiteral("Run-time error '%1'").arg(error)));
        // Reading with "unset" as the fallback shows that Session was never written, so the
        // failure came before the first-run mark.
        QCOMPARE(f.settings.read("General", "Session", QString("unset")), QString("unset"));
    }
};

NEVRIN_REGISTER_TEST(TestStartUp)
#include "tst_start_up.moc"
