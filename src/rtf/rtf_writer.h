#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Writes a QTextDocument as RTF 1.x: the same text, character formatting, paragraph
// alignment and pictures that RtfReader reads. Text is written in ASCII; every other character
// is a \uN escape with a Windows-1252 fallback, so that old readers still show Western text.
// A picture read from RTF is written as it was read (raw \bin data included), any other
// picture as PNG.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};

} // namespace rtf
