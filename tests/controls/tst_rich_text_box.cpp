/*
 * Tests a rich text box control that loads diary entries as RTF and gives them back, on real
 * widgets with real key presses. Entries go in through setTextRtf and come out through textRtf;
 * reread and formattedCharacters check the round trip by reading textRtf into a separate
 * QTextDocument, as a later load would. The tests cover giving back the loaded RTF unchanged until
 * the user really edits, the undo history across reloads, keeping a single document object,
 * editing shortcuts, SaveFile in plain text or RTF and its errors, the rules of SetFocus, and
 * SelPrint onto a painter that is already open. Tests that send keys first show and activate the
 * widget with showActive.
 */
#include "skip_unless.h"
#include "test_registry.h"

#include "controls/rich_text_box.h"
#include "rtf/rtf_reader.h"
#include "runtime/run_time_error.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

// The entry editor's rich text box on real widgets under the offscreen platform.
class RichTextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndGivesBackTheDocument();
    void givesBackTheLoadedTextUntilEdited_data();
    void givesBackTheLoadedTextUntilEdited();
    void showingWhatItGaveBackKeepsTheDocument();
    void everyEntryShownLeavesOneDocument();
    void emptyFieldGivesEmptyDocument();
    void startsInTimesNewRoman();
    void typingEditsTheDocument();
    void editingKeys();
    void saveFileWritesPlainTextOrRtf_data();
    void saveFileWritesPlainTextOrRtf();
    void saveFileReplacesExistingFile();
    void saveFileFailureIsRunTimeError_data();
    void saveFileFailureIsRunTimeError();
    void setFocusNeedsAVisibleEnabledBox();
    void selPrintPrintsOntoTheOpenDocument_data();
    void selPrintPrintsOntoTheOpenDocument();
};

namespace {

// One entry with a font table, bold and italic groups, an escaped character, a Unicode character
// and a centred second paragraph, so a single load exercises most of the reader.
const QString sampleRtf =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                   "{\\f1\\froman Times New Roman;}}\\pard\\plain\\f1\\fs20 Dear diary, "
                   "{\\b today} was {\\i sch\\'f6n}.\\par\\pard\\qc Second \\u8364? line\\par}");

// Reads the box's RTF back into a document of its own, as the next load of the entry would.
QTextDocument *reread(const controls::RichTextBox &box, QTextDocument *document)
{
    // textRtf is turned into Latin-1 bytes before reading, so the checks only hold if the writer's
    // output stays within Latin-1 and escapes other characters.
    rtf::RtfReader::read(box.textRtf().toLatin1(), document);
    return document;
}

bool boldAt(const QTextDocument &document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // A cursor's char format is that of the character before its position, so position + 1 reads
    // the character at position itself; boldAt(doc, 12) reads the "t" of "today".
    cursor.setPosition(position + 1);
    // Bold is any weight from DemiBold up, so a reader that maps bold to a weight other than
    // exactly Bold still passes.
    return cursor.charFormat().fontWeight() >= QFont::DemiBold;
}

void showActive(QWidget *box)
{
    box->show();
    QApplication::setActiveWindow(box);
    // If the window never becomes active a failure is recorded here, since key clicks sent to an
    // inactive window could be lost.
    QVERIFY(QTest::qWaitForWindowActive(box));
    // Focus is set after activation so the key clicks go to the box.
    box->setFocus();
}

// What a user does to the box, and whether that changes the entry.
using UserAction = std::function<void(controls::RichTextBox &)>;
// Untouched: the box must report no edit and give back the loaded RTF as it was. Edited: it must
// report an edit and give back different RTF. EitherIfKept checks neither and relies only on the
// content check that every case makes.
enum class Outcome { Untouched, Edited, EitherIfKept };

// Text and bold, italic and underline of every character: what an entry must keep.
QStringList formattedCharacters(QTextDocument &document)
{
    QStringList characters;
    QTextCursor cursor(&document);
    while (!cursor.atEnd()) {
        // Selects exactly one character so its format can be read; clearSelection then moves the
        // anchor up so the next step selects only the next character.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        // Each entry is the character followed by its b, i and u flags, such as "tb" for a bold t,
        // so comparing lists catches lost formatting without depending on fonts or sizes.
        characters.append(cursor.selectedText()
                          + (format.fontWeight() >= QFont::DemiBold ? "b" : "")
                          + (format.fontItalic() ? "i" : "") + (format.fontUnderline() ? "u" : ""));
        cursor.clearSelection();
    }
    return characters;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void RichTextBoxTest::loadsAndGivesBackTheDocument()
{
    controls::RichTextBox box;
    box.setTextRtf(sampleRtf);
    // Paragraphs become \n, and the last \par leaves an empty final block, hence the trailing
    // newline.
    QCOMPARE(box.toPlainText(), QStringLiteral(u"Dear diary, today was schön.\nSecond € line\n"));
    // Loading must not count as a change.
    QVERIFY(!box.document()->isModified());
    // Position 12 is the start of "today", inside the bold group.
    QVERIFY(boldAt(*box.document(), 12));

    QTextDocument again;
    reread(box, &again);
    QCOMPARE(again.toPlainText(), box.toPlainText());
    // Character 11 is the space before "today", outside the bold group, so bold must begin exactly
    // where it did.
    QVERIFY(boldAt(again, 12) && !boldAt(again, 11));
    // Only the horizontal part of the alignment is compared, masking out any vertical flags.
    QCOMPARE(again.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void RichTextBoxTest::emptyFieldGivesEmptyDocument()
{
    controls::RichTextBox box;
    box.setTextRtf(sampleRtf);
    box.setTextRtf(QString());
    // Loading an empty string must clear the previous entry, not leave it in place.
    QVERIFY(box.document()->isEmpty());
    QTextDocument again;
    // An empty box must give back RTF that reads as an empty document.
    QVERIFY(reread(box, &again)->isEmpty());
}

void RichTextBoxTest::startsInTimesNewRoman()
{
    controls::RichTextBox box;
    QCOMPARE(box.Font().family(), QStringLiteral("Times New Roman"));
    // The fractional size is checked exactly, so it must not be rounded to a whole point.
    QCOMPARE(box.Font().pointSizeF(), 9.75);
    QVERIFY(!box.Font().bold() && !box.Font().italic());
}

void RichTextBoxTest::typingEditsTheDocument()
{
    controls::RichTextBox box;
    box.setTextRtf(sampleRtf);
    showActive(&box);
    // Typing starts at the end so the new text lands after the loaded entry.
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "Hello ");
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&box, "bold");
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClicks(&box, " end");
    QVERIFY(box.document()->isModified());

    QTextDocument again;
    reread(box, &again);
    const QString text = again.toPlainText();
    QVERIFY2(text.endsWith(QLatin1String("\nHello bold end")), qPrintable(text));
    // "bold end" is 8 characters, so this is the index of the "b" of "bold"; bold - 1 is the space
    // before it, bold + 3 the "d" and bold + 5 the "e" of "end".
    const int bold = int(text.size()) - 8;
    QVERIFY(!boldAt(again, bold - 1));
    QVERIFY(boldAt(again, bold) && boldAt(again, bold + 3));
    QVERIFY(!boldAt(again, bold + 5));
    QTextCursor end(&again);
    end.movePosition(QTextCursor::End);
    // At End the cursor reads the last character, which must still be both italic and underlined.
    QVERIFY(end.charFormat().fontItalic() && end.charFormat().fontUnderline());
}

void RichTextBoxTest::editingKeys()
{
    controls::RichTextBox box;
    showActive(&box);
    QTest::keyClicks(&box, "abc");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+End clears the Ctrl+A selection, so the paste appends rather than replaces.
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), QStringLiteral("abcabc"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    // A single undo takes back the whole paste.
    QCOMPARE(box.toPlainText(), QStringLiteral("abc"));
    // Shift+Home selects back to the start of the line, so Ctrl+X cuts everything and leaves "abc"
    // on the clipboard for the last paste.
    QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), QString());
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), QStringLiteral("abc"));
}

void RichTextBoxTest::saveFileWritesPlainTextOrRtf_data()
{
    QTest::addColumn<int>("format");
    // The format is passed as a plain int: 1 writes plain text, 0 RTF.
    QTest::newRow("plain text") << 1;
    QTest::newRow("rich text") << 0;
}

void RichTextBoxTest::saveFileWritesPlainTextOrRtf()
{
    QFETCH(int, format);
    controls::RichTextBox box;
    // The group after the entry's closing brace must not reach the text, as expectedText shows.
    box.setTextRtf(sampleRtf + QStringLiteral("{\\rtf1 ignored}"));
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    // A tab and a character outside the Basic Multilingual Plane check that RTF escapes them and
    // plain text encodes them.
    cursor.insertText(QStringLiteral(u"tab\there \U0001F600 end"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Diary Entry"));
    box.SaveFile(path, format);
    const QByteArray written = readFile(path);
    const QString expectedText =
        QStringLiteral(u"Dear diary, today was schön.\nSecond € line\ntab\there \U0001F600 end");
    if (format == 1) {
        // Plain text must be exactly the UTF-8 of the text, with no byte order mark and no newline
        // added at the end.
        QCOMPARE(written, expectedText.toUtf8());
    } else {
        QVERIFY(written.startsWith("{\\rtf1"));
        QTextDocument again;
        rtf::RtfReader::read(written, &again);
        QCOMPARE(again.toPlainText(), expectedText);
    }
    // Hidden files are listed too, so a temporary file left beside the target fails the check, and
    // a name without an extension must be kept as given.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Diary Entry" });
}

void RichTextBoxTest::saveFileReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entry.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new content, so a save that did not truncate would leave x's
    // behind.
    old.write(QByteArray(10000, 'x'));
    old.close();

    controls::RichTextBox box;
    box.setTextRtf(QStringLiteral("{\\rtf1 short}"));
    box.SaveFile(path, 1);
    QCOMPARE(readFile(path), QByteArray("short"));
}

void RichTextBoxTest::saveFileFailureIsRunTimeError_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("errorNumber");

    // We may run as root, which may write anywhere: these paths fail for root too.
    QTest::newRow("folder that does not exist")
        << "missing/entry.txt" << int(runtime::ErrorNumber::PathNotFound);
    // Using a regular file as a folder fails for any user, root included.
    QTest::newRow("path under a regular file")
        << "file/entry.txt" << int(runtime::ErrorNumber::PathNotFound);
    // Saving onto a folder's own path is an access error, not a missing path.
    QTest::newRow("path of an existing folder")
        << "folder" << int(runtime::ErrorNumber::PathFileAccess);
    // The empty row is turned into a null QString below rather than into the temporary folder's
    // own path.
    QTest::newRow("empty path") << "" << int(runtime::ErrorNumber::PathNotFound);
}

void RichTextBoxTest::saveFileFailureIsRunTimeError()
{
    QFETCH(QString, relativePath);
    QFETCH(int, errorNumber);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    controls::RichTextBox box;
    box.setTextRtf(sampleRtf);
    const QString path = relativePath.isEmpty() ? QString() : dir.filePath(relativePath);
    try {
        box.SaveFile(path, 1);
        QFAIL("SaveFile reported success");
    } catch (const runtime::RunTimeError &error) {
        // code() is compared with the int form of the expected ErrorNumber.
        QCOMPARE(error.code(), errorNumber);
        // The error must also carry text for the user.
        QVERIFY(!error.text().isEmpty());
    }
    // A failed save must leave the folder exactly as it was, with no partial or temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The folder that was not written over must still be a folder.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
}

void RichTextBoxTest::setFocusNeedsAVisibleEnabledBox()
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *box = new controls::RichTextBox(&window);
    // Moved below the line edit so the two widgets do not overlap.
    box->move(0, 40);
    showActive(&window);
    // Focus starts on the other widget so that any move to the box would show.
    other->setFocus();

    box->hide();
    // A hidden box refuses focus with a runtime error; the second call checks the error number,
    // which the macro cannot.
    QVERIFY_THROWS_EXCEPTION(runtime::RunTimeError, box->SetFocus());
    try {
        box->SetFocus();
    } catch (const runtime::RunTimeError &error) {
        QCOMPARE(error.number(), runtime::ErrorNumber::InvalidArgument);
    }
    box->show();
    box->setEnabled(false);
    QVERIFY_THROWS_EXCEPTION(runtime::RunTimeError, box->SetFocus());
    // The refused calls must leave focus where it was.
    QVERIFY(other->hasFocus());

    box->setEnabled(true);
    box->SetFocus();
    QVERIFY(box->hasFocus());
}

void RichTextBoxTest::selPrintPrintsOntoTheOpenDocument_data()
{
    QTest::addColumn<bool>("selectFirstParagraph");
    QTest::newRow("whole document when nothing is selected") << false;
    QTest::newRow("selection only") << true;
}

void RichTextBoxTest::selPrintPrintsOntoTheOpenDocument()
{
    QFETCH(bool, selectFirstParagraph);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The executable is looked up here because this test runs it itself, with -layout.
    NEVRIN_SKIP_UNLESS(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is not installed");

    // Enough paragraphs for several pages; the first and the last are told apart.
    QString rtf = QStringLiteral("{\\rtf1 {\\b FIRSTWORD} opens the entry.\\par ");
    // With the first paragraph and LASTWORD this makes 152 lines.
    for (int i = 0; i < 150; ++i)
        rtf += QStringLiteral("Line %1 of a long entry.\\par ").arg(i);
    rtf += QStringLiteral("LASTWORD}");
    controls::RichTextBox box;
    box.setTextRtf(rtf);
    if (selectFirstParagraph) {
        QTextCursor cursor(box.document());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // Selects from the start to the end of the first paragraph only.
        box.setTextCursor(cursor);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    // HighResolution makes the device much finer than the screen, so SelPrint must lay out at the
    // printer's resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPainter painter(&printer);
    // The font is resolved against the printer so its metrics are in device units.
    painter.setFont(QFont(box.Font(), &printer));
    painter.drawText(QPointF(0, painter.fontMetrics().ascent()), QStringLiteral("HEADERLINE"));
    // SelPrint is given a start three lines down, below the header already drawn, and must print
    // onto this painter's open document rather than begin one of its own.
    box.SelPrint(&printer, &painter, 3 * painter.fontMetrics().height());
    painter.end();

    QProcess process;
    process.start(pdftotext, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // Waits up to 30 seconds for pdftotext to finish.
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);

    // The header must come before the box's text in the output.
    QVERIFY(text.indexOf(QLatin1String("HEADERLINE")) < text.indexOf(QLatin1String("FIRSTWORD")));
    QVERIFY(pages.first().contains(QLatin1String("FIRSTWORD opens the entry.")));
    if (selectFirstParagraph) {
        QCOMPARE(pages.size(), 1);
        // Only the selection is printed, so no body line may appear.
        QVERIFY(!text.contains(QLatin1String("Line 0")));
    } else {
        // At 9.75 points about 60 lines fit on a page: 152 lines need three pages. Printed at
        // screen resolution they would crowd onto one.
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.last().contains(QLatin1String("LASTWORD")));
        for (int i = 0; i < 150; ++i)
            QVERIFY2(text.contains(QStringLiteral("Line %1 of a long entry.").arg(i)),
                     "a line was lost at a page break");
    }
}

// These declarations let UserAction and Outcome be used as test data columns.
Q_DECLARE_METATYPE(UserAction)
Q_DECLARE_METATYPE(Outcome)

void RichTextBoxTest::givesBackTheLoadedTextUntilEdited_data()
{
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<Outcome>("outcome");

    // Builds an action that types text and then presses key with modifiers; Key_unknown means no
    // key is pressed.
    const auto keys = [](QString text, Qt::Key key = Qt::Key_unknown,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return UserAction([=](controls::RichTextBox &box) {
            QTest::keyClicks(&box, text);
            if (key != Qt::Key_unknown)
                QTest::keyClick(&box, key, modifiers);
        });
    };
    const auto selectWord = [](controls::RichTextBox &box) {
        QTextCursor cursor = box.textCursor();
        // After "Dear " position 5 is the start of "diary", so EndOfWord selects that word.
        cursor.setPosition(5);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    };

    // Moving, selecting and copying change nothing.
    QTest::newRow("looking only: cursor keys, a selection, copy")
        << UserAction([=](controls::RichTextBox &box) {
               QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
               QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
               QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
               QTest::keyClick(&box, Qt::Key_PageUp);
           })
        << Outcome::Untouched;
    QTest::newRow("undo with nothing typed")
        << keys(QString(), Qt::Key_Z, Qt::ControlModifier) << Outcome::Untouched;
    // Bold with no selection only changes the format for text yet to be typed, so nothing is
    // edited.
    QTest::newRow("bold asked for with nothing selected, nothing typed")
        << keys(QString(), Qt::Key_B, Qt::ControlModifier) << Outcome::Untouched;
    QTest::newRow("typing") << keys(QStringLiteral("typed")) << Outcome::Edited;
    QTest::newRow("bold asked for, then typing") << UserAction([=](controls::RichTextBox &box) {
        QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(&box, QStringLiteral("strong"));
    }) << Outcome::Edited;
    QTest::newRow("a selected word made bold") << UserAction([=](controls::RichTextBox &box) {
        selectWord(box);
        QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    }) << Outcome::Edited;
    QTest::newRow("a selected word made italic and underlined")
        << UserAction([=](controls::RichTextBox &box) {
               selectWord(box);
               QTest::keyClick(&box, Qt::Key_I, Qt::ControlModifier);
               QTest::keyClick(&box, Qt::Key_U, Qt::ControlModifier);
           })
        << Outcome::Edited;
    QTest::newRow("paste") << UserAction([](controls::RichTextBox &box) {
        QApplication::clipboard()->setText(QStringLiteral("pasted words"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    }) << Outcome::Edited;
    // The cursor starts at 0 after a load, so Delete removes the first character.
    QTest::newRow("a character deleted") << keys(QString(), Qt::Key_Delete) << Outcome::Edited;
    QTest::newRow("a word cut") << UserAction([=](controls::RichTextBox &box) {
        selectWord(box);
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    }) << Outcome::Edited;
    // Typing then undoing restores the text, but the box may count it as edited or not, so only
    // the content is checked.
    QTest::newRow("typing undone")
        << keys(QStringLiteral("x"), Qt::Key_Z, Qt::ControlModifier) << Outcome::EitherIfKept;
    QTest::newRow("typing undone and redone") << UserAction([=](controls::RichTextBox &box) {
        QTest::keyClicks(&box, QStringLiteral("x"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes the typing.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }) << Outcome::Edited;
}

void RichTextBoxTest::givesBackTheLoadedTextUntilEdited()
{
    QFETCH(UserAction, action);
    QFETCH(Outcome, outcome);

    // CR LF, a destination and words the reader passes over: the writer puts this otherwise.
    const QString loaded = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
                                          "MS Sans Serif;}}\r\n{\\*\\generator Msftedit 5.41;}"
                                          "\\viewkind4\\uc1\\pard\\f0\\fs20 Dear diary, "
                                          "{\\b hello} there.\\par\r\n}\r\n");
    controls::RichTextBox box;
    box.setTextRtf(loaded);
    showActive(&box);
    // Pending events are run before and after the action so activation and key handling have
    // settled when the state is read.
    QCoreApplication::processEvents();
    action(box);
    QCoreApplication::processEvents();

    const QString given = box.textRtf();
    if (outcome == Outcome::Untouched) {
        QVERIFY(!box.isEdited());
        // textRtf must return the loaded string itself, CR LF and all, not the writer's form of
        // it.
        QCOMPARE(given, loaded);
    }
    if (outcome == Outcome::Edited) {
        QVERIFY(box.isEdited());
        QVERIFY(given != loaded);
    }
    // Whatever it gives back, the next load of the entry shows what the user left.
    QTextDocument again;
    reread(box, &again);
    // Checked for every outcome: characters and their bold, italic and underline must survive
    // textRtf.
    QCOMPARE(formattedCharacters(again), formattedCharacters(*box.document()));
}

void RichTextBoxTest::showingWhatItGaveBackKeepsTheDocument()
{
    controls::RichTextBox box;
    box.setTextRtf(sampleRtf);
    showActive(&box);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, " more");
    const int cursorAt = box.textCursor().position();
    const QString given = box.textRtf();

    // Loading the RTF just given back counts as the same record: the box keeps its document,
    // cursor and undo history and only clears the edited state.
    box.setTextRtf(given); // the record was stored and is shown again
    QVERIFY(!box.isEdited());
    QCOMPARE(box.textRtf(), given);
    QCOMPARE(box.textCursor().position(), cursorAt);
    QVERIFY(box.document()->isUndoAvailable());

    // Different RTF is a new record: the text is replaced and the cursor goes to the start.
    box.setTextRtf(sampleRtf); // another record
    QVERIFY(!box.isEdited());
    QCOMPARE(box.textCursor().position(), 0);
    QVERIFY(box.toPlainText().startsWith(QLatin1String("Dear diary")));
    QVERIFY(!box.toPlainText().contains(QLatin1String("more")));
}

void RichTextBoxTest::everyEntryShownLeavesOneDocument()
{
    controls::RichTextBox box;
    for (int entry = 0; entry < 5; ++entry)
        box.setTextRtf(QStringLiteral("{\\rtf1 entry %1}").arg(entry));
    QCOMPARE(box.toPlainText(), QStringLiteral("entry 4"));
    // Every load must reuse the one QTextDocument child rather than add another.
    QCOMPARE(box.findChildren<QTextDocument *>().size(), 1);
    // The document's default font must follow the widget's font.
    QCOMPARE(box.document()->defaultFont(), box.font());
}

NEVRIN_REGISTER_TEST(RichTextBoxTest)
#include "tst_rich_text_box.moc"
