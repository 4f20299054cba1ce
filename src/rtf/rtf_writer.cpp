/*
 * Writes a QTextDocument as RTF in one pass. write walks every block and fragment into a body
 * buffer, while Tables hands out font and colour indices on first use. The header and both tables
 * are written only after the body, because the tables are complete only then. appendEscaped,
 * appendCharFormat, appendPicture and appendAlignment each append their piece to the buffer they
 * are given.
 */
#include "rtf_writer.h"

#include "code_page.h"
#include "rtf_picture.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace rtf {

namespace {

// The magnitude is taken in unsigned arithmetic so INT_MIN needs no special case. Digits are
// stored reversed and read back from the end: -305 is stored as "503" and appended as "-305".
void appendNumber(QByteArray *out, int n)
{
    char buffer[16];
    int len = 0;
    const bool negative = n < 0;
    unsigned int v = negative ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    do {
        buffer[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        out->append('-');
    while (len > 0)
        out->append(buffer[--len]);
}

void appendWord(QByteArray *out, const char *word, int n)
{
    out->append(word);
    appendNumber(out, n);
}

void appendEscaped(QByteArray *out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            out->append('\\');
            out->append(static_cast<char>(c));
            continue;
        case u'\t':
            out->append("\\tab ");
            continue;
        case 0x2028:
            out->append("\\line ");
            continue;
        case 0x2029:
            out->append("\\par ");
            continue;
        default:
            break;
        }
        // Printable ASCII is copied as it is.
        if (c >= 0x20 && c < 0x7F) {
            out->append(static_cast<char>(c));
            continue;
        }
        appendWord(out, "\\u", static_cast<int16_t>(c));
        if (const unsigned char b = c >= 0x80 ? CodePage::windows1252Byte(c) : 0) {
            out->append("\\'");
            out->append(hex[b >> 4]);
            out->append(hex[b & 0xF]);
        } else {
            out->append('?');
        }
    }
}

// Collects the font and colour tables while the body is written, so one pass over the
// document suffices.
class Tables
{
public:
    // Fonts get indices from 0 in order of first use. A repeated family gets its existing index
    // back.
    int font(const QString &family)
    {
        const auto it = m_fonts.constFind(family);
        if (it != m_fonts.constEnd())
            return it.value();
        const int index = int(m_fontNames.size());
        m_fonts.insert(family, index);
        m_fontNames.append(family);
        return index;
    }

    int color(const QColor &color)
    {
        // Alpha is forced to opaque, so colours that differ only in alpha share one entry.
        const QRgb rgb = color.rgb() | 0xFF000000u;
        const auto it = m_colors.constFind(rgb);
        if (it != m_colors.constEnd())
            return it.value();
        m_colorList.append(rgb);
        // Entry 0 of the colour table is the empty auto entry, written as the leading ';'. The
        // first colour therefore gets index 1.
        const int index = int(m_colorList.size()); // index 0 is "auto"
        m_colors.insert(rgb, index);
        return index;
    }

    void write(QByteArray *out) const
    {
        if (!m_fontNames.isEmpty()) {
            out->append("{\\fonttbl");
            for (qsizetype i = 0; i < m_fontNames.size(); ++i) {
                appendWord(out, "{\\f", int(i));
                out->append("\\fnil\\fcharset0 ");
                QString name = m_fontNames.at(i);
                // A semicolon ends a font-table entry, so it cannot stay in the name.
                name.remove(QLatin1Char(';'));
                appendEscaped(out, name);
                out->append(";}");
            }
            out->append("}\n");
        }
        if (!m_colorList.isEmpty()) {
            out->append("{\\colortbl;");
            for (const QRgb rgb : m_colorList) {
                appendWord(out, "\\red", qRed(rgb));
                appendWord(out, "\\green", qGreen(rgb));
                appendWord(out, "\\blue", qBlue(rgb));
                out->append(';');
            }
            out->append("}\n");
        }
    }

private:
    QHash<QString, int> m_fonts;
    QStringList m_fontNames;
    QHash<QRgb, int> m_colors;
    QList<QRgb> m_colorList;
};

QColor brushColor(const QTextCharFormat &format, QTextFormat::Property property)
{
    // An unset property gives an invalid colour, so no \cf or \highlight is written for it.
    if (!format.hasProperty(property))
        return {};
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

// Writes the control words for a run's formatting; returns false when there are none.
bool appendCharFormat(QByteArray *out, const QTextCharFormat &format, Tables *tables)
{
    const qsizetype start = out->size();
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        appendWord(out, "\\f", tables->font(families.first()));
    if (format.hasProperty(QTextFormat::FontPointSize))
        appendWord(out, "\\fs", qRound(format.fontPointSize() * 2));
    // Any weight from DemiBold up is written as plain bold.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        out->append("\\b");
    if (format.fontItalic())
        out->append("\\i");
    if (format.fontUnderline())
        out->append("\\ul");
    if (format.fontStrikeOut())
        out->append("\\strike");
    if (const QColor c = brushColor(format, QTextFormat::ForegroundBrush); c.isValid())
        appendWord(out, "\\cf", tables->color(c));
    if (const QColor c = brushColor(format, QTextFormat::BackgroundBrush); c.isValid())
        appendWord(out, "\\highlight", tables->color(c));
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        out->append("\\super");
        break;
    case QTextCharFormat::AlignSubScript:
        out->append("\\sub");
        break;
    default:
        break;
    }
    // Comparing sizes tells the caller whether a delimiting space is needed before the text.
    return out->size() != start;
}

// Gives a null image for any variant type not handled here, and then appendPicture writes nothing.
QImage imageOf(const QVariant &resource)
{
    switch (resource.typeId()) {
    case QMetaType::QImage:
        return resource.value<QImage>();
    case QMetaType::QPixmap:
        return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(resource.toByteArray());
    default:
        return {};
    }
}

// A picture read from RTF goes back as it came; one pasted into the entry goes as PNG.
void appendPicture(QByteArray *out, const QTextDocument &document, const QTextImageFormat &format)
{
    // When the document holds a stored group for this picture's name, that group is written back
    // unchanged.
    const QByteArray group =
        document.resource(RtfPicture::GroupResource, RtfPicture::groupUrl(format.name()))
            .toByteArray();
    if (!group.isEmpty()) {
        out->append(group);
        return;
    }
    const QImage image =
        imageOf(document.resource(QTextDocument::ImageResource, QUrl(format.name())));
    if (image.isNull())
        return;
    QSizeF size;
    // The size is passed only when both dimensions are set; otherwise it stays an empty QSizeF.
    if (format.hasProperty(QTextFormat::ImageWidth) && format.hasProperty(QTextFormat::ImageHeight))
        size = QSizeF(format.width(), format.height());
    out->append(RtfPicture::groupFor(image, size));
}

void appendAlignment(QByteArray *out, Qt::Alignment alignment)
{
    // AlignAbsolute is masked out, so AlignRight with AlignAbsolute still gives \qr. Left and
    // unset alignment write nothing.
    switch (alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignHCenter:
        out->append("\\qc");
        break;
    case Qt::AlignRight:
        out->append("\\qr");
        break;
    case Qt::AlignJustify:
        out->append("\\qj");
        break;
    default:
        break;
    }
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    Tables tables;
    QByteArray body;
    body.reserve(document.characterCount() + 64);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \par goes between blocks, so there is none after the last one.
        if (block != document.begin())
            body.append("\\par\n");
        // \pard resets paragraph properties, so each block's alignment does not carry into the
        // next.
        body.append("\\pard");
        appendAlignment(&body, block.blockFormat().alignment());
        body.append(' ');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Each fragment gets its own group, so its formatting ends at the closing brace and
            // never has to be switched off.
            body.append('{');
            if (appendCharFormat(&body, fragment.charFormat(), &tables))
                body.append(' ');
            if (const QTextCharFormat format = fragment.charFormat(); format.isImageFormat()) {
                // An image fragment can hold several replacement characters with one format; the
                // picture is written once for each.
                for (const QChar c : fragment.text()) {
                    if (c == QChar::ObjectReplacementCharacter)
                        appendPicture(&body, document, format.toImageFormat());
                }
            } else {
                appendEscaped(&body, fragment.text());
            }
            body.append('}');
        }
    }

    QByteArray out;
    out.reserve(body.size() + 256);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\uc1\n");
    // The tables must come before the body that refers to them by index.
    tables.write(&out);
    out.append(body);
    out.append("}\n");
    return out;
}

} // namespace rtf
