/*
 * Tests the RTF reader one rule at a time on small hand-written inputs. text() compares the plain
 * text rtftest::readText() gives for each input with an expected string, and
 * readBackAfterWriting() reuses the same rows to check that what was read survives a write and a
 * second read. The other slots inspect the character and block formats the reader sets, using
 * formatAt() to look at single characters. The text rows are grouped by topic: control words and
 * their parameters, paragraphs, code pages, Unicode, destinations that are not text, tables and
 * lists, and the document's end.
 */
#include "document_description.h"
#include "document_text.h"
#include "test_registry.h"

#include "rtf/rtf_reader.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The reader's rules one by one, on small documents written for each rule.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void readBackAfterWriting_data();
    void readBackAfterWriting();
    void characterFormatting();
    void groupsRestoreFormatting();
    void outOfRangeParameterKeepsFormatting();
    void plainResetsCharactersAndPardResetsAlignment();
    void alignmentAtParagraphEndAppliesToWholeParagraph();
    void defaultFontAndCharsetDecideCodePage();
    void unknownFontLeavesFamilyToDocument();
    void tablesAfterTextApplyToTheTextAfterThem();
};

namespace {

// Callers pass the document as const; const is cast away only to build a cursor that is moved,
// never used to edit.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

} // namespace

void RtfReaderTest::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Control words, their parameters and delimiters
    QTest::newRow("space after control word is a delimiter")
        << QByteArray("{\\rtf1 \\b bold\\b0  two}") << QStringLiteral("bold two");
    // A parameter's digits stop at the first letter, so \highlight0 ends before "Normal", which is
    // read as text.
    QTest::newRow("parameter ended by a letter")
        << QByteArray("{\\rtf1 {\\colortbl;\\red1\\green2\\blue3;}\\highlight0Normal}")
        << QStringLiteral("Normal");
    // The minus sign belongs to the parameter, and the space after -720 is its delimiter, not
    // text.
    QTest::newRow("negative parameter, then text")
        << QByteArray("{\\rtf1 \\li-720 x}") << QStringLiteral("x");
    // Unknown words vanish along with their parameters and the one space that delimits them,
    // giving "ab".
    QTest::newRow("unknown control words are passed over")
        << QByteArray("{\\rtf1 \\foo\\bar12 a\\baz-3 b}") << QStringLiteral("ab");
    // A parameter beyond a signed 32-bit number: that word alone is ignored
    QTest::newRow("uc out of range keeps the text after it")
        << QByteArray("{\\rtf1 {\\uc123456789012345678901234567890 \\u233?Text after.}}")
        << QStringLiteral(u"éText after.");
    QTest::newRow("negative uc skips nothing")
        << QByteArray("{\\rtf1 \\uc-5\\u233?x}") << QStringLiteral(u"é?x");
    QTest::newRow("u out of range leaves its fallback")
        << QByteArray("{\\rtf1 \\u99999999999?x\\u-99999999999 y}") << QStringLiteral("?xy");
    QTest::newRow("out-of-range word counts as one fallback character")
        << QByteArray("{\\rtf1 \\u233\\fs99999999999 x}") << QStringLiteral(u"éx");
    // Every word here is out of range for its kind, yet each letter between them must survive.
    QTest::newRow("character formatting words out of range")
        << QByteArray("{\\rtf1 \\fs99999999999 a\\fs-99999999999 b\\b99999999999 c"
                      "\\b-99999999999 d\\i88888888888 e\\cf4294967296 f\\cf-1 g"
                      "\\highlight99999999999 h\\f99999999999 i\\f-2147483649 j\\ul-7 k}")
        << QStringLiteral("abcdefghijk");
    // Indents and spacing beyond 32 bits must not drop letters or split paragraphs; only the \par
    // divides the text.
    QTest::newRow("paragraph words out of range")
        << QByteArray("{\\rtf1 \\li99999999999 a\\fi-99999999999 b\\sa2147483648 c"
                      "\\li-2147483648 d\\par\\ql99999999999 e}")
        << QStringLiteral("abcd\ne");
    QTest::newRow("document words out of range")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999999999\\deff99999999999 \\'e9"
                      "\\uc99999999999\\u233?}")
        << QStringLiteral(u"éé");
    // A \bin count that does not fit is not taken as a length, so b and c stay text.
    QTest::newRow("bin length out of range is not data")
        << QByteArray("{\\rtf1 a\\bin99999999999 b\\bin-99999999999 c}") << QStringLiteral("abc");
    // Out-of-range font numbers, charsets, code pages and colour components inside the tables must
    // not spill into the text.
    QTest::newRow("font and colour tables with parameters out of range")
        << QByteArray("{\\rtf1{\\fonttbl{\\f99999999999\\fcharset99999999999 A;}"
                      "{\\f1\\fcharset-99999999999\\cpg99999999999 B;}}"
                      "{\\colortbl;\\red99999999999\\green-1\\blue2;}\\f1\\cf1 x}")
        << QStringLiteral("x");
    // The \* marker alone makes the group skippable, whatever its word's parameter.
    QTest::newRow("ignorable destination out of range is still skipped")
        << QByteArray("{\\rtf1 a{\\*\\private99999999999 hidden}b}") << QStringLiteral("ab");

    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 \\{a\\}\\\\b}") << QStringLiteral("{a}\\b");

    // Paragraphs, lines and tabs
    QTest::newRow("par, line, tab, literal tab")
        << QByteArray("{\\rtf1 a\\par b\\line c\\tab d\te}") << QStringLiteral("a\nb\nc\td\te");
    // Bare CR and LF bytes are line ends of the RTF source and add nothing.
    QTest::newRow("CR and LF bytes are not text")
        << QByteArray("{\\rtf1 ab\r\ncd\ne\rf}") << QStringLiteral("abcdef");
    // A backslash before LF or CR LF acts as \par, giving three paragraphs.
    QTest::newRow("backslash newline ends a paragraph")
        << QByteArray("{\\rtf1 a\\\nb\\\r\nc}") << QStringLiteral("a\nb\nc");
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\~\\-\\_\\emdash\\endash\\emspace\\enspace\\qmspace\\bullet"
                      "\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QStringLiteral(u"\u00A0\u00AD\u2011\u2014\u2013\u2003\u2002\u2005\u2022"
                          u"\u2018\u2019\u201C\u201D");

    // Code pages
    QTest::newRow("no ansicpg and no charset is Windows-1252")
        << QByteArray("{\\rtf1\\ansi \\'80\\'e9\\'9c}") << QStringLiteral(u"€éœ");
    // The expected ščą shows the escapes decoded through Windows-1250.
    QTest::newRow("ansicpg1250") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8\\'b9}")
                                 << QStringLiteral(u"ščą");
    // Bytes above 127 written raw, not as \' escapes, decode through the document's page too.
    QTest::newRow("ansicpg1251 raw bytes in text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << QStringLiteral(u"При");
    // A page of 0 names no usable code page, so the Windows-1252 default applies.
    QTest::newRow("invalid ansicpg falls back to Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg0 \\'e9}") << QStringLiteral(u"é");
    // \'c0 reads as À in font 0 (charset 0) and as Cyrillic А in font 1 (charset 204), switching
    // with each \f.
    QTest::newRow("font charset wins over ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}"
                      "{\\f1\\fcharset204 B;}}\\f0\\'c0\\f1\\'c0\\f0\\'c0}")
        << QStringLiteral(u"ÀАÀ");
    // Charset 0 of font 1 overrides the document's 1251 page only inside the group that selects
    // it.
    QTest::newRow("ANSI charset in a Cyrillic document is Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times;}"
                      "{\\f1\\fcharset0 Arial;}}\\f0 \\'cf\\'f0\\'e8 {\\f1 Caf\\'e9 cr\\'e8me}}")
        << QStringLiteral(u"При Café crème");
    // Font 0 has no \fcharset, so the document's \ansicpg1251 decodes its bytes.
    QTest::newRow("font without charset uses ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset0 Arial;}}"
                      "\\f0\\'cf\\'f0\\'e8}")
        << QStringLiteral(u"При");
    // Each common charset in a document whose own page would read the bytes otherwise.
    struct CharsetCase
    {
        // The \fcharset number written into font 3's table entry.
        const char *charset;
        const char *documentPage;
        const char *bytes;
        // The text the bytes must decode to for that case.
        const char16_t *expected;
    };
    // Each case defines only font 3 and selects it before its bytes; charset 1 is the one case
    // where the document's page must decide.
    const CharsetCase charsets[] = {
        { "1", "1251", "\\'e9", u"й" }, // "default": the document's page
        { "0", "1251", "\\'e9", u"é" },         { "204", "1252", "\\'e9", u"й" },
        { "238", "1251", "\\'b9\\'e8", u"ąč" }, { "161", "1251", "\\'e1\\'e2", u"αβ" },
        { "162", "1251", "\\'fe\\'f0", u"şğ" }, { "177", "1251", "\\'e0", u"א" },
        { "178", "1251", "\\'c7", u"ا" },       { "186", "1251", "\\'e0\\'e8", u"ąč" },
        { "163", "1251", "\\'d0", u"Đ" },       { "222", "1251", "\\'a1", u"ก" },
        { "128", "1251", "\\'82\\'a0", u"あ" }, { "134", "1251", "\\'d6\\'d0", u"中" },
        { "129", "1251", "\\'b0\\'a1", u"가" }, { "136", "1251", "\\'a4\\'a4", u"中" },
        { "77", "1251", "\\'8e", u"é" },        { "89", "1252", "\\'80", u"А" },
    };
    for (const CharsetCase &c : charsets) {
        // The row name is built from both numbers so that each case is named apart.
        QTest::addRow("fcharset%s over ansicpg%s", c.charset, c.documentPage)
            << QByteArray("{\\rtf1\\ansi\\ansicpg") + c.documentPage + "{\\fonttbl{\\f3\\fcharset"
                + c.charset + " X;}}\\f3 " + c.bytes + "}"
            << QString::fromUtf16(c.expected);
    }
    // In code page 932, \'82\'a0 and \'94\'4f each join a lead and a trail byte into one
    // character, even when the trail byte is below 128.
    QTest::newRow("double-byte code page joins lead and trail bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'94\\'4f}") << QStringLiteral(u"あ念");
    // Charset 134 of the font selects the page even without any \ansicpg.
    QTest::newRow("GBK from a font charset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0}")
        << QStringLiteral(u"中");
    // \'zz has no hex digits, so the escape is dropped but zz stays; \'4 is cut short by the
    // closing brace and is dropped too.
    QTest::newRow("invalid hex escape is dropped")
        << QByteArray("{\\rtf1 a\\'zzb\\'4}") << QStringLiteral("azzb");

    // Unicode
    QTest::newRow("u with default fallback of one")
        << QByteArray("{\\rtf1 \\u233?t\\u233 e}") << QStringLiteral(u"été");
    QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-3913?}") << QStringLiteral(u"\uF0B7");
    // Both -4 and 65532 stand for U+FFFC, which is not kept from text because it would look like
    // an object anchor; each "?" fallback is skipped.
    QTest::newRow("object mark given as text anchors nothing")
        << QByteArray("{\\rtf1 a\\u-4?b\\u65532?c}") << QStringLiteral("abc");
    // -10179 and -9047 become U+D83D and U+DCA9, a high and a low surrogate that join into
    // U+1F4A9.
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-9047?}") << QStringLiteral(u"\U0001F4A9");
    QTest::newRow("lone surrogates become replacement characters")
        << QByteArray("{\\rtf1\\uc0 a\\u-10240 b\\u-9216 c\\u-9216\\u-10240 d}")
        << QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFD\uFFFDd");
    QTest::newRow("uc2 skips two fallback characters, hex escapes count as one")
        << QByteArray("{\\rtf1\\uc2\\u24180\\'94\\'4ex\\u20013ab}") << QStringLiteral(u"年x中");
    QTest::newRow("uc is scoped by groups")
        << QByteArray("{\\rtf1{\\uc2\\u233xx}\\u233xy}") << QStringLiteral(u"ééy");
    QTest::newRow("uc0 skips nothing")
        << QByteArray("{\\rtf1\\uc0\\u233x}") << QStringLiteral(u"éx");
    QTest::newRow("fallback skip stops at a brace")
        << QByteArray("{\\rtf1\\uc3\\u233 a}") << QStringLiteral(u"é");
    // The skip stops at the group start, so b and c are read.
    QTest::newRow("fallback skip stops at a group start")
        << QByteArray("{\\rtf1\\uc3\\u233{b}c}") << QStringLiteral(u"ébc");
    QTest::newRow("upr keeps the Unicode copy")
        << QByteArray("{\\rtf1 [{\\upr{G}{\\*\\ud{\\uc0\\u915}}}]}") << QStringLiteral(u"[Γ]");

    // Destinations that are not text
    QTest::newRow("ignorable unknown destination")
        << QByteArray("{\\rtf1 a{\\*\\unknown text{\\b more}}b}") << QStringLiteral("ab");
    // \nesttableprops is a word the reader knows, so the \* before it does not cause the group to
    // be skipped, and b is read.
    QTest::newRow("known destination after star is read")
        << QByteArray("{\\rtf1 a{\\*\\nesttableprops b}c}") << QStringLiteral("abc");
    QTest::newRow("font, colour and style tables, info")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}x}")
        << QStringLiteral("x");
    QTest::newRow("tabs and breaks in a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Song\tti\\tab SC\\line\\u8233?;}}\\f0 x}")
        << QStringLiteral("x");
    // The picture leaves only an anchor, which documentText() removes; headers, footers and
    // footnotes add nothing.
    QTest::newRow("pictures, headers, footers, footnotes")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}{\\header H}{\\headerl H}{\\footer F}"
                      "{\\footerf F}b{\\footnote N}c}")
        << QStringLiteral("abc");
    // Only the field's \fldrslt text is shown; its instruction is not.
    QTest::newRow("field instruction hidden, result shown")
        << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}.}")
        << QStringLiteral("see here.");
    QTest::newRow("field instruction without star")
        << QByteArray("{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << QStringLiteral("3");
    // \v hides text until \v0 or the end of its group.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v secret}b\\v c\\v0 d}")
                                 << QStringLiteral("abd");
    // \bin4 takes the four bytes }{\} after its space as data, so the next brace closes the
    // picture; \bin2 takes {} the same way.
    QTest::newRow("bin data is not text, braces in it do not count")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\}}b\\bin2 {}c}") << QStringLiteral("abc");
    // \bin7 takes }{\par} as its seven data bytes, so the brace after them closes the skipped
    // group and b is the only text.
    QTest::newRow("bin inside a skipped destination")
        << QByteArray("{\\rtf1 {\\*\\shprslt\\bin7 }{\\par}}b}") << QStringLiteral("b");

    // Tables and lists
    QTest::newRow("table cells in reading order")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
                      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl C\\cell D\\cell\\row\\pard E}")
        << QStringLiteral("A\nB\nC\nD\nE");
    // \pntext and \listtext carry list numbers and bullets, which are not read as text.
    QTest::newRow("legacy list marker text is not text")
        << QByteArray("{\\rtf1 {\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}One\\par"
                      "{\\listtext \\'95\\tab}Two}")
        << QStringLiteral("One\nTwo");
    // A \page right after \par must not add an empty paragraph between b and c.
    QTest::newRow("page break separates paragraphs without an empty one")
        << QByteArray("{\\rtf1 a\\page b\\par\\page c}") << QStringLiteral("a\nb\nc");

    // The document's end
    QTest::newRow("text after the root group is not read")
        << QByteArray("{\\rtf1 a}b{c}") << QStringLiteral("a");
    // A \par just before the closing brace leaves an empty last paragraph, seen as the final
    // newline.
    QTest::newRow("trailing paragraph mark leaves an empty last paragraph")
        << QByteArray("{\\rtf1 a\\par}") << QStringLiteral("a\n");
    // Whitespace before the opening brace is passed over.
    QTest::newRow("leading blanks before the header")
        << QByteArray("\r\n  {\\rtf1 a}") << QStringLiteral("a");
}

void RtfReaderTest::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(rtftest::readText(rtf), expected);
}

// What the reader made of each case, saved and read again, is what the user saw.
void RtfReaderTest::readBackAfterWriting_data()
{
    // Only the rtf column is fetched in readBackAfterWriting(); the expected text is not used
    // there.
    text_data();
}

void RtfReaderTest::readBackAfterWriting()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    rtf::RtfReader::read(rtf, &document);
    // Any loss in the writer or the second read shows as a differing description line.
    QCOMPARE(rtftest::describeAfterRoundTrip(document), rtftest::describe(document));
}

void RtfReaderTest::characterFormatting()
{
    QTextDocument document;
    // In the plain text P is 0, B 1, I 2, U 3, S 4, F 5, Z 6, C 7, H 8, X 9, Y 10, D 11 and E 12,
    // each letter with one format switched on.
    rtf::RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern Courier New;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                         "P\\b B\\b0\\i I\\i0\\ul U\\ulnone\\strike S\\strike0"
                         "\\f1 F\\f0\\fs30 Z\\fs24\\cf1 C\\cf0\\highlight2 H\\highlight0"
                         "\\super X\\nosupersub\\sub Y\\nosupersub\\uldb D\\ul0 E}",
                         &document);
    QCOMPARE(document.toPlainText(), QStringLiteral("PBIUSFZCHXYDE"));

    const QTextCharFormat plain = formatAt(document, 0);
    QVERIFY(plain.fontWeight() < QFont::DemiBold);
    QVERIFY(!plain.fontItalic() && !plain.fontUnderline() && !plain.fontStrikeOut());
    // Unformatted text carries no point size or foreground, leaving both to the document's
    // defaults.
    QVERIFY(!plain.hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!plain.hasProperty(QTextFormat::ForegroundBrush));

    QCOMPARE(formatAt(document, 1).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(document, 2).fontItalic());
    QVERIFY(formatAt(document, 2).fontWeight() < QFont::DemiBold);
    QVERIFY(formatAt(document, 3).fontUnderline());
    QVERIFY(formatAt(document, 4).fontStrikeOut());
    QVERIFY(!formatAt(document, 4).fontUnderline());
    QCOMPARE(formatAt(document, 5).fontFamilies().toStringList(), QStringList { "Courier New" });
    QCOMPARE(formatAt(document, 6).fontFamilies().toStringList(), QStringList { "Arial" });
    // \fs counts half points, so \fs30 is 15 points.
    QCOMPARE(formatAt(document, 6).fontPointSize(), 15.0);
    QCOMPARE(formatAt(document, 7).foreground().color(), QColor(255, 0, 0));
    // \cf0 removes the foreground property instead of setting a colour, while \highlight2 takes
    // entry 2 of the table, blue.
    QVERIFY(!formatAt(document, 8).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(document, 8).background().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(document, 9).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(document, 10).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QVERIFY(formatAt(document, 11).fontUnderline());
    QVERIFY(!formatAt(document, 12).fontUnderline());
}

void RtfReaderTest::groupsRestoreFormatting()
{
    QTextDocument document;
    rtf::RtfReader::read("{\\rtf1 a{\\b b{\\i c}d}e}", &document);
    QCOMPARE(document.toPlainText(), QStringLiteral("abcde"));
    // a is outside both groups, b and d are only bold, c is bold and italic, and e follows both
    // closing braces.
    const bool bold[] = { false, true, true, true, false };
    const bool italic[] = { false, false, true, false, false };
    for (int i = 0; i < 5; ++i) {
        // Any weight from DemiBold up counts as bold.
        QCOMPARE(formatAt(document, i).fontWeight() >= QFont::DemiBold, bold[i]);
        QCOMPARE(formatAt(document, i).fontItalic(), italic[i]);
    }
}

void RtfReaderTest::outOfRangeParameterKeepsFormatting()
{
    // Neither switched off nor reset to a default: the word is as good as absent.
    QTextDocument document;
    rtf::RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                         "\\f0\\fs30\\b\\ul\\cf1 a\\f99999999999\\fs99999999999\\b99999999999"
                         "\\ul-99999999999\\cf-99999999999\\plain99999999999 b}",
                         &document);
    QCOMPARE(document.toPlainText(), QStringLiteral("ab"));
    // b's whole format equals a's, so font, size, bold, underline and colour all survive, and so
    // does everything a \plain with a huge parameter would have reset.
    QCOMPARE(formatAt(document, 1), formatAt(document, 0));
    QCOMPARE(formatAt(document, 1).fontWeight(), int(QFont::Bold));
}

void RtfReaderTest::plainResetsCharactersAndPardResetsAlignment()
{
    QTextDocument document;
    rtf::RtfReader::read("{\\rtf1 \\qc\\b\\i\\fs40 a\\plain b\\par\\pard c}", &document);
    QCOMPARE(document.toPlainText(), QStringLiteral("ab\nc"));
    // \plain before b drops the bold, the italic and the size set by \fs40.
    const QTextCharFormat b = formatAt(document, 1);
    QVERIFY(b.fontWeight() < QFont::DemiBold && !b.fontItalic());
    QVERIFY(!b.hasProperty(QTextFormat::FontPointSize));
    // \plain keeps the paragraph's alignment; \pard resets it.
    QCOMPARE(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    // The last block holds c, which follows \pard.
    QCOMPARE(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
}

void RtfReaderTest::alignmentAtParagraphEndAppliesToWholeParagraph()
{
    QTextDocument document;
    // Blocks are a under \qr, then bc whose \pard before c clears the \qc, then d justified inside
    // its group, then e whose \qr comes at the end; each takes the alignment in force when it
    // ends.
    rtf::RtfReader::read("{\\rtf1 \\qr a\\par\\pard\\qc b\\pard c\\par{\\qj d\\par}e\\qr}",
                         &document);
    const Qt::Alignment expected[] = { Qt::AlignRight, Qt::AlignLeft, Qt::AlignJustify,
                                       Qt::AlignRight };
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i)
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[i]);
    // Exactly four blocks: no empty paragraph follows e.
    QCOMPARE(i, 4);
}

void RtfReaderTest::defaultFontAndCharsetDecideCodePage()
{
    // Text before any \f is in the \deff font, and its charset decodes the bytes.
    QTextDocument document;
    // \deff1 makes Tahoma with charset 238 the starting font, so the first \'b9 is ą; Arial has no
    // charset and falls back to Windows-1252, giving ¹; \plain returns to font 1.
    rtf::RtfReader::read("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Tahoma;}}"
                         "\\'b9{\\f0 \\'b9}\\plain\\'b9}",
                         &document);
    QCOMPARE(document.toPlainText(), QStringLiteral(u"ą¹ą"));
    QCOMPARE(formatAt(document, 0).fontFamilies().toStringList(), QStringList { "Tahoma" });
}

void RtfReaderTest::unknownFontLeavesFamilyToDocument()
{
    QTextDocument document;
    rtf::RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f7 x}", &document);
    // \f7 is not in the font table, so no family is set at all.
    QVERIFY(!formatAt(document, 0).hasProperty(QTextFormat::FontFamilies));
}

void RtfReaderTest::tablesAfterTextApplyToTheTextAfterThem()
{
    // The same \f0\cf1 means nothing before the tables, Arial in red after them, and Courier
    // New once the font table names another font 0: a format made earlier must not be reused.
    QTextDocument document;
    rtf::RtfReader::read("{\\rtf1\\f0\\cf1 a\\par{\\fonttbl{\\f0 Arial;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;}b\\par{\\fonttbl{\\f0 Courier New;}}"
                         "c}",
                         &document);
    // Each \par adds one character, so a, b and c sit at positions 0, 2 and 4.
    QCOMPARE(document.toPlainText(), QStringLiteral("a\nb\nc"));
    QVERIFY(!formatAt(document, 0).hasProperty(QTextFormat::FontFamilies));
    QVERIFY(!formatAt(document, 0).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(document, 2).fontFamilies().toStringList(), QStringList { "Arial" });
    QCOMPARE(formatAt(document, 2).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatAt(document, 4).fontFamilies().toStringList(), QStringList { "Courier New" });
    QCOMPARE(formatAt(document, 4).foreground().color(), QColor(255, 0, 0));
}

NEVRIN_REGISTER_TEST(RtfReaderTest)
#include "tst_rtf_reader.moc"
