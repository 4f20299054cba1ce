/*
 * Checks rtf::RtfWriter against rtf::RtfReader and against the external unrtf tool. Each round
 * trip builds a QTextDocument from plain text or HTML, writes it, and reads the bytes into a
 * second document. It then compares the two documents through rtftest::documentText for text or
 * rtftest::describe for formatting, and the text rows also require the written bytes to be pure
 * ASCII. emptyDocument checks that reading an empty write clears a document that already had text.
 * independentReaderSeesSameText, when unrtf is installed, runs it on a written file and compares
 * its output with the text reduced to what unrtf can show.
 */
#include "document_description.h"
#include "document_text.h"
#include "skip_unless.h"
#include "test_registry.h"

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// What the writer writes, the reader must read back with the same text and formatting, and
// an independent reader must read with the same text.
class RtfWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsText_data();
    void roundTripsText();
    void roundTripsFormatting_data();
    void roundTripsFormatting();
    void emptyDocument();
    void independentReaderSeesSameText_data();
    void independentReaderSeesSameText();
};

namespace {

// Also returns the written bytes, so a caller can inspect them as well as the document read back.
QByteArray roundTrip(const QTextDocument &document, QTextDocument *readBack)
{
    const QByteArray rtf = rtf::RtfWriter::write(document);
    rtf::RtfReader::read(rtf, readBack);
    return rtf;
}

bool isSevenBit(const QByteArray &data)
{
    // Masking with 0x80 tests the top bit whether char is signed or unsigned.
    return std::all_of(data.begin(), data.end(), [](char c) { return (c & 0x80) == 0; });
}

} // namespace

void RtfWriterTest::roundTripsText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QStringLiteral("Dear diary, today was fine.");
    // Braces, backslashes and text shaped like control words must come back as literal text.
    QTest::newRow("RTF syntax characters") << QStringLiteral("{braces} \\par \\'41 \\u65?;");
    QTest::newRow("paragraphs and empty paragraphs") << QStringLiteral("one\n\ntwo\n");
    // U+2028 is the character QTextDocument uses for a line break within a paragraph.
    QTest::newRow("tabs and line breaks") << QStringLiteral(u"a\tb\u2028c");
    QTest::newRow("Western Europe") << QStringLiteral(u"Grüße, café, œuvre, € 5 — «ok»");
    QTest::newRow("Central Europe and Cyrillic") << QStringLiteral(u"Zażółć gęślą jaźń, Привет");
    QTest::newRow("CJK") << QStringLiteral(u"日本語 中文 한국어");
    // Each of these characters takes a surrogate pair, two units, in UTF-16.
    QTest::newRow("beyond the Basic Multilingual Plane")
        << QStringLiteral(u"smile \U0001F600, clef \U0001D11E, \U00020000");
    QTest::newRow("no-break space and soft hyphen") << QStringLiteral(u"a\u00A0b\u00ADc");
    QTest::newRow("leading and trailing spaces") << QStringLiteral("  two spaces  ");
}

void RtfWriterTest::roundTripsText()
{
    QFETCH(QString, text);
    QTextDocument document;
    document.setPlainText(text);
    QTextDocument readBack;
    const QByteArray rtf = roundTrip(document, &readBack);
    // Every byte is checked, so even one raw non-ASCII byte fails the row, however the reader
    // handles it.
    QVERIFY2(isSevenBit(rtf), "the writer must escape every non-ASCII character");
    QCOMPARE(rtftest::documentText(readBack), rtftest::documentText(document));
}

void RtfWriterTest::roundTripsFormatting_data()
{
    QTest::addColumn<QString>("html");

    QTest::newRow("bold, italic, underline, strike")
        << QStringLiteral("<p>plain <b>bold</b> <i>italic</i> <u>under</u> <s>strike</s> "
                          "<b><i><u>all</u></i></b></p>");
    // 7.5pt is not a whole number of points, so sizes must survive in steps finer than one point.
    QTest::newRow("fonts and sizes")
        << QStringLiteral("<p><span style=\"font-family:'Courier New'\">mono</span> "
                          "<span style=\"font-family:Arial; font-size:15pt\">arial</span> "
                          "<span style=\"font-size:7.5pt\">small</span>"
                          "<span style=\"font-family:'Times New Roman'; font-size:20pt\">"
                          "big</span></p>");
    // Red appears twice, so a repeated colour must read back the same as its first use.
    QTest::newRow("colours") << QStringLiteral(
        "<p><span style=\"color:#c00000\">red</span> "
        "<span style=\"background-color:#ffff00\">marked</span> "
        "<span style=\"color:#0000ff; background-color:#c0c0c0\">both</span> "
        "<span style=\"color:#c00000\">red again</span></p>");
    QTest::newRow("alignment") << QStringLiteral(
        "<p align=\"center\">centre</p><p align=\"right\">right</p>"
        "<p>left</p><p align=\"justify\">justified</p>");
    QTest::newRow("super and subscript") << QStringLiteral("<p>x<sup>2</sup> H<sub>2</sub>O</p>");
    QTest::newRow("formatting on non-ASCII text")
        << QStringLiteral(u"<p align=\"right\"><b>Grüße</b> <i>日本</i> "
                          u"<span style=\"font-family:'DejaVu Sans'; color:#008000\">"
                          u"\U0001F600 żółw</span></p>");
}

void RtfWriterTest::roundTripsFormatting()
{
    QFETCH(QString, html);
    QTextDocument document;
    document.setHtml(html);
    QTextDocument readBack;
    roundTrip(document, &readBack);
    // rtftest::describe of both documents must match, not only their text.
    QCOMPARE(rtftest::describe(readBack), rtftest::describe(document));
}

void RtfWriterTest::emptyDocument()
{
    QTextDocument document;
    QTextDocument readBack;
    // The old text shows whether reading replaces a document's content: after reading an empty
    // write, there must be exactly one empty block.
    readBack.setPlainText(QStringLiteral("old text"));
    roundTrip(document, &readBack);
    QCOMPARE(readBack.blockCount(), 1);
    QVERIFY(readBack.isEmpty());
}

void RtfWriterTest::independentReaderSeesSameText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII paragraphs")
        << QStringLiteral("First paragraph.\nSecond one, with {braces} and a \\ backslash.");
    QTest::newRow("Latin-1 letters") << QStringLiteral(u"Grüße aus Köln, café, naïve, ½ £10");
    QTest::newRow("letters beyond Windows-1252")
        << QStringLiteral(u"Zażółć, Привет, 中文, \U0001F600 end");
    QTest::newRow("tabs and line breaks") << QStringLiteral(u"a\tb\u2028c\nd");
}

void RtfWriterTest::independentReaderSeesSameText()
{
    QFETCH(QString, text);
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // Without an unrtf executable on the search path, the row is skipped instead of run.
    NEVRIN_SKIP_UNLESS(!unrtf.isEmpty(),
                       "unrtf is not installed (scripts/install-deps.sh installs it)");

    QTextDocument document;
    document.setPlainText(text);
    QTextCursor cursor(&document);
    // Selects from the start to the next word and merges bold Arial into it, so the file unrtf
    // reads holds formatting and not just text.
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({ QStringLiteral("Arial") });
    cursor.mergeCharFormat(bold);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("entry.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf::RtfWriter::write(document));
    file.close();

    QProcess process;
    process.start(unrtf, { QStringLiteral("--text"), path });
    // Waits at most 30 seconds, so a hung unrtf fails the row instead of blocking the run.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);

    // unrtf --text prints its own banner, then the text with each \\u's fallback byte (it
    // ignores \\u itself) as Latin-1; characters beyond Windows-1252 have "?" as fallback.
    // (Its text mode maps the Windows-1252 bytes 0x80..0x9F to unrelated bytes, so the cases
    // above leave those characters out.)
    QString output = QString::fromLatin1(process.readAllStandardOutput());
    // The banner ends with this rule, and the 18 characters skipped are its dashes and its
    // newline.
    const qsizetype rule = output.indexOf(QStringLiteral("-----------------\n"));
    QVERIFY(rule >= 0);
    output = output.mid(rule + 18);

    QString expected;
    for (const QChar c : rtftest::documentText(document))
        expected.append(c.unicode() <= 0xFF ? c : QLatin1Char('?'));
    // Whitespace is collapsed on both sides, so only the words and their order are compared, not
    // how paragraphs and tabs are spaced.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QCOMPARE(output.replace(blanks, QStringLiteral(" ")).trimmed(),
             expected.replace(blanks, QStringLiteral(" ")).trimmed());
}

NEVRIN_REGISTER_TEST(RtfWriterTest)
#include "tst_rtf_writer.moc"
