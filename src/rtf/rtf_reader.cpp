/*
 * Decides whether a byte array is RTF and loads it into a QTextDocument, through RtfParser or as
 * plain text. read clears the document with undo switched off, so the load never becomes an undo
 * step, and then restores the old undo setting. Parsing starts at the offset firstNonBlank finds,
 * the same one looksLikeRtf checks.
 */
#include "rtf_reader.h"

#include "rtf_parser.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

// Skips a leading UTF-8 byte-order mark, then spaces, tabs, CRs and LFs. The mark followed by
// "\r\n{\rtf1" gives 5, and input that is all blank gives data.size().
qsizetype firstNonBlank(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size()
           && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return i;
}

// Text that is not RTF is most likely UTF-8 (what the diary exports) or, from older tools,
// Windows-1252.
QString plainText(const QByteArray &data)
{
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sends the whole text through Windows-1252 instead, or through Latin-1
    // where that codec is not available.
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    // CRLF is replaced before lone CR, so "a\r\nb" gets one line break and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &data)
{
    // When everything is blank the slice is empty and the result is false.
    return QByteArrayView(data).sliced(firstNonBlank(data)).startsWith("{\\rtf");
}

void RtfReader::read(const QByteArray &rtf, QTextDocument *into)
{
    const bool undo = into->isUndoRedoEnabled();
    into->setUndoRedoEnabled(false);
    into->clear();
    if (looksLikeRtf(rtf)) {
        const qsizetype start = firstNonBlank(rtf);
        QTextCursor edit(into);
        edit.beginEditBlock();
        // The parser reads straight from rtf's buffer, which outlives run().
        RtfParser(std::string_view(rtf.constData() + start, std::size_t(rtf.size() - start)), into)
            .run();
        edit.endEditBlock();
    } else {
        into->setPlainText(plainText(rtf));
    }
    into->setUndoRedoEnabled(undo);
}

} // namespace rtf
