// libFuzzer target: any input must be read without a crash, hang, sanitizer report or
// unbounded memory, and what the writer makes of the result must read back to the same text.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Character formats resolve fonts, which needs an application object; nothing is shown.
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
    // Object anchors are the one thing the writer leaves out on purpose.
    const QString text = document.toRawText().remove(QChar::ObjectReplacementCharacter);
    if (readBack.toRawText() != text) {
        std::fprintf(stderr, "written RTF reads back to different text\n");
        std::abort();
    }
    return 0;
}
