// Reading and writing RTF: a 5 MB document of formatted paragraphs and a typical 1.5 KB diary
// entry. The 5 MB document is also converted by `unrtf --html` in the same run, the yardstick
// for reading speed.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include "offscreen_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// Paragraphs as word processors write them: runs in several fonts, sizes and colours, bold,
// italic and underlined words, accented letters as \'hh and \u escapes.
QByteArray formattedDocument(qsizetype targetSize)
{
    // The header declares four fonts and a colour table, and each paragraph below switches among
    // them, so the reader's font and colour lookups are exercised on every paragraph.
    QByteArray rtf(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
        "Roman;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fmodern\\fcharset0 Courier "
        "New;}{\\f3\\fswiss\\fcharset238 Tahoma;}}\n{\\colortbl;\\red0\\green0\\blue0;"
        "\\red192\\green0\\blue0;\\red0\\green0\\blue192;\\red255\\green255\\blue0;}\n"
        "\\viewkind4\\pard\\plain\\f0\\fs20 ");
    int n = 0;
    // Paragraphs are added while the size is below targetSize, so the result overshoots by less
    // than one paragraph plus the closing brace.
    while (rtf.size() < targetSize) {
        ++n;
        // Alignment depends on the paragraph number, with the test for 7 first: paragraph 35 is
        // centred, 10 is justified and 11 keeps the default.
        rtf.append(n % 7 == 0 ? "\\pard\\qc " : n % 5 == 0 ? "\\pard\\qj " : "\\pard ");
        rtf.append("\\f0\\fs20 Paragraph ");
        rtf.append(QByteArray::number(n));
        // Only the number differs between paragraphs; every group opens and closes inside the
        // paragraph, so the braces stay balanced up to the final one.
        rtf.append(" of the diary: {\\b a bold phrase} and {\\i an italic one}, then "
                   "{\\ul\\cf2 red underlined words} in the caf\\'e9 with na\\'efve "
                   "{\\f1\\fs24 Arial text at twelve points} and {\\f2 monospace}; "
                   "\\f3\\'9a\\'e8\\'b9 {\\highlight4 marked} \\u8220?quoted\\u8221? text "
                   "\\u20013?\\u25991? and a long tail of ordinary words to make the "
                   "paragraph about as long as a real one.\\par\n");
    }
    rtf.append('}');
    return rtf;
}

// A diary entry as the old rich text box saved it: a font table, one run of plain text with
// a few bold and italic words, about 1.5 KB.
QByteArray typicalEntry()
{
    // Unlike the large document, this entry uses CRLF line breaks and keeps one font for the whole
    // body, apart from a few bold, italic and underlined groups.
    QByteArray rtf("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                   "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman Times New Roman;}}\r\n"
                   "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                   "\\deflang1033\\pard\\plain\\f2\\fs20 ");
    const char *paragraphs[] = {
        "Dear diary, today was a long day at work. The meeting ran over by an hour and "
        "{\\b nobody} could agree on the plan, so we will meet again on Friday.\\par ",
        "After work I walked home through the park. The leaves are turning and the air "
        "smelled of rain; I stopped at the caf\\'e9 for a coffee and read a chapter of "
        "{\\i the book} Anna lent me.\\par ",
        "In the evening I called Mum. She is well, the garden keeps her busy, and she asked "
        "again when I will visit. I promised the last weekend of the month.\\par ",
        "\\par Things to remember:\\par ",
        "\\tab - pay the electricity bill\\par \\tab - buy a present for Tom\\par ",
        "\\tab - answer the letter from the bank\\par ",
        "Tomorrow I want to get up early and go running before breakfast. If the weather "
        "holds I will take the long route along the river.\\par ",
        "Saw the Millers' new puppy on the way back from the shop: a tiny thing that tried to "
        "chase a pigeon twice its size and then sat down, very surprised, in a puddle.\\par ",
        "The builders say the kitchen will be finished {\\ul next week}, which is what they "
        "said last week too. I have stopped believing them but I still make them tea.\\par ",
        "Read an article about sleep and decided, again, to stop looking at the phone in bed. "
        "We will see how long that lasts.\\par ",
        "Note to self: water the plants on the balcony.\\par ",
        "{\\b\\i Good night.}\\par ",
    };
    for (const char *p : paragraphs)
        rtf.append(p);
    rtf.append("}\r\n");
    return rtf;
}

const QByteArray &largeDocument()
{
    // Built on the first call and kept for the process, so readLarge, unrtfHtmlLarge and
    // writeLarge all work on identical bytes, and only the first caller pays for building it,
    // before its timed loop.
    static const QByteArray document = formattedDocument(5 * 1024 * 1024);
    return document;
}

void readLarge(benchmark::State &state)
{
    const QByteArray &rtf = largeDocument();
    // A new document each iteration, so every read starts from an empty one; creating and
    // destroying it is timed along with the read.
    for (auto _ : state) {
        QTextDocument document;
        rtf::RtfReader::read(rtf, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // Throughput is counted in input bytes, so the rate compares directly with unrtf_html_5MB,
    // which counts the same bytes.
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(readLarge)->Name("read_5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

void unrtfHtmlLarge(benchmark::State &state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // Without unrtf on the PATH, the benchmark is skipped with a message instead of failing the
    // run.
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    // The folder and the file in it are removed when dir goes out of scope after the loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.rtf"));
    QFile file(path);
    // A short write also counts as failure, so unrtf never reads a truncated document.
    if (!file.open(QIODevice::WriteOnly) || file.write(largeDocument()) != largeDocument().size()) {
        state.SkipWithError("cannot write the document for unrtf");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess process;
        // Output goes to the null device, so the time measured is unrtf's conversion, not this
        // process reading back its HTML.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(unrtf, { QStringLiteral("--html"), path });
        // There is no timeout, so a slow conversion is measured in full; a failed start or a
        // nonzero exit ends the benchmark with an error.
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("unrtf failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * largeDocument().size());
}
BENCHMARK(unrtfHtmlLarge)->Name("unrtf_html_5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

void writeLarge(benchmark::State &state)
{
    QTextDocument document;
    // The document is read once outside the loop, so only writing is timed.
    rtf::RtfReader::read(largeDocument(), &document);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray rtf = rtf::RtfWriter::write(document);
        // The size is kept from the last iteration, so throughput counts bytes written, which can
        // differ from the 5 MB that was read.
        written = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(state.iterations() * written);
}
BENCHMARK(writeLarge)->Name("write_5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

void readEntry(benchmark::State &state)
{
    // The rich text box reads every entry into the document it already has.
    const QByteArray rtf = typicalEntry();
    QTextDocument document;
    for (auto _ : state) {
        rtf::RtfReader::read(rtf, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // This is a counter rather than SetBytesProcessed, and without UseRealTime the times are CPU
    // time, as for the other entry benchmarks.
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(readEntry)->Name("read_entry_1.5KB")->Unit(benchmark::kMicrosecond);

void writeEntry(benchmark::State &state)
{
    QTextDocument document;
    // The entry is read once outside the loop, so the writer works on the document the reader made
    // from it.
    rtf::RtfReader::read(typicalEntry(), &document);
    for (auto _ : state) {
        const QByteArray rtf = rtf::RtfWriter::write(document);
        benchmark::DoNotOptimize(rtf.constData());
    }
}
BENCHMARK(writeEntry)->Name("write_entry_1.5KB")->Unit(benchmark::kMicrosecond);

// An entry holding a picture: 1024 x 768 pixels as PNG data in hex (about 300 KB of RTF),
// between two short paragraphs. Pictures dominate such an entry's size.
QByteArray pictureEntry()
{
    // Pixels are computed from x and y, so the image and its PNG bytes are the same on every run.
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y) & 0xFF));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written into png through the buffer; toHex below doubles its size, at two
    // characters per byte.
    image.save(&buffer, "PNG");
    // The hex data follows the picture's control words after a newline, inside one group between
    // the two paragraphs.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Our holiday:\\par{\\pict\\pngblip\\picw1024"
           "\\pich768\\picwgoal7680\\pichgoal5760\n"
        + png.toHex() + "}\\par The view from the hotel.\\par}";
}

void readPictureEntry(benchmark::State &state)
{
    const QByteArray rtf = pictureEntry();
    QTextDocument document;
    for (auto _ : state) {
        rtf::RtfReader::read(rtf, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(readPictureEntry)->Name("read_entry_with_picture")->Unit(benchmark::kMillisecond);

void writePictureEntry(benchmark::State &state)
{
    QTextDocument document;
    rtf::RtfReader::read(pictureEntry(), &document);
    for (auto _ : state) {
        const QByteArray rtf = rtf::RtfWriter::write(document);
        benchmark::DoNotOptimize(rtf.constData());
    }
}
BENCHMARK(writePictureEntry)->Name("write_entry_with_picture")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QGuiApplication is enough here, because these benchmarks use QTextDocument and QImage but no
    // widgets.
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
