/*
 * Tests exporting the current entry to a text file with Save As, and printing it, through scripted
 * file and printer dialogs. Each test stores a formatted RTF entry with storeEntry and queues the
 * dialog's answer, either a save path or a PDF path with a copy count. It then triggers the menu
 * action and checks the written file, the messages shown and, for printing, the PDF as read back
 * by the poppler helpers. Save As must write plain text to exactly the path chosen and report a
 * failure with the error text and the path. Printing must put a header naming the date above the
 * entry in the entry's font, honour the copy count, and set the right margin even when nothing
 * prints.
 */
#include "act_as_nobody.h"
#include "app_fixture.h"
#include "diary_steps.h"
#include "file_size_limit.h"
#include "printed_pdf.h"
#include "skip_unless.h"
#include "test_registry.h"

#include "runtime/error_table.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTest>

namespace {

// An RTF entry with one font, one bold word, one italic word and a paragraph break, so that both
// the export and the print have formatting to drop or keep.
const QString FormattedEntry =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs20 Dear diary, "
                   "{\\b BOLDWORD} and {\\i italics}.\\par Second line}");
// The expected plain text: the formatting is gone and the paragraph break has become a newline.
const QString FormattedEntryText = QStringLiteral("Dear diary, BOLDWORD and italics.\nSecond line");

// The three ways the save is made to fail, each paired with its expected error number in the data
// rows.
enum class SaveFault { ReadOnlyFolder, MissingFolder, FullDisk };

} // namespace

// Registers SaveFault as a metatype so that it can be used as a QTest data column.
Q_DECLARE_METATYPE(SaveFault)

class TestPrintAndExport : public QObject
{
    Q_OBJECT
private slots:
    void saveAsWritesTheCurrentEntryAsPlainText_data()
    {
        QTest::addColumn<bool>("fromMenuPage");
        // The same export must work whether the entry editor or the main-menu page is showing.
        QTest::newRow("entry editor") << false;
        QTest::newRow("main-menu page") << true;
    }
    void saveAsWritesTheCurrentEntryAsPlainText()
    {
        QFETCH(bool, fromMenuPage);
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.app.ShowEntryView();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        if (fromMenuPage) {
            f.app.HideEntryView();
            f.app.ShowMenuView();
        }
        const QString target = f.dir.filePath(QStringLiteral("export.txt"));
        f.scripted.dialogs.saveAnswers.push_back(target);
        main.mnuSaveAs->trigger();

        QCOMPARE(f.scripted.dialogs.saveCalls.size(), size_t(1));
        const testsupport::SaveDialogCall &call = f.scripted.dialogs.saveCalls.front();
        QCOMPARE(call.title, QStringLiteral("Save Entry As"));
        QCOMPARE(call.filters, QStringLiteral("Text Document (*.txt)"));
        // The dialog always proposes the same default name.
        QCOMPARE(call.proposedName, QStringLiteral("Diary Entry.txt"));
        // The file holds the entry as plain text, not as RTF.
        QCOMPARE(QString::fromUtf8(fileContents(target)), FormattedEntryText);
        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
    }

    // The name typed is used as it stands, and a file of that name is replaced whole.
    void saveAsWritesExactlyThePathChosen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("before");
        // With no extension, no .txt is added. A 4096-byte file of the same name is replaced
        // whole, and another extension is kept as typed.
        QTest::newRow("no extension") << QStringLiteral("notes") << QByteArray();
        QTest::newRow("existing file")
            << QStringLiteral("Diary Entry.txt") << QByteArray(4096, 'x');
        QTest::newRow("other extension") << QStringLiteral("entry.md") << QByteArray("old");
    }
    void saveAsWritesExactlyThePathChosen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, before);
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        QTemporaryDir out;
        const QString target = out.filePath(name);
        if (!before.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        f.scripted.dialogs.saveAnswers.push_back(target);
        f.handle([&] { main.mnuSaveAs_Click(); });

        QCOMPARE(QString::fromUtf8(fileContents(target)), FormattedEntryText);
        // The folder holds only the chosen file: no renamed copy and no scratch file are left
        // beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList { name });
        QVERIFY(f.scripted.messages.messages.empty());
    }

    // The last path chosen is not offered again.
    void saveAsProposesTheDefaultNameEveryTime()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        f.scripted.dialogs.saveAnswers.push_back(f.dir.filePath(QStringLiteral("first.txt")));
        f.handle([&] { main.mnuSaveAs_Click(); });
        // No answer is left in the queue, so this second dialog is cancelled; it is still offered
        // the default name, not first.txt.
        f.handle([&] { main.mnuSaveAs_Click(); }); // cancelled
        QCOMPARE(f.scripted.dialogs.saveCalls.size(), size_t(2));
        QCOMPARE(f.scripted.dialogs.saveCalls.back().proposedName,
                 QStringLiteral("Diary Entry.txt"));
    }

    void saveAsCancelledWritesNothingAndSaysNothing()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        const QStringList before = QDir(f.dir.path()).entryList(QDir::Files);
        // No save answer is queued, so the dialog is cancelled; the folder must stay as it was and
        // no message is shown.
        main.mnuSaveAs->trigger();
        QCOMPARE(f.scripted.dialogs.saveCalls.size(), size_t(1));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), before);
        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
    }

    // A file that could not be written is reported, not passed over as if exported.
    void saveAsFailureIsReported_data()
    {
        QTest::addColumn<SaveFault>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("read-only folder")
            << SaveFault::ReadOnlyFolder << int(runtime::ErrorNumber::PermissionDenied);
        QTest::newRow("missing folder")
            << SaveFault::MissingFolder << int(runtime::ErrorNumber::PathNotFound);
        QTest::newRow("full disk") << SaveFault::FullDisk << int(runtime::ErrorNumber::DiskFull);
    }
    void saveAsFailureIsReported()
    {
        QFETCH(SaveFault, fault);
        QFETCH(int, error);
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);

        QTemporaryDir base;
        // The base folder gives others read and enter rights, so a save running as another user
        // can reach the folder inside it.
        QFile::setPermissions(base.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther);
        const QString folder = base.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        QString target = folder + QStringLiteral("/entry.txt");
        // The missing-folder case points into a subfolder that was never created; the read-only
        // case takes write permission away from everyone.
        if (fault == SaveFault::MissingFolder)
            target = folder + QStringLiteral("/missing/entry.txt");
        if (fault == SaveFault::ReadOnlyFolder)
            QFile::setPermissions(
                folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        f.scripted.dialogs.saveAnswers.push_back(target);
        {
            // Both guards are optional and scoped to the save alone: the save runs as another user
            // only for the read-only case, and under a file size limit only for the full-disk
            // case.
            std::optional<ActAsNobody> nobody;
            std::optional<FileSizeLimit> limit;
            if (fault == SaveFault::ReadOnlyFolder)
                nobody.emplace();
            if (fault == SaveFault::FullDisk)
                limit.emplace(8); // the entry's text is longer
            f.handle([&] { main.mnuSaveAs_Click(); });
        }
        // Write permission is given back so that the temporary folder can be removed afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        const testsupport::ShownMessage &shown = f.scripted.messages.messages.front();
        QCOMPARE(shown.style, 48);
        // The message begins with the table text for the expected error and names the target path;
        // no file is left behind.
        QVERIFY2(
            shown.prompt.startsWith(runtime::errorText(static_cast<runtime::ErrorNumber>(error))),
            qPrintable(shown.prompt));
        QVERIFY2(shown.prompt.contains(target), qPrintable(shown.prompt));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList()); // no scratch file left
    }

    // The header names the date as the label shows it, an empty label included, and the
    // entry follows below it.
    void printPutsTheHeaderAboveTheEntry_data()
    {
        QTest::addColumn<bool>("emptyDate");
        QTest::newRow("dated") << false;
        QTest::newRow("empty date label") << true;
    }
    void printPutsTheHeaderAboveTheEntry()
    {
        QFETCH(bool, emptyDate);
        NEVRIN_SKIP_UNLESS(testsupport::popplerInstalled(),
                           "pdftotext (poppler-utils) is not installed");
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        if (emptyDate)
            main.entrydate->setText(QString());
        const QString pdf = f.dir.filePath(QStringLiteral("entry.pdf"));
        // The printer dialog answers with the PDF file to print into and a single copy.
        f.scripted.dialogs.printerAnswers.push_back({ pdf, 1 });
        main.mnuPrint->trigger();

        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
        const QStringList lines = testsupport::pdfText(pdf, true).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
        // With an empty label, the header ends right after "Entry for"; trimming the line removes
        // any trailing space.
        const QString header = emptyDate ? QStringLiteral("Nevrin 96 - Entry for")
                                         : QStringLiteral("Nevrin 96 - Entry for 03/07/2026");
        QCOMPARE(lines.at(0).trimmed(), header);
        // The header's own CR LF and the line end of printing it leave one empty line.
        QCOMPARE(lines.at(1).trimmed(), QString());
        QCOMPARE(lines.at(2).simplified(), QStringLiteral("Dear diary, BOLDWORD and italics."));
        QCOMPARE(lines.at(3).simplified(), QStringLiteral("Second line"));
        // Printing leaves the entry's right margin at 7604.788.
        QCOMPARE(main.Entry->RightMargin(), 7604.788);
    }

    // Header and entry come out in the entry's font at its real size, the entry with its
    // formatting: printed at the screen's resolution the text would be a tenth as tall.
    void printKeepsTheEntrysFontSizeAndFormatting()
    {
        NEVRIN_SKIP_UNLESS(testsupport::popplerInstalled(),
                           "pdftotext (poppler-utils) is not installed");
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        const QString pdf = f.dir.filePath(QStringLiteral("entry.pdf"));
        f.scripted.dialogs.printerAnswers.push_back({ pdf, 1 });
        f.handle([&] { main.mnuPrint_Click(); });

        // Spaces are taken out of the family name to match the font names found in the PDF.
        const QString family = QFontInfo(main.Entry->Font()).family().remove(QLatin1Char(' '));
        const QStringList fonts = testsupport::pdfFonts(pdf);
        QVERIFY2(!fonts.isEmpty(), "no fonts in the printed document");
        for (const QString &font : fonts)
            QVERIFY2(font.startsWith(family), qPrintable(fonts.join(", ")));
        // Exactly one bold font and one italic font are used, one for each formatted word of the
        // entry.
        QVERIFY2(fonts.filter(QStringLiteral("Bold")).size() == 1, qPrintable(fonts.join(", ")));
        QVERIFY2(fonts.filter(QStringLiteral("Italic")).size() == 1, qPrintable(fonts.join(", ")));

        const std::vector<testsupport::PrintedWord> words = testsupport::pdfWords(pdf);
        QStringList checked;
        // Only the header's word Nevrin and the entry's BOLDWORD are measured. The final
        // comparison requires each of them to be found once, with the header first.
        for (const testsupport::PrintedWord &word : words) {
            if (word.text != QLatin1String("Nevrin") && word.text != QLatin1String("BOLDWORD"))
                continue;
            // A 9.75-point font's line box is between 9 and 13 points tall.
            QVERIFY2(word.height > 8 && word.height < 14,
                     qPrintable(QStringLiteral("%1: %2 pt").arg(word.text).arg(word.height)));
            checked.append(word.text);
        }
        QCOMPARE(checked, (QStringList { QStringLiteral("Nevrin"), QStringLiteral("BOLDWORD") }));
    }

    // The copies chosen hold for the one document that carries header and entry together.
    void printMakesTheCopiesChosen()
    {
        NEVRIN_SKIP_UNLESS(testsupport::popplerInstalled(),
                           "pdftotext (poppler-utils) is not installed");
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        const QString pdf = f.dir.filePath(QStringLiteral("entry.pdf"));
        f.scripted.dialogs.printerAnswers.push_back({ pdf, 3 });
        f.handle([&] { main.mnuPrint_Click(); });

        // The chosen count of 3 reaches the dialog control and the main window's printer alike.
        QCOMPARE(main.CommonDialog1->Copies(), qint16(3));
        // The dialog was shown for the main window's own printer device.
        QVERIFY(f.scripted.dialogs.lastPrinter == main.printer().device());
        QCOMPARE(main.printer().device()->copyCount(), 3);
        const QString text = testsupport::pdfText(pdf);
        QCOMPARE(text.count(QStringLiteral("Nevrin 96 - Entry for 03/07/2026")), 1);
        QVERIFY(text.contains(QStringLiteral("Second line")));
        QCOMPARE(text.count(QLatin1Char('\f')), 1); // one page: one document, not two

        // The next print asks afresh, starting from the copies chosen last.
        f.scripted.dialogs.printerAnswers.push_back({ pdf, 1 });
        f.handle([&] { main.mnuPrint_Click(); });
        // The second print offers first the copies chosen last time; the dialog saw 1 and then 3.
        QCOMPARE(f.scripted.dialogs.copiesOffered, (std::vector<int> { 1, 3 }));
        QCOMPARE(main.printer().device()->copyCount(), 1);
    }

    // Cancel, or a printer that cannot take the job, prints nothing; the right margin is set
    // all the same. Cancel says nothing, while a failed print says why: it must not pass for
    // one that went out.
    void printThatDoesNotHappenStillSetsTheRightMargin_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << QString();
        // Printing into a folder that does not exist makes the print fail, and the expected
        // message is shown with the path filled in.
        QTest::newRow("output file cannot be written")
            << false << QStringLiteral("Printer error\nThe file \"%1\" cannot be written.");
    }
    void printThatDoesNotHappenStillSetsTheRightMargin()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        AppFixture f;
        windows::Main &main = f.loadMain();
        storeEntry(f, main, QStringLiteral("03/07/2026"), FormattedEntry);
        // The margin is still 0 before printing, so the later value comes from the print attempt
        // itself.
        QCOMPARE(main.Entry->RightMargin(), 0.0);
        const QString pdf = f.dir.filePath(QStringLiteral("no such folder/entry.pdf"));
        // For the cancelled row no answer is queued, so the printer dialog is cancelled.
        if (!cancel)
            f.scripted.dialogs.printerAnswers.push_back({ pdf, 2 });
        const QStringList before = QDir(f.dir.path()).entryList(QDir::AllEntries);
        main.mnuPrint->trigger();

        QCOMPARE(f.scripted.dialogs.copiesOffered.size(), size_t(1));
        QCOMPARE(main.Entry->RightMargin(), 7604.788);
        // No document is left open, and the folder gains no file and no folder.
        QVERIFY(!main.printer().documentOpen());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries), before);
        QVERIFY(!f.scripted.program.endedWith);
        if (message.isEmpty()) {
            QVERIFY(f.scripted.messages.messages.empty());
            return;
        }
        QCOMPARE(f.scripted.messages.messages.size(), size_t(1));
        const testsupport::ShownMessage &shown = f.scripted.messages.messages.front();
        // The whole prompt is compared, with the PDF path put into the placeholder.
        QCOMPARE(shown.prompt, message.arg(pdf));
        QCOMPARE(shown.style, 48);
        QVERIFY(shown.title.isEmpty());
    }
};

NEVRIN_REGISTER_TEST(TestPrintAndExport)
#include "tst_print_and_export.moc"
