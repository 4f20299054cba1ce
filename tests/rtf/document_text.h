#pragma once

#include <QString>

class QTextDocument;

namespace rtftest {

// The document's text as a reader of the RTF would see it: paragraphs and line breaks as
// "\n", no object anchors, no-break spaces kept.
QString documentText(const QTextDocument &document);

// Reads RTF bytes into a fresh document and returns documentText() of it.
QString readText(const QByteArray &rtf);

} // namespace rtftest
