/*
 * Drives the diary's main window to check how entries are created, dated, saved, deleted and
 * stored when the user steps away or lets go of the diary. Each test builds a fresh AppFixture,
 * loads the main window and runs window actions inside f.handle. It then checks the date label,
 * the list control, the scripted message boxes and the entries read back from the diary file with
 * storedEntries. Input prompts take their answers from f.scripted.messages.inputAnswers, and an
 * empty message list means nothing was reported to the user.
 */
#include "app_fixture.h"
#include "diary_steps.h"
#include "test_registry.h"

#include "runtime/error_table.h"

#include <QTest>
#include <QToolButton>

class TestMainRecords : public QObject
{
    Q_OBJECT
private slots:
    void newThenSaveStoresTheEntryAndListsIt()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        // A new entry starts with today's short date in the label, before anything is typed.
        QCOMPARE(main.entrydate->text(), f.app.shortDateText());
        typeEntry(main, "Dear diary, it rained.");
        f.handle([&] { main.mnuSaveEntry_Click(); });
        QVERIFY(f.scripted.messages.messages.empty());

        // The entries are read back from the diary file, not from the window, so the check covers
        // what reached the disk.
        const auto stored = storedEntries(f.diaryPath());
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(QString::fromStdString(stored[0].date), f.app.shortDateText());
        QCOMPARE(plainTextOf(stored[0].entry), QStringLiteral("Dear diary, it rained."));
        // The list gains one row, and its first column shows the saved entry's date.
        QCOMPARE(main.DBList1->model()->rowCount(), 1);
        QCOMPARE(main.DBList1->model()->index(0, 0).data().toString(), f.app.shortDateText());
        QCOMPARE(main.entrydate->text(), f.app.shortDateText());
    }

    void saveButtonRetriesAnEmptyDateWithToday()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        // No input answer is queued, so the date prompt is cancelled.
        f.handle([&] { main.entrydate_DblClick(); }); // Cancel: the label is emptied
        QCOMPARE(main.entrydate->text(), QString());
        typeEntry(main, "undated thoughts");
        // Command3 is the Save button: with an empty label it stores the entry under today's date
        // instead of refusing it.
        f.handle([&] { main.Command3_Click(); });
        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(f.scripted.messages.messages.empty());
        const auto stored = storedEntries(f.diaryPath());
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(QString::fromStdString(stored[0].date), f.app.shortDateText());
        QCOMPARE(main.DBList1->model()->rowCount(), 1);
    }

    // Unlike the Save button, the menu's save does not date the entry itself: it says why it
    // stored nothing and keeps the entry as the user left it.
    void menuSaveWithEmptyDateIsReportedAndStoresNothing()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        f.handle([&] { main.entrydate_DblClick(); });
        typeEntry(main, "not dated yet");
        // The save goes through the menu's QAction rather than through f.handle, and the report
        // still arrives as one scripted message.
        main.mnuSaveEntry->trigger();
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        // Only the start of the prompt is fixed: it must begin with the table text for
        // EmptyFieldRefused.
        QVERIFY(f.scripted.messages.messages.front().prompt.startsWith(
            runtime::errorText(runtime::ErrorNumber::EmptyFieldRefused)));
        QCOMPARE(main.entrydate->text(), QString());
        QCOMPARE(main.Entry->toPlainText(), QStringLiteral("not dated yet"));
        QVERIFY(storedEntries(f.diaryPath()).empty());

        // With a date in the label, the same menu save now stores the entry, so the refusal came
        // only from the empty date.
        main.entrydate->setText(QStringLiteral("05-05-2026"));
        main.mnuSaveEntry->trigger();
        QCOMPARE(storedEntries(f.diaryPath()).size(), size_t(1));
    }

    // The Save button must not fail silently while a date is present: the user is told, and
    // the record stays as it was left.
    void saveButtonFailureWithADateIsReported()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.Label40_Click(2); }); // Read Entry on an empty diary
        // The queued answer is taken by the date prompt and becomes the label's text.
        f.scripted.messages.inputAnswers.push_back("12-24-2026");
        f.handle([&] { main.entrydate_DblClick(); });
        typeEntry(main, "kept on screen");
        f.handle([&] { main.Command3_Click(); });
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        // Only the prompt's first line is compared; whatever follows the first newline is not
        // checked.
        QCOMPARE(f.scripted.messages.messages[0].prompt.section('\n', 0, 0),
                 QStringLiteral("No current record."));
        QCOMPARE(f.scripted.messages.messages[0].style, 48);
        QCOMPARE(main.entrydate->text(), QStringLiteral("12-24-2026"));
        QCOMPARE(main.Entry->toPlainText(), QStringLiteral("kept on screen"));
    }

    void deleteMakesTheNextRecordCurrent()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        // Three entries are saved one after another, each under its own date, so that there is a
        // record after the first.
        for (const char *date : { "01-01-2026", "01-02-2026", "01-03-2026" }) {
            f.handle([&] { main.newEntry(); });
            main.entrydate->setText(date);
            f.handle([&] { main.mnuSaveEntry_Click(); });
        }
        // Moving the recordset to its first record makes it current, and the label follows it.
        f.handle([&] { main.Data1->Recordset().MoveFirst(); });
        QCOMPARE(main.entrydate->text(), QStringLiteral("01-01-2026"));
        f.handle([&] { main.deleteEntry(); });
        QVERIFY(f.scripted.messages.messages.empty());
        // Deleting the first record makes the following one, 01-02-2026, current, with no message
        // shown.
        QCOMPARE(main.entrydate->text(), QStringLiteral("01-02-2026"));
        QCOMPARE(storedEntries(f.diaryPath()).size(), size_t(2));
        QCOMPARE(main.DBList1->model()->rowCount(), 3); // Delete does not re-read the list
    }

    void deleteWithNoCurrentRecordShowsTheErrorText()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        // A freshly loaded, empty diary has no current record, so the delete is reported and the
        // program is not ended.
        f.handle([&] { main.deleteEntry(); });
        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        QVERIFY(f.scripted.messages.messages[0].prompt.startsWith("No current record."));
        QCOMPARE(f.scripted.messages.messages[0].style, 48);
        QVERIFY(f.scripted.messages.messages[0].title.isEmpty());
    }

    void dateChangeOffersTheFixedDateAndTakesTheAnswerUnchecked_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("label");
        // The typed row shows that any text is accepted, even text that is not a date; the cancel
        // row has no answer and empties the label.
        QTest::newRow("typed") << QStringList { "my birthday" } << "my birthday";
        QTest::newRow("cancel") << QStringList {} << "";
    }
    void dateChangeOffersTheFixedDateAndTakesTheAnswerUnchecked()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, label);
        AppFixture f;
        windows::Main &main = f.loadMain();
        // The label holds text that is not a date, so the prompt's default cannot have been copied
        // from it.
        main.entrydate->setText("before");
        for (const QString &answer : answers)
            f.scripted.messages.inputAnswers.push_back(answer);
        f.handle([&] { main.entrydate_DblClick(); });
        QCOMPARE(main.entrydate->text(), label);
        // The prompt always offers 03-07-2026 as its default, whatever the label holds.
        QCOMPARE(f.scripted.messages.lastInputDefault, QStringLiteral("03-07-2026"));
        QCOMPARE(f.scripted.messages.inputs.at(0).title, QStringLiteral("Change Date"));
        QCOMPARE(f.scripted.messages.inputs.at(0).prompt,
                 QStringLiteral("Please enter the date for this entry"));
        QVERIFY(storedEntries(f.diaryPath()).empty());
    }

    void newPassesEveryErrorOver()
    {
        AppFixture f;
        f.app.gDataPath.clear(); // nothing opens behind the data control
        // f.main() is used instead of loadMain, and with the path cleared the data control stays
        // closed.
        windows::Main &main = f.main();
        QVERIFY(!main.Data1->isOpen());
        // With no diary open, newEntry still dates the label with today, shows no message and does
        // not end the program.
        f.handle([&] { main.newEntry(); });
        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(f.scripted.messages.messages.empty());
        QCOMPARE(main.entrydate->text(), f.app.shortDateText());
    }

    // Letting go of the diary (as a compaction does) keeps what was typed, like a step.
    void lettingGoOfTheDiaryStoresWhatWasTyped()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        main.entrydate->setText("07-07-2026");
        typeEntry(main, "typed, never saved");
        f.handle([&] {
            // Clearing the database name and refreshing lets go of the diary; the entry typed but
            // never saved must be stored by then.
            main.Data1->setDatabaseName(QString());
            main.Data1->Refresh();
        });
        QVERIFY(f.scripted.messages.messages.empty());
        const auto stored = storedEntries(f.diaryPath());
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(plainTextOf(stored[0].entry), QStringLiteral("typed, never saved"));
    }

    void steppingAwayStoresTheChangesOfTheRecordLeft()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        for (const char *date : { "02-01-2026", "02-02-2026" }) {
            f.handle([&] { main.newEntry(); });
            main.entrydate->setText(date);
            f.handle([&] { main.mnuSaveEntry_Click(); });
        }
        // The first record is made current and then edited, and the data control's next button
        // steps away from it.
        f.handle([&] { main.Data1->Recordset().MoveFirst(); });
        typeEntry(main, "edited, then stepped away");
        main.Data1->nextButton()->click();
        QCOMPARE(main.entrydate->text(), QStringLiteral("02-02-2026"));
        const auto stored = storedEntries(f.diaryPath());
        // stored[0] is the record that was left, and it now carries the text typed before stepping
        // away.
        QCOMPARE(plainTextOf(stored[0].entry), QStringLiteral("edited, then stepped away"));
    }
};

NEVRIN_REGISTER_TEST(TestMainRecords)
#include "tst_main_records.moc"
