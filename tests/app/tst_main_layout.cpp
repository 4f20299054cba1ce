/*
 * Loads the diary window through the fixture and compares its static shape against fixed values.
 * That shape covers control geometry, window size and flags, menu captions and shortcuts, menu bar
 * order and the tab chain. Expected positions are given in twips and divided by 15 to compare with
 * widget geometry in pixels. The last cases drive the menu handlers and the registry to check
 * window reuse, the end of the program, and the about box's closing and centring.
 */
#include "app_fixture.h"
#include "test_registry.h"
#include "windows/about_window.h"

#include <QMenuBar>
#include <QTest>

namespace {

// Looks the action up by object name among the window's descendants. It returns null when no such
// name exists, which the caller checks.
QAction *findItem(windows::Main &main, const QString &name)
{
    return main.findChild<QAction *>(name);
}

} // namespace

// The diary window's layout and menus, its three window commands, and the about box.
class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void controlsStandWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips"); // left, top, width, height
        // Label1 at 720, 1200 twips lands at 48, 80 pixels and measures 153 by 33.
        QTest::newRow("Label1") << "Label1" << QRect(720, 1200, 2295, 495);
        QTest::newRow("Label5") << "Label5" << QRect(960, 5760, 6495, 255);
        QTest::newRow("Label40(4)") << "Label40_4" << QRect(3000, 3840, 2535, 255);
        QTest::newRow("entrydate") << "entrydate" << QRect(1620, 1245, 2175, 255);
        QTest::newRow("Entry") << "Entry" << QRect(240, 1515, 7815, 4260);
        QTest::newRow("Command3") << "Command3" << QRect(5520, 960, 1215, 255);
        // Data1 is 8310 twips wide and reaches 5910 + 300 = 6210 down: 554 by 414 pixels, the full
        // client width down to its bottom edge.
        QTest::newRow("Data1") << "Data1" << QRect(0, 5910, 8310, 300);
        // GotoBox starts at 8520 twips, 568 pixels, past the 554-pixel client width, so it is out
        // of sight while still visible.
        QTest::newRow("GotoBox") << "GotoBox" << QRect(8520, 480, 3975, 2415);
        QTest::newRow("DBList1") << "DBList1" << QRect(120, 120, 3495, 1815);
        QTest::newRow("Command6") << "Command6" << QRect(2640, 2040, 975, 255);
    }
    void controlsStandWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        AppFixture f;
        windows::Main &main = f.loadMain();
        QWidget *control = main.findChild<QWidget *>(name);
        QVERIFY(control);
        // qRound covers sizes not divisible by 15. Each value here divides evenly, for example
        // 2175 / 15 = 145.
        const QRect expected(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0),
                             qRound(twips.width() / 15.0), qRound(twips.height() / 15.0));
        QCOMPARE(control->geometry(), expected);
        // The three panel controls are the only ones left visible, since the panel is kept out of
        // sight by its position.
        QVERIFY(name == "GotoBox" || name == "DBList1" || name == "Command6"
                || !control->isVisibleTo(&main)); // every page member starts hidden
    }

    void windowAtLoad()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        QCOMPARE(main.windowTitle(), QStringLiteral("Nevrin 96"));
        // 554 by 414 pixels, the same extent Data1 fills to the edge.
        QCOMPARE(main.client()->size(), QSize(554, 414));
        QCOMPARE(main.Label2->width(), 433);
        QVERIFY(main.Label2->height() >= 100); // sized to its whole text
        QVERIFY(!main.Timer1->isActive());
        QVERIFY(!main.Timer2->isActive());
        // Timer1 ticks every 10 ms once started.
        QCOMPARE(main.Timer1->interval(), 10);
        QCOMPARE(main.Entry->Font().family(), QStringLiteral("Times New Roman"));
        // 9.75 points is compared exactly, so the editor font must keep that fractional size.
        QCOMPARE(main.Entry->Font().pointSizeF(), 9.75);
        QVERIFY(main.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!main.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void menusHoldEveryItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("visible");
        QTest::newRow("new") << "mnuNewEntry"
                             << "&New Entry"
                             << "Ctrl+N" << true;
        QTest::newRow("open") << "mnuOpenEntry"
                              << "&Open Entry..."
                              << "" << true;
        QTest::newRow("close") << "mnuReturntoMain"
                               << "&Close"
                               << "" << true;
        QTest::newRow("save") << "mnuSaveEntry"
                              << "&Save Entry"
                              << "Ctrl+S" << true;
        QTest::newRow("save as") << "mnuSaveAs"
                                 << "Save Diary &As..."
                                 << "" << true;
        QTest::newRow("delete entry") << "mnuDeleteEntry"
                                      << "&Delete Entry"
                                      << "" << true;
        QTest::newRow("print") << "mnuPrint"
                               << "&Print..."
                               << "Ctrl+P" << true;
        QTest::newRow("exit") << "mnuExit"
                              << "Exit"
                              << "" << true;
        QTest::newRow("cut") << "mnuCut"
                             << "Cu&t"
                             << "" << false;
        QTest::newRow("find") << "mnuFind"
                              << "&Find..."
                              << "" << false;
        QTest::newRow("goto") << "mnuGoto"
                              << "&Goto..."
                              << "Ctrl+G" << true;
        QTest::newRow("plugin") << "mnuPlug3"
                                << "Plugin 3"
                                << "" << false;
        QTest::newRow("options") << "mnuOptions"
                                 << "&Options..."
                                 << "" << true;
        QTest::newRow("contents") << "mnuContents"
                                  << "&Contents"
                                  << "F1" << true;
        QTest::newRow("support") << "mnuTechSupport"
                                 << "&Obtaining Technical Support.."
                                 << "" << true;
        QTest::newRow("about") << "mnuAbout"
                               << "&About Nevrin 96"
                               << "" << true;
    }
    void menusHoldEveryItem()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, visible);
        AppFixture f;
        windows::Main &main = f.loadMain();
        QAction *item = findItem(main, name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        // toString gives an empty string when no shortcut is set, which matches the empty column.
        QCOMPARE(item->shortcut().toString(), shortcut);
        QCOMPARE(item->isVisible(), visible);
        // Qt disables what it hides; no code disables a visible item.
        QCOMPARE(item->isEnabled(), visible);
    }

    void menuBarOrder()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        QStringList titles;
        // The top-level menus are the menu bar's actions, and their text keeps the & marker.
        for (QAction *menu : main.findChild<QMenuBar *>()->actions())
            titles << menu->text();
        QCOMPARE(titles, QStringList({ "&File", "&Edit", "&Tools", "&Help" }));
    }

    void tabOrderRunsThroughTheEditorAndThePanel()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        QList<QWidget *> order { main.Command1, main.Command2, main.Command3, main.Command5,
                                 main.GotoBox,  main.DBList1,  main.Command6, main.Entry };
        // Follows the focus chain and skips widgets without tab focus to find the next tab stop.
        const auto nextTabStop = [](QWidget *widget) {
            QWidget *next = widget->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            return next;
        };
        // Each adjacent pair is checked, so an extra stop between two widgets or a swapped pair
        // fails.
        for (int i = 0; i + 1 < order.size(); ++i)
            QCOMPARE(nextTabStop(order[i]), order[i + 1]);
    }

    void optionsAndAboutOpenOneWindowOnly()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.mnuAbout_Click(); });
        runtime::Form *about = f.registry.loaded(runtime::WindowId::About);
        QVERIFY(about && about->isVisible());
        // The box is moved so the second click can show whether Load ran again and re-centred it.
        about->Move(10, 10);
        f.handle([&] { main.mnuAbout_Click(); });
        // The same pointer means the loaded window was shown again, not replaced.
        QCOMPARE(f.registry.loaded(runtime::WindowId::About), about);
        QCOMPARE(about->Left(), 10.0f); // Load did not run again
        f.handle([&] { main.mnuOptions_Click(); });
        runtime::Form *options = f.registry.loaded(runtime::WindowId::Options);
        QVERIFY(options && options->isVisible());
        f.handle([&] { main.mnuOptions_Click(); });
        // Options follows the same rule: a second click keeps the one loaded window.
        QCOMPARE(f.registry.loaded(runtime::WindowId::Options), options);
    }

    void exitEndsTheProgramAtOnce()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.mnuExit_Click(); });
        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(0));
    }

    void aboutClosesWithOkOrEnterAndCentresAtEveryLoad()
    {
        AppFixture f;
        // The about box is shown straight from the registry, without loading the main window.
        f.registry.show(runtime::WindowId::About);
        auto *about = &f.registry.get<windows::About>(runtime::WindowId::About);
        QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
        QVERIFY(about->Command1->isDefault());
        // Keeps the left edge the first load centred to, for comparison after a fresh load.
        const float centredLeft = about->Left();
        // Return triggers the default Command1, which unloads the box.
        QTest::keyClick(about, Qt::Key_Return);
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::About));

        f.registry.show(runtime::WindowId::About);
        about = &f.registry.get<windows::About>(runtime::WindowId::About);
        // A new load centres the box again at the same left edge.
        QCOMPARE(about->Left(), centredLeft);
        about->Command1->click();
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::About));
    }
};

NEVRIN_REGISTER_TEST(TestMainLayout)
#include "tst_main_layout.moc"
