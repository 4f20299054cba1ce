/*
 * Builds a diary directly through the store layer, opens it in the main window, and stores the
 * first entry by one of four paths. Then it reopens the diary and reads that record's raw bytes
 * back. storeEntries writes two entries, readFirstEntry shows the first, a StorePath stores it,
 * and storedEntry reads it. Each data row pairs one unusual entry encoding with every path.
 * Untouched entries must come back byte for byte; edited ones are parsed and checked for the added
 * text and the formatting they already had.
 */
#include "app_fixture.h"
#include "test_registry.h"

#include "store/database.h"
#include "store/record_set.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

#include <functional>

// An entry is stored again only when the user changed it: every path that stores the record
// leaves an untouched entry's bytes exactly as they were, whatever the RTF writer would make of
// them, and stores an edited one with the edit.
namespace {

using StorePath = std::function<void(AppFixture &, windows::Main &)>;

// Two entries on two days; the first is current when the diary opens.
void storeEntries(const QString &diary, const std::string &first, const std::string &second)
{
    store::Database database(diary.toStdString());
    store::RecordSet records(database, store::DateOrder::MonthDayYear);
    // The second entry gives the step-to-next path somewhere to go.
    const std::pair<const char *, const std::string &> entries[] = { { "1-2-2025", first },
                                                                     { "1-3-2025", second } };
    // Each record is added, filled in and written with Update before the next AddNew.
    for (const auto &[date, entry] : entries) {
        records.AddNew();
        records.setEntryDate(date);
        records.setEntry(entry);
        records.Update();
    }
}

std::string storedEntry(const QString &diary, int index)
{
    store::Database database(diary.toStdString());
    store::RecordSet records(database, store::DateOrder::MonthDayYear);
    // The row index picks a key, and positioning by its bookmark makes entry() return that
    // record's stored text.
    records.SetBookmark(store::bookmarkForKey(records.rows().at(size_t(index)).key));
    return records.entry();
}

// Raw bytes after \\bin: braces, backslashes, NUL and bytes that are no UTF-8.
std::string withBinary(const char *before, const char *after)
{
    // The table is ten bytes including the NUL, which matches the \bin10 count in the rows that
    // use it.
    static const char raw[] = { '\x89', 'P', 'N', 'G', '\0', '{', '}', '\\', '\xff', '\xfe' };
    // Built with an explicit length, because a C string would stop at the NUL.
    return std::string(before) + std::string(raw, sizeof raw) + after;
}

windows::Main &readFirstEntry(AppFixture &f)
{
    windows::Main &main = f.loadMain();
    main.show();
    f.handle([&] { main.Label40_Click(2); }); // Read Entry
    // Lets events queued by reading settle before a store path runs.
    QCoreApplication::processEvents();
    return main;
}

void storePathRows(const char *entryName, const std::string &entry)
{
    // Every path goes through f.handle except stepping to the next entry, which clicks the bar
    // button directly.
    const std::pair<const char *, StorePath> paths[] = {
        { "Save button",
          [](AppFixture &f, windows::Main &main) { f.handle([&] { main.Command3_Click(); }); } },
        { "File Save Entry",
          [](AppFixture &f, windows::Main &main) {
              f.handle([&] { main.mnuSaveEntry_Click(); });
          } },
        { "step to the next entry",
          [](AppFixture &, windows::Main &main) { main.Data1->nextButton()->click(); } },
        { "compaction lets go of the diary",
          [](AppFixture &f, windows::Main &) { f.handle([&] { f.app.CompactDiary(false); }); } },
    };
    for (const auto &[pathName, path] : paths)
        QTest::addRow("%s, %s", entryName, pathName) << entry << path;
}

} // namespace

// These declarations let QFETCH carry std::string and StorePath values through the data columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(StorePath)

class TestEntryKept : public QObject
{
    Q_OBJECT
private slots:
    void untouchedEntryKeepsItsBytes_data()
    {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<StorePath>("store");

        // Rows vary line ends, unescaped code page and UTF-8 bytes, text that is not RTF, \bin
        // data and a dense word-processor document, each under all four paths.
        storePathRows("old rich text box with CR LF and a generator",
                      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\r\n"
                      "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
                      "Dear diary\\par\r\n}\r\n");
        storePathRows("code page bytes unescaped", "{\\rtf1\\ansi\\ansicpg1252 caf\xe9 cr\xe8me}");
        storePathRows("UTF-8 unescaped", "{\\rtf1 Gr\xc3\xbc\xc3\x9f Gott, 5 \xe2\x82\xac}");
        storePathRows("plain text, no RTF", "just words\nand a second line");
        storePathRows(
            "picture in binary",
            withBinary("{\\rtf1\\ansi Before {\\pict\\pngblip\\picw1\\pich1\\bin10 ", "} after.}"));
        storePathRows("object with binary data",
                      withBinary("{\\rtf1\\ansi {\\object\\objemb{\\*\\objdata\\bin10 ",
                                 "}{\\result shown}} text}"));
        storePathRows(
            "word processor document",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
            "Roman;}}{\\colortbl;\\red255\\green0\\blue0;}{\\info{\\author A}}"
            "\\paperw12240\\margl1440\\pard\\plain\\f0\\fs24 A \\emdash  dash, "
            "\\lquote quotes\\rquote , {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt "
            "link}}\\par\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row\\pard "
            "{\\cf1 red}\\tab end\\par}");
    }

    void untouchedEntryKeepsItsBytes()
    {
        QFETCH(std::string, entry);
        QFETCH(StorePath, store);
        // Guards the row data: the byte check below means little for an empty entry.
        QVERIFY(!entry.empty());

        AppFixture f;
        storeEntries(f.diaryPath(), entry, "{\\rtf1 the next day}");
        windows::Main &main = readFirstEntry(f);
        store(f, main);

        // The store must show no message and must not end the program.
        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
        // Compared as std::string with ==, so embedded NULs and high bytes all count.
        QVERIFY(storedEntry(f.diaryPath(), 0) == entry);
    }

    void editedEntryIsStoredWithTheEdit_data()
    {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<StorePath>("store");
        storePathRows("entry", "{\\rtf1\\ansi Dear diary, {\\b sunny} today.}");
    }

    void editedEntryIsStoredWithTheEdit()
    {
        QFETCH(std::string, entry);
        QFETCH(StorePath, store);

        AppFixture f;
        storeEntries(f.diaryPath(), entry, "{\\rtf1 the next day}");
        windows::Main &main = readFirstEntry(f);
        // Typing at the end changes the entry, so the store must write it.
        main.Entry->moveCursor(QTextCursor::End);
        QTest::keyClicks(main.Entry, " Then rain.");
        store(f, main);

        QVERIFY(f.scripted.messages.messages.empty());
        controls::RichTextBox stored;
        // The stored RTF is read back into a RichTextBox, so the check does not depend on the
        // exact bytes written.
        stored.setTextRtf(QString::fromStdString(storedEntry(f.diaryPath(), 0)));
        QCOMPARE(stored.toPlainText(), QStringLiteral("Dear diary, sunny today. Then rain."));
        QTextCursor sunny(stored.document());
        // Position 13 follows the s of sunny, after the twelve characters of Dear diary and a
        // comma and space. charFormat there is that s's format, which must still be bold.
        sunny.setPosition(13);
        QCOMPARE(sunny.charFormat().fontWeight(), int(QFont::Bold));
    }
};

NEVRIN_REGISTER_TEST(TestEntryKept)
#include "tst_entry_kept.moc"
