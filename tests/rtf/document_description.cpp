/*
 * Turns a QTextDocument into text lines for comparing documents in RTF tests: a line for each
 * paragraph with its alignment, one for each run of text with the same character attributes, and
 * one for each picture. describeAfterRoundTrip writes a document with the RTF writer, reads it
 * back with the reader and describes the result, so a test can set it beside describe of the
 * original.
 */
#include "document_description.h"

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace rtftest {

namespace {

QString brushName(const QTextCharFormat &format, QTextFormat::Property property)
{
    // A brush set to NoBrush counts as absent, so both give an empty name.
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

// A picture by what it shows and where it is, not by its resource name: a pasted picture and
// the same picture read back from RTF carry different names.
QString describePicture(const QTextDocument &document, const QTextImageFormat &format)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // The resource may be stored as an image, a pixmap or encoded bytes; each is turned into a
    // QImage.
    QImage image = resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    // One pixel format for all makes the hash depend on the pixels, not on how they were stored.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return QStringLiteral("picture %1x%2 shown at %3x%4 pixels=%5")
        .arg(image.width())
        .arg(image.height())
        .arg(format.hasProperty(QTextFormat::ImageWidth) ? format.width() : -1)
        .arg(format.hasProperty(QTextFormat::ImageHeight) ? format.height() : -1)
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex()));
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
            if (fragment.charFormat().isImageFormat()) {
                // Each picture takes one character of the fragment, so two adjacent identical
                // pictures give two lines.
                for (qsizetype i = 0; i < fragment.text().size(); ++i)
                    lines.append(describePicture(document, fragment.charFormat().toImageFormat()));
                // Clearing last keeps text after a picture from joining the text line before it.
                last.clear();
                continue;
            }
            const QString attributes = describeCharFormat(fragment.charFormat());
            // Adjacent fragments with equal attributes are merged into one line, so documents
            // split into fragments differently still describe alike.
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
