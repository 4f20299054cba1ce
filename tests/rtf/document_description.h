#pragma once

#include <QStringList>

class QTextDocument;

namespace rtftest {

// One line per paragraph and one per run of equal character formatting (bold, italic,
// underline, strike, family, size, colours, super/sub) with its text, and one per picture
// (its size and pixels), so that two documents that differ show where.
QStringList describe(const QTextDocument &document);

// describe() of what the reader makes of the writer's RTF for document.
QStringList describeAfterRoundTrip(const QTextDocument &document);

} // namespace rtftest
