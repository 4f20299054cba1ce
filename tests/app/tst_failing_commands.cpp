/*
 * Drives the main window into states where a command cannot succeed and checks what follows. Each
 * data row gives an arrange step, an act step, the single expected message or none, and whether
 * the date label turns to today. The main slot types text after arranging, records the date label
 * and the diary file's bytes, and clears earlier messages before acting. It then requires that the
 * program goes on, the message matches, the typed text stays and the file is unchanged. Other
 * slots cover the data bar's ends, New after a failed save, and choosing a goto row whose entry
 * was deleted.
 */
#include "act_as_nobody.h"
#include "app_fixture.h"
#include "diary_steps.h"
#include "file_size_limit.h"
#include "test_registry.h"

#include "runtime/error_table.h"

#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

namespace {

using Step = std::function<void(AppFixture &, windows::Main &)>;

// Typed after arranging; every check requires it to remain in the editor.
const QString Typed = QStringLiteral("typed, not yet stored");
const QString FirstDate = QStringLiteral("01-01-2026");
const QString SecondDate = QStringLiteral("01-02-2026");

// An expected prompt is the error's own text, a newline, then the detail.
const QString EmptyDateRefused = runtime::errorText(runtime::ErrorNumber::EmptyFieldRefused)
    + QStringLiteral("\nAn entry cannot be stored without a date: the date is empty");
// %1 stands for the diary's path.
const QString DiaryReadOnly = runtime::errorText(runtime::ErrorNumber::ReadOnlyDatabase)
    + QStringLiteral("\nCannot use the diary \"%1\" (attempt to write a readonly database)");
const QString DiskFull = runtime::errorText(runtime::ErrorNumber::DiskIo)
    + QStringLiteral("\nCannot use the diary \"%1\" (disk I/O error)");

void readEntry(AppFixture &f, windows::Main &main)
{
    // The same click the entry-kept checks name Read Entry.
    f.handle([&] { main.Label40_Click(2); });
}

// Two stored entries, the first of them current in the entry editor.
void twoEntriesFirstShown(AppFixture &f, windows::Main &main)
{
    storeEntry(f, main, FirstDate, QStringLiteral("first"));
    storeEntry(f, main, SecondDate, QStringLiteral("second"));
    readEntry(f, main);
}

void twoEntriesLastShown(AppFixture &f, windows::Main &main)
{
    twoEntriesFirstShown(f, main);
    // The data bar's last button makes the second entry current.
    main.Data1->lastButton()->click();
}

void oneEntryDateEmptied(AppFixture &f, windows::Main &main)
{
    storeEntry(f, main, FirstDate, QStringLiteral("first"));
    readEntry(f, main);
    f.handle([&] { main.entrydate_DblClick(); }); // Cancel empties the date
}

void twoEntriesDateEmptied(AppFixture &f, windows::Main &main)
{
    twoEntriesFirstShown(f, main);
    f.handle([&] { main.entrydate_DblClick(); });
}

// Both entries stored, the last deleted: no record is current.
void lastEntryDeleted(AppFixture &f, windows::Main &main)
{
    twoEntriesLastShown(f, main);
    f.handle([&] { main.deleteEntry(); });
}

void clickSaveButton(AppFixture &, windows::Main &main)
{
    main.Command3->click();
}

void pressCtrlS(AppFixture &, windows::Main &main)
{
    // Triggers the menu action that the row names call Ctrl+S.
    main.mnuSaveEntry->trigger();
}

Step asNobody(Step step)
{
    return [step](AppFixture &f, windows::Main &main) {
        // Constructed inside the lambda, so it exists only while the wrapped step runs, not while
        // arranging or checking.
        ActAsNobody nobody;
        step(f, main);
    };
}

Step onFullDisk(Step step)
{
    // As with asNobody, the limit object spans only the wrapped step.
    return [step](AppFixture &f, windows::Main &main) {
        FileSizeLimit limit(8); // every store writes a journal of more than that first
        step(f, main);
    };
}

Step chooseGotoRow(int row)
{
    // Chooses a row in the goto list by its index.
    return [row](AppFixture &, windows::Main &main) { main.DBList1->chooseRow(row); };
}

Step clickBar(QToolButton *(controls::DataControl::*button)() const)
{
    // Calls the given DataControl getter on Data1 and clicks the button it returns, for example
    // &DataControl::nextButton.
    return [button](AppFixture &, windows::Main &main) { (main.Data1->*button)()->click(); };
}

} // namespace

// Lets Step values travel through QTest data columns.
Q_DECLARE_METATYPE(Step)

// A user's command that cannot do what it was asked never ends the program and never drops
// what was typed: it says why once, and the diary on disk stays as it was.
class TestFailingCommands : public QObject
{
    Q_OBJECT
private slots:
    void commandThatFailsKeepsTheTextAndTheDiary_data()
    {
        QTest::addColumn<Step>("arrange");
        QTest::addColumn<Step>("act");
        QTest::addColumn<QString>("message"); // empty: nothing is said
        QTest::addColumn<bool>("datedToday"); // else the date label keeps its text

        // Save button rows expect the date label to show today afterwards; the Ctrl+S rows expect
        // it unchanged.
        QTest::newRow("Save button, empty diary") << Step(readEntry) << Step(clickSaveButton)
                                                  << QStringLiteral("No current record.") << true;
        QTest::newRow("Save button, last entry deleted")
            << Step(lastEntryDeleted) << Step(clickSaveButton)
            << QStringLiteral("No current record.") << true;
        QTest::newRow("Ctrl+S, empty diary")
            << Step(readEntry) << Step(pressCtrlS) << QStringLiteral("No current record.") << false;
        QTest::newRow("Ctrl+S, date emptied")
            << Step(oneEntryDateEmptied) << Step(pressCtrlS) << EmptyDateRefused << false;
        QTest::newRow("Ctrl+S, read-only diary")
            << Step(twoEntriesFirstShown) << asNobody(pressCtrlS) << DiaryReadOnly << false;
        QTest::newRow("Ctrl+S, full disk")
            << Step(twoEntriesFirstShown) << onFullDisk(pressCtrlS) << DiskFull << false;
        // An empty database name followed by Refresh leaves the window with no diary open.
        QTest::newRow("Ctrl+S, no diary open") << Step([](AppFixture &, windows::Main &main) {
            main.Data1->setDatabaseName(QString());
            main.Data1->Refresh();
        }) << Step(pressCtrlS) << runtime::errorText(runtime::ErrorNumber::ObjectNotSet)
                                               << false;

        // Bar buttons pressed past an end say nothing; only < where no entry is current shows a
        // message.
        QTest::newRow("bar > on the last entry")
            << Step(twoEntriesLastShown) << clickBar(&controls::DataControl::nextButton)
            << QString() << false;
        QTest::newRow("bar < on the first entry")
            << Step(twoEntriesFirstShown) << clickBar(&controls::DataControl::previousButton)
            << QString() << false;
        QTest::newRow("bar, empty diary") << Step(
            readEntry) << Step([](AppFixture &, windows::Main &main) {
            for (QToolButton *button : { main.Data1->firstButton(), main.Data1->previousButton(),
                                         main.Data1->nextButton(), main.Data1->lastButton() })
                button->click();
        }) << QString() << false;
        QTest::newRow("bar < where no entry is current")
            << Step(lastEntryDeleted) << clickBar(&controls::DataControl::previousButton)
            << QStringLiteral("No current record.") << false;

        // After the current first entry is deleted, the goto list still offers its row 0.
        QTest::newRow("goto row of a deleted entry")
            << Step([](AppFixture &f, windows::Main &main) {
                   twoEntriesFirstShown(f, main);
                   f.handle([&] { main.deleteEntry(); });
                   main.mnuGoto->trigger();
               })
            << chooseGotoRow(0) << QStringLiteral("Not a valid bookmark.") << false;
        QTest::newRow("goto row, date emptied")
            << Step(twoEntriesDateEmptied) << chooseGotoRow(1) << EmptyDateRefused << false;
        QTest::newRow("goto row where no entry is current")
            << Step(lastEntryDeleted) << chooseGotoRow(0) << QStringLiteral("No current record.")
            << false;

        QTest::newRow("New button, date emptied")
            << Step(oneEntryDateEmptied)
            << Step([](AppFixture &, windows::Main &main) { main.Command1->click(); })
            << EmptyDateRefused << false;
        QTest::newRow("Ctrl+N, read-only diary")
            << Step(twoEntriesFirstShown)
            << asNobody([](AppFixture &, windows::Main &main) { main.mnuNewEntry->trigger(); })
            << DiaryReadOnly << false;
        // Returning to the main menu with an emptied date, then choosing New Entry there, expects
        // a message that is only an error number.
        QTest::newRow("main menu New Entry, date emptied") << Step(
            [](AppFixture &f, windows::Main &main) {
                oneEntryDateEmptied(f, main);
                main.mnuReturntoMain->trigger();
            }) << Step([](AppFixture &f, windows::Main &main) {
            f.handle([&] { main.Label40_Click(1); });
        }) << QStringLiteral("Error: 3315") << false;
    }
    void commandThatFailsKeepsTheTextAndTheDiary()
    {
        QFETCH(Step, arrange);
        QFETCH(Step, act);
        QFETCH(QString, message);
        QFETCH(bool, datedToday);
        AppFixture f;
        windows::Main &main = f.loadMain();
        arrange(f, main);
        // Typed only after arranging, so the arrange steps cannot replace it.
        typeEntry(main, Typed);
        const QString dateBefore = main.entrydate->text();
        // The whole file's bytes, compared at the end to show that nothing was written.
        const QByteArray diaryBefore = fileContents(f.diaryPath());
        // Messages from arranging are dropped, so only those from the act count.
        f.scripted.messages.messages.clear();

        act(f, main);

        QVERIFY(!f.scripted.program.endedWith);
        if (message.isEmpty()) {
            QVERIFY(f.scripted.messages.messages.empty());
        } else {
            QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
            const testsupport::ShownMessage &shown = f.scripted.messages.messages.front();
            QCOMPARE(shown.prompt,
                     message.contains(QLatin1String("%1")) ? message.arg(f.diaryPath()) : message);
            // Every failing command here expects the same style and an empty title.
            QCOMPARE(shown.style, 48);
            QVERIFY(shown.title.isEmpty());
        }
        QCOMPARE(main.Entry->toPlainText(), Typed);
        // shortDateText gives today's date when the row asks for it; otherwise the label must keep
        // the text recorded before the act.
        QCOMPARE(main.entrydate->text(), datedToday ? f.app.shortDateText() : dateBefore);
        QVERIFY(fileContents(f.diaryPath()) == diaryBefore);
    }

    // The bar stops on the entry at its end, so a save there stores into that entry.
    void barStopsAtTheEndsAndASaveThereStoresTheEntryShown_data()
    {
        QTest::addColumn<Step>("arrange");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("date");
        QTest::newRow(">| then >")
            << Step(twoEntriesFirstShown) << Step([](AppFixture &, windows::Main &main) {
                   main.Data1->lastButton()->click();
                   main.Data1->nextButton()->click();
               })
            << SecondDate;
        QTest::newRow("|< then <")
            << Step(twoEntriesLastShown) << Step([](AppFixture &, windows::Main &main) {
                   main.Data1->firstButton()->click();
                   main.Data1->previousButton()->click();
               })
            << FirstDate;
    }
    // Steps past an end, checks which date shows, then types and saves. Only the entry with that
    // date may hold the typed text.
    void barStopsAtTheEndsAndASaveThereStoresTheEntryShown()
    {
        QFETCH(Step, arrange);
        QFETCH(Step, step);
        QFETCH(QString, date);
        AppFixture f;
        windows::Main &main = f.loadMain();
        arrange(f, main);
        step(f, main);
        QCOMPARE(main.entrydate->text(), date);
        typeEntry(main, Typed);
        main.mnuSaveEntry->trigger();

        QVERIFY(f.scripted.messages.messages.empty());
        const auto stored = storedEntries(f.diaryPath());
        QCOMPARE(stored.size(), size_t(2));
        for (const StoredEntry &entry : stored)
            QCOMPARE(plainTextOf(entry.entry) == Typed, QString::fromStdString(entry.date) == date);
    }

    // What was typed where no entry is current is kept by New as the new entry's text, so
    // that the save which could not store it before stores it now.
    void newWhereNoEntryIsCurrentKeepsWhatWasTyped()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        readEntry(f, main);
        typeEntry(main, Typed);
        // In the empty diary this save fails with one message.
        main.Command3->click();
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));

        main.Command1->click();
        QCOMPARE(main.Entry->toPlainText(), Typed);
        main.Command3->click();
        // Still one message, so the second save stored the text without saying anything.
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        const auto stored = storedEntries(f.diaryPath());
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(QString::fromStdString(stored[0].date), f.app.shortDateText());
        QCOMPARE(plainTextOf(stored[0].entry), Typed);
    }

    // A row whose entry is gone is not offered again.
    void gotoRowOfADeletedEntryRereadsTheList()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        twoEntriesFirstShown(f, main);
        f.handle([&] { main.deleteEntry(); });
        // The delete alone does not reread the list, which still shows both rows.
        QCOMPARE(main.DBList1->model()->rowCount(), 2);
        main.DBList1->chooseRow(0);
        // Choosing the deleted row shows a message and rereads the list, which leaves only the
        // second date.
        QCOMPARE(main.DBList1->model()->rowCount(), 1);
        QCOMPARE(main.DBList1->model()->index(0, 0).data().toString(), SecondDate);
        // Row 0 is now the second entry, and choosing it adds no message.
        main.DBList1->chooseRow(0);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        QCOMPARE(main.entrydate->text(), SecondDate);
    }
};

NEVRIN_REGISTER_TEST(TestFailingCommands)
#include "tst_failing_commands.moc"
