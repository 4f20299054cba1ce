// libFuzzer target, differential: whatever the reader makes of any input, the writer's RTF of
// it reads back to the same text, pictures in the same places included. A difference aborts,
// so that libFuzzer keeps the input.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument document;
    rtf::RtfReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                         &document);
    QTextDocument readBack;
    rtf::RtfReader::read(rtf::RtfWriter::write(document), &readBack);
    const QString first = document.toRawText();
    const QString second = readBack.toRawText();
    if (first != second) {
        std::fprintf(stderr, "written RTF reads back to different text:\nfirst:  %s\nsecond: %s\n",
                     qPrintable(first.toHtmlEscaped()), qPrintable(second.toHtmlEscaped()));
        std::abort();
    }
    return 0;
}
