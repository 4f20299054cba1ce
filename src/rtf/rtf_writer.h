#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Writes a QTextDocument as RTF 1.x: the same text, character formatting and paragraph
// alignment that RtfReader reads. Only ASCII is written literally; every other character is
// a \uN escape with a Windows-1252 fallback, so that old readers still show Western text.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};

} // namespace rtf
