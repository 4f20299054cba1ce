#include "document_description.h"

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace rtftest {

namespace {

QString brushName(const QTextCharFormat &format, QTextFormat::Property property)
{
    return format.hasProperty(property) && format.brushProperty(property).style() != Qt::NoBrush
        ? format.brushProperty(property).color().name()
        : QString();
}

QString describeCharFormat(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return QStringLiteral("family=%1 size=%2 b=%3 i=%4 u=%5 s=%6 fg=%7 bg=%8 v=%9")
        .arg(families.isEmpty() ? QString() : families.first())
        .arg(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0)
        .arg(f.fontWeight() >= QFont::DemiBold)
        .arg(f.fontItalic())
        .arg(f.fontUnderline())
        .arg(f.fontStrikeOut())
        .arg(brushName(f, QTextFormat::ForegroundBrush), brushName(f, QTextFormat::BackgroundBrush))
        .arg(int(f.verticalAlignment()));
}

} // namespace

QStringList describe(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines.append(QStringLiteral("paragraph align=%1")
                         .arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask
                                  & ~Qt::AlignAbsolute)));
        QString last;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString attributes = describeCharFormat(fragment.charFormat());
            if (attributes == last) {
                lines.last().append(fragment.text());
            } else {
                lines.append(attributes + QStringLiteral(" | ") + fragment.text());
                last = attributes;
            }
        }
    }
    return lines;
}

QStringList describeAfterRoundTrip(const QTextDocument &document)
{
    QTextDocument readBack;
    rtf::RtfReader::read(rtf::RtfWriter::write(document), &readBack);
    return describe(readBack);
}

} // namespace rtftest
