/*
 * Turns a document's raw text into the plain form the tests compare, with paragraph and line
 * separators as newlines and anchors dropped, and reads RTF bytes into that form.
 */
#include "document_text.h"

#include "rtf/rtf_reader.h"

#include <QTextDocument>

namespace rtftest {

QString documentText(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString readText(const QByteArray &rtf)
{
    QTextDocument document;
    rtf::RtfReader::read(rtf, &document);
    return documentText(document);
}

} // namespace rtftest
