/*
 * Feeds damaged or non-RTF bytes to the reader. recoversText compares rtftest::readText with the
 * text each row expects. recoveredTextSurvivesWriting reuses the same rows, reads each into a
 * QTextDocument with rtf::RtfReader::read, and checks that rtftest::describeAfterRoundTrip matches
 * rtftest::describe. plainText checks that input which isn't RTF, such as a header in the wrong
 * case, comes back as decoded plain text.
 */
#include "document_description.h"
#include "document_text.h"
#include "test_registry.h"

#include "rtf/rtf_reader.h"

#include <QTest>
#include <QTextDocument>

// Damaged and hostile input: the reader must finish, keep what text it can, and read
// non-RTF data as plain text.
class RtfRobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void recoversText_data();
    void recoversText();
    void recoveredTextSurvivesWriting_data();
    void recoveredTextSurvivesWriting();
    void plainText_data();
    void plainText();
};

namespace {

// Builds count copies of piece, for the deep nesting rows.
QByteArray repeated(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

} // namespace

void RtfRobustnessTest::recoversText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("truncated inside a group")
        << QByteArray("{\\rtf1 abc{\\b def") << QStringLiteral("abcdef");
    QTest::newRow("truncated inside a control word")
        << QByteArray("{\\rtf1 abc\\pa") << QStringLiteral("abc");
    QTest::newRow("truncated after a backslash")
        << QByteArray("{\\rtf1 abc\\") << QStringLiteral("abc");
    QTest::newRow("truncated inside a hex escape")
        << QByteArray("{\\rtf1 abc\\'") << QStringLiteral("abc");
    QTest::newRow("truncated after a high surrogate")
        << QByteArray("{\\rtf1 a\\u-10179?") << QStringLiteral(u"a\uFFFD");
    QTest::newRow("truncated inside the font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << QString();
    // Text after the brace that closes the outermost group, here "b", is not read.
    QTest::newRow("extra closing brace ends the document")
        << QByteArray("{\\rtf1 a}}b}") << QStringLiteral("a");
    QTest::newRow("font table never closed, body recovered")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Verdana;} \\pard\\f0 body\\par}}")
        << QStringLiteral("body\n");
    QTest::newRow("absurd parameters")
        << QByteArray("{\\rtf1{\\fs99999999999999999999 a}{\\u99999999999 b}"
                      "{\\uc2147483647\\u65 cdef}{\\f-99999999999999 g}{\\cf123456789 h}"
                      "{\\ansicpg-5 i}}")
        << QStringLiteral(u"abAghi");
    // A \bin length past the end makes the rest of the data binary, so only "a" is text.
    QTest::newRow("bin longer than the data")
        << QByteArray("{\\rtf1 a\\bin999999999 bcd}") << QStringLiteral("a");
    QTest::newRow("negative bin is ignored")
        << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    QTest::newRow("control word of a thousand letters")
        << (QByteArray("{\\rtf1 a\\") + QByteArray(1000, 'x') + " b}") << QStringLiteral("ab");
    // Tens of thousands of nested groups, closed in this row and left open in the next, check that
    // depth neither stops the reader nor loses the text around it.
    QTest::newRow("deep nesting, closed")
        << (QByteArray("{\\rtf1 ") + repeated("{", 100000) + "x" + repeated("}", 100000) + "y}")
        << QStringLiteral("xy");
    QTest::newRow("deep nesting, never closed")
        << (QByteArray("{\\rtf1 a") + repeated("{\\b ", 200000) + "z") << QStringLiteral("az");
    QTest::newRow("deep nesting inside a skipped destination")
        << (QByteArray("{\\rtf1 a{\\pict ") + repeated("{", 100000) + repeated("}", 100000) + "}b}")
        << QStringLiteral("ab");
    QTest::newRow("star without a destination word")
        << QByteArray("{\\rtf1 a{\\* hidden}b{\\*{x}y}c}") << QStringLiteral("abc");
    QTest::newRow("destination word at the root does not swallow the document")
        << QByteArray("{\\rtf1\\info a}") << QStringLiteral("a");
    // The explicit length of 14 keeps the bytes after the NUL, which would otherwise end the
    // literal.
    QTest::newRow("NUL and control bytes are not text")
        << QByteArray("{\\rtf1 a\0\x01\x1f b}", 14) << QStringLiteral("a b");
    // A thousand lone surrogates give a thousand U+FFFD characters.
    QTest::newRow("many unclosed surrogates")
        << (QByteArray("{\\rtf1 ") + repeated("\\u-10179?", 1000) + "}")
        << QString(1000, QChar(0xFFFD));
}

void RtfRobustnessTest::recoversText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(rtftest::readText(rtf), expected);
}

// What the reader made of each case, saved and read again, is what the user saw.
void RtfRobustnessTest::recoveredTextSurvivesWriting_data()
{
    // Uses the same columns and rows, but the test itself fetches only the rtf column.
    recoversText_data();
}

void RtfRobustnessTest::recoveredTextSurvivesWriting()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    rtf::RtfReader::read(rtf, &document);
    // Whatever the reader recovered must keep the same description after
    // rtftest::describeAfterRoundTrip, so writing loses nothing that was shown.
    QCOMPARE(rtftest::describeAfterRoundTrip(document), rtftest::describe(document));
}

void RtfRobustnessTest::plainText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QByteArray() << QString();
    // CRLF becomes LF in plain text.
    QTest::newRow("ASCII lines") << QByteArray("Hello\r\nWorld\n")
                                 << QStringLiteral("Hello\nWorld\n");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral(u"café €");
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("x");
    // These bytes aren't valid UTF-8, so the data is read as Windows-1252, where 0xE9 is é and
    // 0x80 is €.
    QTest::newRow("Windows-1252 when not UTF-8")
        << QByteArray("caf\xe9 \x80") << QStringLiteral(u"café €");
    QTest::newRow("braces that are not RTF")
        << QByteArray("{not rtf} \\par") << QStringLiteral("{not rtf} \\par");
    // Only the exact spelling starts RTF, so "\RTF1" is read as plain text.
    QTest::newRow("RTF header spelled differently")
        << QByteArray("{\\RTF1 x}") << QStringLiteral("{\\RTF1 x}");
}

void RtfRobustnessTest::plainText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(rtftest::readText(data), expected);
}

NEVRIN_REGISTER_TEST(RtfRobustnessTest)
#include "tst_rtf_robustness.moc"
