/*
 * Tests a printer control that draws text onto a QPrinter set to write PDF into a temporary
 * folder, and reads the file back with pdftotext through testsupport helpers. Each test sets the
 * printer's device and font with printToPdf before any output, because the document opens on the
 * first print or hDC call. The tests check that CurrentY moves one line spacing per printed line,
 * that output goes on over new pages, that a document that cannot begin throws PrintFailed, and
 * that EndDoc writes a file only once something has opened the document while KillDoc or
 * destruction leaves none.
 */
#include "printed_pdf.h"
#include "skip_unless.h"
#include "test_registry.h"

#include "controls/printer.h"
#include "runtime/run_time_error.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The printer on a real QPrinter writing PDF files, read back with poppler's tools.
class PrinterTest : public QObject
{
    Q_OBJECT

private slots:
    void printEndsEachLine_data();
    void printEndsEachLine();
    void printGoesOnOverNewPages();
    void copiesMustBePositive();
    void documentOpensOnFirstOutputOnly();
    void aDocumentThatCannotStartIsAnError();
    void anAbandonedDocumentLeavesNoFile_data();
    void anAbandonedDocumentLeavesNoFile();
};

namespace {

QFont serif()
{
    // Every test prints in this font; its 9.75 points set how many lines fit a page, and
    // printGoesOnOverNewPages counts pages by that.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    return font;
}

void printToPdf(controls::Printer &printer, const QString &pdf)
{
    // Format and file name go on the device before the first print, since the document opens on
    // that print and takes the settings in force then.
    printer.device()->setOutputFormat(QPrinter::PdfFormat);
    printer.device()->setOutputFileName(pdf);
    printer.setFont(serif());
}

qreal lineSpacing(controls::Printer &printer)
{
    // The font is resolved against the printer device, not the screen, so the spacing is in the
    // same device units that CurrentY is kept in.
    return QFontMetricsF(QFont(printer.Font(), printer.device()), printer.device()).lineSpacing();
}

} // namespace

void PrinterTest::printEndsEachLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // as printed, one per line
    QTest::newRow("plain") << QStringLiteral("one") << QStringList { "one" };
    QTest::newRow("CR LF inside") << QStringLiteral("a\r\nb") << QStringList { "a", "b" };
    // A trailing CR LF still ends the line, so the following print starts on a new, empty line:
    // two line spacings, not one.
    QTest::newRow("CR LF at the end") << QStringLiteral("head\r\n") << QStringList { "head", "" };
    QTest::newRow("lone LF and CR") << QStringLiteral("x\ny\rz") << QStringList { "x", "y", "z" };
    // An empty string still takes up one line.
    QTest::newRow("empty") << QString() << QStringList { "" };
}

void PrinterTest::printEndsEachLine()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    NEVRIN_SKIP_UNLESS(testsupport::popplerInstalled(),
                       "pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
    controls::Printer printer;
    printToPdf(printer, pdf);

    // Lines around it, as pdftotext drops empty lines at the top and bottom of a page.
    printer.print(QStringLiteral("FIRST"));
    QVERIFY(printer.documentOpen());
    const qreal top = printer.CurrentY();
    printer.print(text);
    // Worked example: "a\r\nb" expects two lines, so CurrentY must rise by exactly 2 ×
    // lineSpacing.
    QCOMPARE(printer.CurrentY() - top, lines.size() * lineSpacing(printer));
    printer.print(QStringLiteral("NEXT"));
    printer.EndDoc();
    QVERIFY(!printer.documentOpen());

    QStringList printed = testsupport::pdfText(pdf, true).split(QLatin1Char('\n'));
    for (QString &line : printed)
        line = line.trimmed();
    lines.prepend(QStringLiteral("FIRST"));
    lines.append(QStringLiteral("NEXT"));
    // Only the leading lines are compared, since the extracted text may go on after NEXT.
    QCOMPARE(printed.mid(0, lines.size()), lines);
}

void PrinterTest::printGoesOnOverNewPages()
{
    NEVRIN_SKIP_UNLESS(testsupport::popplerInstalled(),
                       "pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    controls::Printer printer;
    printToPdf(printer, pdf);
    const qreal pageHeight = printer.device()->pageRect(QPrinter::DevicePixel).height();
    for (int i = 0; i < 150; ++i) {
        printer.print(QStringLiteral("Line %1").arg(i));
        // CurrentY must never pass the page's height in device pixels: a line that would not fit
        // has to start a new page instead.
        QVERIFY(printer.CurrentY() <= pageHeight);
    }
    printer.EndDoc();

    // Some sixty lines of 9.75 points fit on a page.
    const QStringList pages =
        testsupport::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 150 lines at roughly sixty a page give three pages; SkipEmptyParts drops the empty piece
    // after the last form feed.
    QCOMPARE(pages.size(), 3);
    int next = 0;
    for (const QString &page : pages) {
        for (const QString &line : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QCOMPARE(line, QStringLiteral("Line %1").arg(next++));
    }
    // Counting across all pages shows that no line was lost or repeated at a page break.
    QCOMPARE(next, 150);
}

void PrinterTest::copiesMustBePositive()
{
    controls::Printer printer;
    printer.setCopies(3);
    QCOMPARE(printer.Copies(), qint16(3));
    // The count must reach the QPrinter itself, not just the control's own field.
    QCOMPARE(printer.device()->copyCount(), 3);
    try {
        printer.setCopies(0);
        QFAIL("no copies at all was taken");
    } catch (const runtime::RunTimeError &error) {
        QCOMPARE(error.number(), runtime::ErrorNumber::InvalidArgument);
    }
    // A rejected count leaves the earlier one in place.
    QCOMPARE(printer.Copies(), qint16(3));
}

void PrinterTest::documentOpensOnFirstOutputOnly()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nothing.pdf"));
    controls::Printer printer;
    printToPdf(printer, pdf);
    printer.EndDoc(); // nothing was printed: no document, no file
    QVERIFY(!QFile::exists(pdf));

    // hDC opens the document on demand, as the first print does, and hands out the painter bound
    // to the printer device; a second call must give back the same painter rather than start
    // another document.
    QPainter *painter = printer.hDC();
    QVERIFY(painter && painter->isActive());
    QCOMPARE(painter->device(), printer.device());
    QCOMPARE(printer.hDC(), painter); // the same open document
    printer.EndDoc();
    // Calling hDC alone is enough for EndDoc to write the file, even with nothing drawn.
    QVERIFY(QFile::exists(pdf));
}

void PrinterTest::aDocumentThatCannotStartIsAnError()
{
    QTemporaryDir dir;
    controls::Printer printer;
    printToPdf(printer, dir.filePath(QStringLiteral("missing/out.pdf")));
    // The missing folder makes QPainter::begin fail; declaring the warning keeps it from failing
    // the test.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    try {
        printer.print(QStringLiteral("header"));
        QFAIL("printing into a missing folder succeeded");
    } catch (const runtime::RunTimeError &error) {
        QCOMPARE(error.number(), runtime::ErrorNumber::PrintFailed);
    }
    // After the failure the document must not be left marked open.
    QVERIFY(!printer.documentOpen());
}

void PrinterTest::anAbandonedDocumentLeavesNoFile_data()
{
    QTest::addColumn<bool>("byDestruction");
    QTest::newRow("KillDoc") << false;
    QTest::newRow("printer destroyed") << true;
}

void PrinterTest::anAbandonedDocumentLeavesNoFile()
{
    QFETCH(bool, byDestruction);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("abandoned.pdf"));
    auto printer = std::make_unique<controls::Printer>();
    printToPdf(*printer, pdf);
    printer->print(QStringLiteral("half a document"));
    if (byDestruction) {
        // Destroying the printer with a document open must abandon it as KillDoc does, not finish
        // it.
        printer.reset();
    } else {
        printer->KillDoc();
        QVERIFY(!printer->documentOpen());
    }
    // Either way no half-written PDF may remain.
    QVERIFY(!QFile::exists(pdf));
}

// Registers the class with the suite; the moc include after it supplies the Q_OBJECT code for a
// class declared in a .cpp file.
NEVRIN_REGISTER_TEST(PrinterTest)
#include "tst_printer.moc"
