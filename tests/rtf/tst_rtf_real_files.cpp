/*
 * Runs every RTF file of the test data directory through rtftest::readText and compares the result
 * with the file's .expected.txt, in the mode that MANIFEST.md names for it. readsAsExpected_data
 * turns each manifest table row into one test row holding a file name and a mode. It fails when
 * the listed files and the .rtf files present in the directory differ. readsAsExpected then
 * compares exactly, ignoring blanks and blank lines, or by required and forbidden phrases.
 */
#include "document_text.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Every file of the shared RTF collection, read as the manifest says it must be.
class RtfRealFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAsExpected_data();
    void readsAsExpected();

private:
    static QString dataDir() { return QStringLiteral(NEVRIN_TESTDATA_DIR "/rtf"); }
};

namespace {

// Gives an empty QString when the file can't be opened, so a missing file reads as empty text.
QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Makes line ends and trailing newlines irrelevant: "a\r\nb\n\n" becomes "a\nb".
QString exactForm(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Runs of space, tab and no-break space shrink to one space, each line is trimmed and empty lines
// are dropped, so " a \t b\n\n c " becomes "a b\nc".
QString whitespaceForm(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\x{00A0}]+"));
    QStringList lines;
    for (QString line : exactForm(text).split(QLatin1Char('\n'))) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void RtfRealFilesTest::readsAsExpected_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("compare");

    const QString manifest = readUtf8(dataDir() + QStringLiteral("/MANIFEST.md"));
    // QVERIFY2 returns from the data function on failure, so no rows are added without a manifest.
    QVERIFY2(!manifest.isEmpty(), "MANIFEST.md of the RTF test data is missing");
    QStringList listed;
    // Only table rows begin with "| ". The header and the separator row are dropped below, since
    // their first cell doesn't end in ".rtf".
    for (const QString &line : manifest.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("| ")))
            continue;
        // SkipEmptyParts drops the empty pieces before the first bar and after the last, so "|
        // a.rtf | note | ws |" gives three cells: the first is the file and the last is the mode.
        QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (cells.size() < 3 || !cells.first().trimmed().endsWith(QLatin1String(".rtf")))
            continue;
        const QString file = cells.first().trimmed();
        const QString compare = cells.last().trimmed();
        QTest::newRow(qPrintable(file)) << file << compare;
        listed.append(file);
    }
    // A file without a row would go untested, and a row the parser missed would too.
    QStringList present = QDir(dataDir()).entryList({ QStringLiteral("*.rtf") }, QDir::Files);
    listed.sort();
    present.sort();
    // A file listed twice also fails here, since the sorted lists then differ in length.
    QCOMPARE(listed, present);
}

void RtfRealFilesTest::readsAsExpected()
{
    QFETCH(QString, file);
    QFETCH(QString, compare);

    QFile rtfFile(dataDir() + QLatin1Char('/') + file);
    QVERIFY2(rtfFile.open(QIODevice::ReadOnly), qPrintable(rtfFile.fileName()));
    const QString text = rtftest::readText(rtfFile.readAll());
    QString stem = file;
    // Chops ".rtf", so "x.rtf" looks for "x.expected.txt".
    stem.chop(4);
    const QString expected =
        readUtf8(dataDir() + QLatin1Char('/') + stem + QStringLiteral(".expected.txt"));

    if (compare == QLatin1String("exact")) {
        QCOMPARE(exactForm(text), exactForm(expected));
    } else if (compare == QLatin1String("ws")) {
        QCOMPARE(whitespaceForm(text), whitespaceForm(expected));
    } else {
        // Any mode other than exact and ws must be robust, so a misspelt mode fails here instead
        // of passing unchecked.
        QCOMPARE(compare, QStringLiteral("robust"));
        qsizetype from = 0;
        // MUST-CONTAIN phrases must appear in the order listed, because each search starts just
        // after the previous match. MUST-NOT-CONTAIN phrases may not appear anywhere, and other
        // lines are ignored.
        for (const QString &line : expected.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("MUST-CONTAIN: "))) {
                // 14 is the length of "MUST-CONTAIN: ", and the 18 below is the length of
                // "MUST-NOT-CONTAIN: ".
                const QString needle = line.mid(14);
                const qsizetype at = text.indexOf(needle, from);
                QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing, in order: ") + needle));
                from = at + needle.size();
            } else if (line.startsWith(QLatin1String("MUST-NOT-CONTAIN: "))) {
                QVERIFY2(!text.contains(line.mid(18)), qPrintable(line));
            }
        }
    }
}

NEVRIN_REGISTER_TEST(RtfRealFilesTest)
#include "tst_rtf_real_files.moc"
