/*
 * Reads each fuzzer seed file through rtftest::readText and checks two lists for each seed:
 * phrases that must appear in the listed order, and phrases that must not appear at all.
 * readsTheTextItCarries_data fills one row per seed through the row lambda, which also records the
 * file name. At the end, the recorded names must match the .rtf files in the seed directory, so a
 * new seed without a row, or a row for a deleted seed, fails. readsTheTextItCarries then searches
 * the text, starting each phrase where the previous one ended.
 */
#include "document_text.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The fuzzer's seed files, written by hand to reach every part of the reader (font and colour
// tables, code pages, Unicode, tables, pictures, deep and skipped groups). A seed the reader
// no longer understands would leave the fuzzer starting from nothing, so each one is read
// here for the text it was written to carry.
class RtfSeedsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTextItCarries_data();
    void readsTheTextItCarries();
};

namespace {

// The directory comes from the NEVRIN_RTF_SEEDS_DIR build definition, pasted in as a string
// literal.
QString seedsDir()
{
    return QStringLiteral(NEVRIN_RTF_SEEDS_DIR);
}

} // namespace

void RtfSeedsTest::readsTheTextItCarries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("inOrder");
    QTest::addColumn<QStringList>("absent");

    QStringList listed;
    // Returns the new row's QTestData with the file already streamed. Each call below then streams
    // the inOrder list and the absent list, in the order the columns were added above.
    auto row = [&listed](const char *name, const QString &file) -> QTestData & {
        listed.append(file);
        return QTest::newRow(name) << file;
    };

    // Phrases ending in "\n" also pin a paragraph break right after their text, so each of these
    // lines must end its own paragraph.
    row("fonts", QStringLiteral("fonts.rtf"))
        << QStringList { QStringLiteral("Times text at twelve points\n"),
                         QStringLiteral("Arial bold and italic and "
                                        "underlined and struck\n"),
                         QStringLiteral(u"Courier café naïve £ 10\n"),
                         QStringLiteral(u"Cyrillic Привет\n"),
                         QStringLiteral(u"Greek Αθήνα\n"),
                         QStringLiteral("low and high plain again") }
        << QStringList { QStringLiteral("Greek Fallback") };
    row("colours", QStringLiteral("colours.rtf"))
        << QStringList { QStringLiteral("Red words then green then blue\n"),
                         QStringLiteral("Yellow marker and background\n"),
                         QStringLiteral("A green group with a red inner group back "
                                        "to green black again\n"),
                         QStringLiteral("An index beyond the table") }
        << QStringList { QStringLiteral("255") };
    row("unicode", QStringLiteral("unicode.rtf"))
        << QStringList { QStringLiteral(u"Euro € and 中文 Chinese\n"),
                         QStringLiteral(u"Surrogate pair \U0001F600 smile\n"),
                         QStringLiteral(u"Two fallback bytes — dash\n"),
                         QStringLiteral(u"No fallback λ lambda\n"),
                         QStringLiteral(u"Scoped ö o-umlaut outside\n"),
                         QStringLiteral(u"Shift JIS あ hiragana\n"),
                         QStringLiteral(u"Negative \uF0B7 private use") }
        << QStringList { QStringLiteral("?") };
    // Cell texts are checked only for their order, with no breaks between them pinned. Neither
    // "cellx" nor "1000" may appear anywhere.
    row("tables", QStringLiteral("tables.rtf"))
        << QStringList { QStringLiteral("Before the table\n"),
                         QStringLiteral("Alpha"),
                         QStringLiteral("Beta"),
                         QStringLiteral("Gamma"),
                         QStringLiteral("One"),
                         QStringLiteral("Two"),
                         QStringLiteral("Three"),
                         QStringLiteral("second line"),
                         QStringLiteral("Inner one"),
                         QStringLiteral("Inner two"),
                         QStringLiteral("Outer cell"),
                         QStringLiteral("Last"),
                         QStringLiteral("After the table") }
        << QStringList { QStringLiteral("cellx"), QStringLiteral("1000") };
    // Only the text around the pictures is required, and the absent list keeps picture data out of
    // the text.
    row("pictures", QStringLiteral("pictures.rtf"))
        << QStringList { QStringLiteral("Before the picture\n"),
                         QStringLiteral("After the pictures") }
        << QStringList { QStringLiteral("89504e47"), QStringLiteral("PNG"), QStringLiteral("IHDR"),
                         QStringLiteral("0100090000") };
    // Nine phrases must stay out of the text entirely, however deep the groups that hold them.
    row("nested groups", QStringLiteral("nested_groups.rtf"))
        << QStringList { QStringLiteral("Heading\n"),
                         QStringLiteral("Ten groups deep\n"),
                         QStringLiteral("bold bold italic all three bold italic bold plain\n"),
                         QStringLiteral("visible\n"),
                         QStringLiteral("marked\n"),
                         QStringLiteral(u"Escapes { braces } and \\ backslash\u00A0no-break"),
                         QStringLiteral(u"—–‘’“”•\ttabbed\nnew line\n"),
                         QStringLiteral("link text\n"),
                         QStringLiteral("After a page break"),
                         QStringLiteral("Next section") }
        << QStringList { QStringLiteral("Not text"),  QStringLiteral("Nobody"),
                         QStringLiteral("Hidden"),    QStringLiteral("Written by hand"),
                         QStringLiteral("skipped"),   QStringLiteral("entirely"),
                         QStringLiteral("HYPERLINK"), QStringLiteral("Normal"),
                         QStringLiteral("heading 1") };
    // The first phrase spans four paragraphs, so they must follow one another directly.
    row("paragraphs", QStringLiteral("paragraphs.rtf"))
        << QStringList { QStringLiteral("Centred\nRight\nJustified and "
                                        "indented\nLeft with line "
                                        "spacing\n"),
                         QStringLiteral("First item\n"), QStringLiteral("Second item\n"),
                         QStringLiteral("Numbered\n"), QStringLiteral("Tab\tstops") }
        << QStringList { QStringLiteral("pntxtb"), QStringLiteral("listtemplateid") };

    // A seed without a row here would go unchecked.
    QStringList present = QDir(seedsDir()).entryList({ QStringLiteral("*.rtf") }, QDir::Files);
    listed.sort();
    present.sort();
    // Sorting makes the order of the rows irrelevant, and a seed listed twice makes the lists
    // differ.
    QCOMPARE(listed, present);
}

void RtfSeedsTest::readsTheTextItCarries()
{
    QFETCH(QString, file);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, absent);

    QFile seed(seedsDir() + QLatin1Char('/') + file);
    QVERIFY2(seed.open(QIODevice::ReadOnly), qPrintable(seed.fileName()));
    const QString text = rtftest::readText(seed.readAll());

    // from moves past each match, so phrases must occur in the listed order and may not overlap.
    // With the text "One Two", the list "One", "Two" passes, while "Two", "One" fails.
    qsizetype from = 0;
    for (const QString &phrase : inOrder) {
        const qsizetype at = text.indexOf(phrase, from);
        // The failure message carries the whole text read, to show what the reader made of the
        // seed.
        QVERIFY2(
            at >= 0,
            qPrintable(QStringLiteral("missing, in order: \"%1\" in \"%2\"").arg(phrase, text)));
        from = at + phrase.size();
    }
    // Absent phrases are searched for in the whole text, not from the last match.
    for (const QString &phrase : absent)
        QVERIFY2(!text.contains(phrase),
                 qPrintable(QStringLiteral("\"%1\" in \"%2\"").arg(phrase, text)));
}

NEVRIN_REGISTER_TEST(RtfSeedsTest)
#include "tst_rtf_seeds.moc"
