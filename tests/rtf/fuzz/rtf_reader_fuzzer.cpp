// libFuzzer target: any input must be read, and the document written, without a crash, hang,
// sanitizer report or unbounded memory.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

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
    rtf::RtfWriter::write(document);
    return 0;
}
