#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Reads an RTF document into a QTextDocument: text, character formatting (bold, italic,
// underline, strike, font, size, colours), paragraph alignment and pictures (shown where Qt
// draws their format, kept for the writer either way). Damaged input is read as
// far as it makes sense; input that is not RTF at all is read as plain text.
class RtfReader
{
public:
    // Clears the document and fills it.
    static void read(const QByteArray &rtf, QTextDocument *into);

    // True when the data starts like an RTF document (leading blanks allowed).
    static bool looksLikeRtf(const QByteArray &data);
};

} // namespace rtf
