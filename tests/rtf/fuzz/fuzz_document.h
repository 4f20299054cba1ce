#pragma once

#include "rtf/rtf_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

// What both RTF fuzz targets need: an application object for character formats (which
// resolve fonts; nothing is shown), and the reader run on the fuzzer's bytes.
namespace rtffuzz {

inline void initialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Damaged picture data is expected here; its decoder's complaints would bury the report.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("libpng ")))
                previous(type, context, message);
        });
    static QGuiApplication app(*argc, *argv);
}

inline void read(const std::uint8_t *data, std::size_t size, QTextDocument *into)
{
    rtf::RtfReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), into);
}

} // namespace rtffuzz
