/*
 * Checks the shared state the app module keeps: settings entries read from a fresh store, the
 * compaction rule, the centring arithmetic and `Pause`. Each test builds its own `AppFixture`. Any
 * settings it needs are written into `f.settings` before it reads them through `f.app.settings()`.
 * Waits run against the scripted clock in `f.scripted.clock`, so tests can start at any time of
 * day and count how often the program waited.
 */
#include "app_fixture.h"
#include "runtime/run_time_error.h"
#include "runtime/window_frame.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>

// The settings entries with their defaults and conversions, CenterForm and Pause.
class TestSharedState : public QObject
{
    Q_OBJECT
private slots:
    void emptyStoreGivesEveryDefault()
    {
        // A fixture whose store has nothing written, so each getter below falls back to its own
        // default.
        AppFixture f;
        app::AppSettings &s = f.app.settings();
        QCOMPARE(s.autoCompress(), runtime::BoolFalse);
        QCOMPARE(s.sound(), runtime::BoolTrue);
        // The default diary path is `diary.mdb` inside the fixture's folder, joined with a single
        // slash.
        QCOMPARE(s.dataPath(), f.dir.path() + "/diary.mdb");
        QCOMPARE(s.compress(), qint16(0));
        QCOMPARE(s.session(), QStringLiteral("no"));
        // `security()` and `securityNoDefault()` read the same entry: a missing key gives "0x0"
        // from the first and an empty string from the second.
        QCOMPARE(s.security(), QStringLiteral("0x0"));
        QCOMPARE(s.securityNoDefault(), QString());
        QCOMPARE(s.passPhrase(), QString());
    }

    // Each row: the text stored under General (empty column: key missing), what is read.
    void storedTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // Booleans print as numbers, so True reads as "-1" and False as "0"; a failing read is
        // written as "error" and its run-time error code.
        QTest::addColumn<QString>("expected"); // value read, or "error N"
        QTest::newRow("AutoCompress True") << "AutoCompress"
                                           << "True"
                                           << "-1";
        QTest::newRow("AutoCompress lower case") << "AutoCompress"
                                                 << "false"
                                                 << "0";
        QTest::newRow("AutoCompress bad") << "AutoCompress"
                                          << "maybe"
                                          << "error 13";
        // An empty stored Boolean is no fallback to the default: it raises error 13 like any other
        // text that is not True or False, in any case.
        QTest::newRow("AutoCompress empty") << "AutoCompress"
                                            << ""
                                            << "error 13";
        QTest::newRow("Sound False") << "Sound"
                                     << "False"
                                     << "0";
        QTest::newRow("Compress 41") << "Compress"
                                     << "41"
                                     << "41";
        // 40000 is above 32767, the largest `qint16`, so the read raises error 6 rather than
        // wrapping round.
        QTest::newRow("Compress overflow") << "Compress"
                                           << "40000"
                                           << "error 6";
        QTest::newRow("Compress word") << "Compress"
                                       << "often"
                                       << "error 13";
        // A key that is present but empty reads as empty; only a missing key gives the default
        // path.
        QTest::newRow("DataPath empty") << "DataPath"
                                        << ""
                                        << "";
        QTest::newRow("DataPath commas and quotes") << "DataPath"
                                                    << "/data/a,b \"c\"/diary.mdb"
                                                    << "/data/a,b \"c\"/diary.mdb";
        QTest::newRow("Session empty") << "Session"
                                       << ""
                                       << "";
        QTest::newRow("Session case kept") << "Session"
                                           << "No"
                                           << "No";
    }
    void storedTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        AppFixture f;
        f.settings.write("General", key, stored);
        app::AppSettings &s = f.app.settings();
        QString read;
        // The key picks the getter; every key not named above reads the session entry.
        try {
            if (key == "AutoCompress")
                read = QString::number(s.autoCompress());
            else if (key == "Sound")
                read = QString::number(s.sound());
            else if (key == "Compress")
                read = QString::number(s.compress());
            else if (key == "DataPath")
                read = s.dataPath();
            else
                read = s.session();
        } catch (const runtime::RunTimeError &error) {
            // Turning the error into text lets a failing read and a value go through the same
            // comparison.
            read = QStringLiteral("error %1").arg(error.code());
        }
        QCOMPARE(read, expected);
    }

    void compactionDueOnlyAboveThresholdWhenOn_data()
    {
        QTest::addColumn<int>("autoCompress");
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("due");
        // Due needs AutoCompress on (-1) and a setting above 40: 41 is due, 40 is not, and 41 with
        // it off is not.
        QTest::newRow("41 on") << -1 << 41 << true;
        QTest::newRow("40 on") << -1 << 40 << false;
        QTest::newRow("41 off") << 0 << 41 << false;
        // A negative setting is never above the threshold, even with compaction on.
        QTest::newRow("negative on") << -1 << -5 << false;
    }
    void compactionDueOnlyAboveThresholdWhenOn()
    {
        QFETCH(int, autoCompress);
        QFETCH(int, setting);
        QFETCH(bool, due);
        AppFixture f;
        f.app.gAutoCompress = runtime::Boolean(autoCompress);
        f.app.gCompressSetting = qint16(setting);
        QCOMPARE(f.app.compactionDue(), due);
    }

    void centredPositionKeepsHalfTwipsAndDoesNotClamp_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("smaller") << QSizeF(12000, 9000) << QSizeF(6000, 3000)
                                 << QPointF(3000, 3000);
        // Each axis is (screen - window) / 2: 12000 - 12000 gives 0, (12000 - 6001) / 2 keeps the
        // half as 2999.5, and a 13000-wide window gives -500, left off screen rather than clamped.
        QTest::newRow("same width") << QSizeF(12000, 9000) << QSizeF(12000, 9000) << QPointF(0, 0);
        QTest::newRow("odd difference")
            << QSizeF(12000, 9000) << QSizeF(6001, 2999) << QPointF(2999.5, 3000.5);
        QTest::newRow("wider and taller")
            << QSizeF(12000, 9000) << QSizeF(13000, 9500) << QPointF(-500, -250);
    }
    void centredPositionKeepsHalfTwipsAndDoesNotClamp()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QSizeF, window);
        QFETCH(QPointF, expected);
        QCOMPARE(app::AppModule::centredPosition(screen, window), expected);
    }

    void centerFormMovesARealWindowToTheMiddle()
    {
        AppFixture f;
        runtime::Form &about = f.registry.window(runtime::WindowId::About);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Starting from 0,0 shows that `CenterForm` moved the window, not that it already stood in
        // the middle.
        about.Move(0, 0);
        f.app.CenterForm(about);
        // Screen pixels times 15 give twips; the outer sizes include the frame, and `Left`/`Top`
        // are floats, so the expected value is cast to match.
        QCOMPARE(about.Left(), float((screen.width() * 15.0 - about.outerWidthTwips()) / 2));
        QCOMPARE(about.Top(), float((screen.height() * 15.0 - about.outerHeightTwips()) / 2));
        // Never shown, it counts the frame that the window manager will put around it; a
        // window's place is that of its frame.
        const QMargins frame = runtime::windowFrameMargins(about);
        // The outer rectangle is the window's position with its size grown by the frame margins;
        // its centre may miss the screen's by a pixel because halves are lost to whole pixels.
        const QRect outer(about.pos(), about.size().grownBy(frame));
        QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 1);
    }

    void pauseWaitsSecondsPlusOne_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("atLeast");
        // `Pause` waits its seconds plus one: 2.5 gives at least 3.5 scripted seconds.
        QTest::newRow("2.5 waits 3.5") << 2.5 << 43200.0 << 3.5;
        QTest::newRow("0 waits 1") << 0.0 << 43200.0 << 1.0;
        // Starting 3 seconds before 86400, the clock wraps to 0 during the wait, so the elapsed
        // time is taken modulo a day below.
        QTest::newRow("across midnight") << 2.5 << 86400.0 - 3.0 << 3.5;
    }
    void pauseWaitsSecondsPlusOne()
    {
        QFETCH(double, seconds);
        QFETCH(double, start);
        QFETCH(double, atLeast);
        AppFixture f;
        f.scripted.clock.seconds = start;
        f.app.Pause(seconds);
        double elapsed = f.scripted.clock.seconds - start;
        if (elapsed < 0)
            elapsed += 86400.0;
        QVERIFY2(elapsed >= atLeast, qPrintable(QString::number(elapsed)));
        // Less than half a second past the target shows that the wait stops soon after the time is
        // reached.
        QVERIFY(elapsed < atLeast + 0.5); // it ends once the time has come
        // The clock counts its waits, so this shows that the time passed through waiting rather
        // than in one jump.
        QVERIFY(f.scripted.clock.waits > 0);
    }

    void pauseWithMinusOneReturnsWithoutRunningEvents()
    {
        AppFixture f;
        bool ran = false;
        // A queued call runs only when events are next processed, which makes it a probe for
        // whether `Pause` runs the event loop.
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        // -1 returns before any wait or event processing; the later `processEvents` proves the
        // call was still pending rather than lost.
        f.app.Pause(-1);
        QCOMPARE(f.scripted.clock.waits, 0);
        QVERIFY(!ran);
        QCoreApplication::processEvents();
        QVERIFY(ran);
    }

    void pauseRunsPendingEventsWhileItWaits()
    {
        AppFixture f;
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        // Even with zero seconds, `Pause` processes pending events before it returns.
        f.app.Pause(0);
        QVERIFY(ran);
    }
};

NEVRIN_REGISTER_TEST(TestSharedState)
#include "tst_shared_state.moc"
