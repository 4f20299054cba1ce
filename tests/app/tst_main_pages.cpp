/*
 * Checks how the diary window switches between its pages: welcome, menu, and the entry editor with
 * its data bar. The app's Show and Hide procedures set gView, and each test reads both gView and
 * which control groups are visible. A table runs each command from a given starting page and names
 * the page that must result. Further cases cover starting a new entry, storing a pending one
 * first, the error numbers shown when a store fails or no diary exists, and the label that ends
 * the program.
 */
#include "app_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Names the commands the state table can issue; each maps to one menu or label handler.
enum class Command { OpenEntry, Close, WelcomeLink, NewEntry, ReadEntry, Heading, OptionsLabel };

// Which groups are visible: welcome, menu, editor (with the data bar).
QString visibleGroups(windows::Main &main)
{
    // A group counts as shown if any of its controls would be visible with the window. isVisibleTo
    // ignores whether the window itself is shown.
    auto any = [&main](const std::vector<QWidget *> &group) {
        for (QWidget *control : group)
            if (control->isVisibleTo(&main))
                return true;
        return false;
    };
    QStringList shown;
    if (any(main.welcomePage()))
        shown << "welcome";
    if (any(main.menuPage()))
        shown << "menu";
    if (any(main.entryEditor()) || main.Data1->isVisibleTo(&main))
        shown << "editor";
    // Names are joined in a fixed order, so two shown groups read as welcome+menu.
    return shown.join('+');
}

// Puts the app on the given page through its Show procedure. ViewNone matches no case and leaves
// every group as it was.
void prepare(AppFixture &f, quint8 view)
{
    switch (view) {
    case app::ViewMenu:
        f.app.ShowMenuView();
        break;
    case app::ViewEntry:
        f.app.ShowEntryView();
        break;
    case app::ViewWelcome:
        f.app.ShowWelcome();
        break;
    default:
        break;
    }
}

} // namespace

// Registers Command so QFETCH can carry it in the test data.
Q_DECLARE_METATYPE(Command)

class TestMainPages : public QObject
{
    Q_OBJECT
private slots:
    void pageProceduresSetViewLast()
    {
        AppFixture f;
        f.loadMain();
        f.app.ShowMenuView();
        f.app.ShowWelcome(); // two groups visible, gView names the last one shown
        QCOMPARE(f.app.gView, quint8(app::ViewWelcome));
        f.app.HideMenuView(); // a hide sets ViewNone even while another group shows
        QCOMPARE(f.app.gView, quint8(app::ViewNone));
        QCOMPARE(visibleGroups(f.main()), QStringLiteral("welcome"));
        f.app.ShowEntryView();
        // Showing the entry view turns the data bar on, and hiding it turns it off.
        QVERIFY(f.main().Data1->DataBarOn());
        f.app.HideEntryView();
        QVERIFY(!f.main().Data1->DataBarOn());
        QCOMPARE(f.app.gView, quint8(app::ViewNone));
    }

    void pageProcedureLoadsMainWhenNeeded()
    {
        AppFixture f;
        // The diary path is set first so the window that ShowMenuView loads can open its data
        // control.
        f.app.gDataPath = f.diaryPath();
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::Main));
        f.app.ShowMenuView();
        QVERIFY(f.registry.isLoaded(runtime::WindowId::Main));
        QVERIFY(f.main().Data1->isOpen());
    }

    void stateTable_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("groups");
        using namespace app;
        // Open Entry leads to the editor from every page, including the editor itself.
        QTest::newRow("none open")
            << int(ViewNone) << Command::OpenEntry << int(ViewEntry) << "editor";
        QTest::newRow("menu open")
            << int(ViewMenu) << Command::OpenEntry << int(ViewEntry) << "editor";
        QTest::newRow("entry open")
            << int(ViewEntry) << Command::OpenEntry << int(ViewEntry) << "editor";
        QTest::newRow("welcome open")
            << int(ViewWelcome) << Command::OpenEntry << int(ViewEntry) << "editor";
        // Close always ends on the menu page, even when no page was showing.
        QTest::newRow("none close") << int(ViewNone) << Command::Close << int(ViewMenu) << "menu";
        QTest::newRow("menu close") << int(ViewMenu) << Command::Close << int(ViewMenu) << "menu";
        QTest::newRow("entry close") << int(ViewEntry) << Command::Close << int(ViewMenu) << "menu";
        QTest::newRow("welcome close")
            << int(ViewWelcome) << Command::Close << int(ViewMenu) << "menu";
        QTest::newRow("welcome link")
            << int(ViewWelcome) << Command::WelcomeLink << int(ViewMenu) << "menu";
        // Label40 indexes 1 and 2 open the editor, while index 0, the heading, changes nothing.
        QTest::newRow("menu new entry")
            << int(ViewMenu) << Command::NewEntry << int(ViewEntry) << "editor";
        QTest::newRow("menu read entry")
            << int(ViewMenu) << Command::ReadEntry << int(ViewEntry) << "editor";
        QTest::newRow("menu heading")
            << int(ViewMenu) << Command::Heading << int(ViewMenu) << "menu";
    }
    void stateTable()
    {
        QFETCH(int, before);
        QFETCH(Command, command);
        QFETCH(int, after);
        QFETCH(QString, groups);
        AppFixture f;
        windows::Main &main = f.loadMain();
        // The window is shown first, so the last check proves that no command hid it.
        f.registry.show(runtime::WindowId::Main);
        prepare(f, quint8(before));
        f.handle([&] {
            switch (command) {
            case Command::OpenEntry:
                main.mnuOpenEntry_Click();
                break;
            case Command::Close:
                main.mnuReturntoMain_Click();
                break;
            case Command::WelcomeLink:
                main.Label5_Click();
                break;
            case Command::NewEntry:
                main.Label40_Click(1);
                break;
            case Command::ReadEntry:
                main.Label40_Click(2);
                break;
            case Command::Heading:
                main.Label40_Click(0);
                break;
            case Command::OptionsLabel:
                main.Label40_Click(3);
                break;
            }
        });
        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(f.scripted.messages.messages.empty());
        // Each command leaves exactly one page: the groups column names a single group.
        QCOMPARE(int(f.app.gView), after);
        QCOMPARE(visibleGroups(main), groups);
        QVERIFY(main.isVisible());
    }

    void newEntryBeginsARecordWithTodayAndFocus()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.registry.show(runtime::WindowId::Main);
        f.app.ShowMenuView();
        f.handle([&] { main.Label40_Click(1); });
        // The new record's date is the app's short date text for today.
        QCOMPARE(main.entrydate->text(), f.app.shortDateText());
        QCOMPARE(main.Data1->Recordset().records().editMode(), store::EditMode::Add);
        QCOMPARE(main.focusWidget(), main.Entry);
    }

    void newEntryStoresAPendingRecordFirst()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.registry.show(runtime::WindowId::Main);
        f.handle([&] { main.newEntry(); }); // File > New Entry behind the menu page
        main.entrydate->setText("05-05-2026");
        f.app.ShowMenuView();
        // With a record pending in Add mode, Label40(1) stores it first, so the count is 1 and a
        // fresh Add begins.
        f.handle([&] { main.Label40_Click(1); });
        QVERIFY(f.scripted.messages.messages.empty());
        QCOMPARE(main.Data1->Recordset().RecordCount(), 1);
        QCOMPARE(main.Data1->Recordset().records().editMode(), store::EditMode::Add);
    }

    void newEntryWhoseStoreFailsShowsTheNumberOnly()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        main.entrydate->setText(QString()); // a pending record with an empty date
        f.app.ShowMenuView();
        // The store fails, and the message gives only the number, with style 48 and no title.
        f.handle([&] { main.Label40_Click(1); });
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        QCOMPARE(f.scripted.messages.messages[0].prompt, QStringLiteral("Error: 3315"));
        QCOMPARE(f.scripted.messages.messages[0].style, 48);
        QVERIFY(f.scripted.messages.messages[0].title.isEmpty());
        // The menu page was hidden but the editor never shown, so gView names no page.
        QCOMPARE(f.app.gView, quint8(app::ViewNone));
        // Close still brings back the menu page.
        f.handle([&] { main.mnuReturntoMain_Click(); });
        QCOMPARE(f.app.gView, quint8(app::ViewMenu));
    }

    void newEntryWithNoDiaryShowsTheErrorNumber()
    {
        AppFixture f;
        f.app.gDataPath.clear(); // no diary: the record set itself is missing (not 3020)
        // f.main() gets the window without loadMain, so no diary is opened.
        windows::Main &main = f.main();
        f.app.ShowMenuView();
        f.handle([&] { main.Label40_Click(1); });
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        QCOMPARE(f.scripted.messages.messages[0].prompt, QStringLiteral("Error: 91"));
        QVERIFY(!f.scripted.program.endedWith);
    }

    void readEntryOnAnEmptyDiaryShowsTheEditor()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.app.ShowMenuView();
        // Reading from a diary with no records still opens the editor without a message.
        f.handle([&] { main.Label40_Click(2); });
        QVERIFY(f.scripted.messages.messages.empty());
        QCOMPARE(f.app.gView, quint8(app::ViewEntry));
    }

    void exitLabelEndsTheProgram()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.app.ShowMenuView();
        // Index 4 ends the program with code 0.
        f.handle([&] { main.Label40_Click(4); });
        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(0));
    }

    void labelsAnswerTheMouse()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.registry.show(runtime::WindowId::Main);
        f.app.ShowMenuView();
        // A real click on the label runs its handler just as Label40_Click(2) does.
        QTest::mouseClick(main.Label40[2], Qt::LeftButton);
        QCOMPARE(f.app.gView, quint8(app::ViewEntry));
        // The label takes no focus, so clicking it leaves focus where it was.
        QCOMPARE(main.Label40[2]->focusPolicy(), Qt::NoFocus);
    }
};

NEVRIN_REGISTER_TEST(TestMainPages)
#include "tst_main_pages.moc"
