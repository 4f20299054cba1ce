/*
 * Turns one {\pict ...} group into an RtfPicture. fromGroup walks the group's own tokens, readWord
 * records its format and size words, and DataCollector gathers the hex digits and \bin bytes into
 * m_data. image() then decodes that data by format: packed DIBs get a BMP file header, and device
 * dependent bitmaps are copied row by row. displaySize() converts the goal sizes from twips to
 * pixels, resourceName() keys on a SHA-1 of the group text, and groupFor() with makeGroup() writes
 * PNG data out as a new group.
 */
#include "rtf_picture.h"

#include "rtf_hex.h"
#include "rtf_tokenizer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace rtf {

namespace {

// 1440 twips an inch at 96 pixels an inch.
constexpr double twipsPerPixel = 15.0;
// Hex characters per written line, which is 64 bytes of data.
constexpr int hexLineLength = 128;

// Collects hex digits that may be split across text tokens, and raw \bin bytes between them.
class DataCollector
{
public:
    explicit DataCollector(QByteArray *out)
        : m_out(out)
    { }

    void appendHex(std::string_view text)
    {
        // Characters that are not hex digits, such as line breaks, are passed over. A lone digit
        // is held in m_high until its partner arrives, so "a" and then "b" in two tokens give the
        // byte 0xAB.
        for (const char c : text) {
            const int v = hexDigitValue(c);
            if (v < 0)
                continue;
            if (m_high < 0) {
                m_high = v;
            } else {
                m_out->append(static_cast<char>(m_high * 16 + v));
                m_high = -1;
            }
        }
    }

    void appendBinary(std::string_view bytes)
    {
        // A digit still waiting when \bin starts is dropped, not joined with hex that follows the
        // binary data.
        m_high = -1;
        m_out->append(bytes.data(), qsizetype(bytes.size()));
    }

private:
    QByteArray *m_out;
    int m_high = -1;
};

// A packed DIB as RTF stores it lacks the file header that Qt's BMP reader expects.
QImage imageFromPackedDib(const QByteArray &dib)
{
    // Data of fewer than 40 bytes is rejected outright, whatever size its header gives.
    if (dib.size() < 40)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
    // 12 is the size of the smallest header form; a header longer than the data cannot be read.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 paletteBytes = 0;
    // Headers of 40 bytes or more hold the bit count at offset 14, the compression at 16 and the
    // number of palette colours at 32. A colour count of 0 at 8 bits or fewer means a full palette
    // of 2^bits entries, capped at 256 entries of 4 bytes each: an 8-bit DIB with no colour count
    // gets 1024 palette bytes, so its pixels start at 14 + 40 + 1024 = 1078.
    if (headerSize >= 40) {
        const quint16 bitCount = qFromLittleEndian<quint16>(bytes + 14);
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 16);
        quint32 colours = qFromLittleEndian<quint32>(bytes + 32);
        if (colours == 0 && bitCount <= 8)
            colours = 1u << bitCount;
        paletteBytes = std::min<quint32>(colours, 256) * 4;
        if (headerSize == 40 && compression == 3) // BI_BITFIELDS: three masks follow
            paletteBytes += 12;
    } else {
        // The 12-byte header holds the bit count at offset 10 and uses 3-byte palette entries.
        const quint16 bitCount = qFromLittleEndian<quint16>(bytes + 10);
        if (bitCount <= 8)
            paletteBytes = (1u << bitCount) * 3;
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    auto *header = reinterpret_cast<uchar *>(file.data());
    // The file header records the total file size and, at offset 10, where the pixel bits start:
    // just past the header and the palette.
    qToLittleEndian<quint32>(quint32(14 + dib.size()), header + 2);
    qToLittleEndian<quint32>(14 + headerSize + paletteBytes, header + 10);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

void appendNumberWord(QByteArray *out, const char *word, long long value)
{
    out->append(word);
    out->append(QByteArray::number(value));
}

} // namespace

RtfPicture RtfPicture::fromGroup(std::string_view group)
{
    RtfPicture picture;
    // The text is kept as given; only an unfinished group is rebuilt below.
    picture.m_group = QByteArray(group.data(), qsizetype(group.size()));
    DataCollector data(&picture.m_data);
    RtfTokenizer tokenizer(group);
    int depth = 0;
    for (RtfToken token = tokenizer.next(); token.type != RtfToken::Type::End;
         token = tokenizer.next()) {
        switch (token.type) {
        case RtfToken::Type::GroupStart:
            ++depth;
            break;
        case RtfToken::Type::GroupEnd:
            // The first "{" is the picture group itself, and its matching "}" ends the reading.
            if (--depth == 0)
                return picture;
            break;
        default:
            // Nested groups ({\*\blipuid ...}, {\*\picprop ...}) describe, they hold no data.
            if (depth != 1)
                break;
            // Words whose parameter was out of range are left out of both the picture's values and
            // m_words.
            if (token.type == RtfToken::Type::ControlWord && !token.paramOutOfRange)
                picture.readWord(token);
            else if (token.type == RtfToken::Type::Text)
                data.appendHex(token.bytes);
            else if (token.type == RtfToken::Type::Binary)
                data.appendBinary(token.bytes);
            break;
        }
    }
    // The data ended inside the group. Written back as it stands, the group would take the
    // text after it (or, cut inside \bin, the rest of the entry) into the picture: what was
    // read of it is written as a whole group instead.
    picture.m_group = makeGroup(picture.m_words, picture.m_data);
    return picture;
}

void RtfPicture::readWord(const RtfToken &token)
{
    const std::string_view name = token.name;
    const int param = token.param;
    // Every word at the group's own level is recorded with its parameter, for makeGroup when the
    // group has to be rebuilt.
    m_words.append('\\');
    m_words.append(name.data(), qsizetype(name.size()));
    if (token.hasParam)
        m_words.append(QByteArray::number(param));

    if (name == "pngblip") {
        m_format = Format::Png;
    } else if (name == "jpegblip") {
        m_format = Format::Jpeg;
    } else if (name == "dibitmap") {
        m_format = Format::DeviceIndependentBitmap;
    } else if (name == "wbitmap") {
        m_format = Format::DeviceDependentBitmap;
    } else if (name == "wmetafile" || name == "emfblip" || name == "pmmetafile"
               || name == "macpict") {
        m_format = Format::Metafile;
    } else if (!token.hasParam || param <= 0) {
        return;
    } else if (name == "picw") {
        m_width = param;
    } else if (name == "pich") {
        m_height = param;
    } else if (name == "wbmbitspixel") {
        m_bitsPerPixel = param;
    } else if (name == "wbmwidthbytes") {
        m_bytesPerLine = param;
    } else if (name == "picwgoal") {
        m_goalWidth = param;
    } else if (name == "pichgoal") {
        m_goalHeight = param;
    } else if (name == "picscalex") {
        m_scaleX = param;
    } else if (name == "picscaley") {
        m_scaleY = param;
    }
}

QImage RtfPicture::image() const
{
    switch (m_format) {
    case Format::Png:
        return QImage::fromData(m_data, "PNG");
    case Format::Jpeg:
        return QImage::fromData(m_data, "JPEG");
    case Format::DeviceIndependentBitmap:
        return imageFromPackedDib(m_data);
    case Format::DeviceDependentBitmap:
        return deviceDependentImage();
    case Format::Metafile:
    // Metafiles and unknown formats give a null image; they survive only as group text.
    case Format::Unknown:
        break;
    }
    return {};
}

// Rows top down, each padded to m_bytesPerLine. Bitmaps of 2 to 16 bits a pixel index the
// writer's screen palette, which the data does not hold: those cannot be drawn.
QImage RtfPicture::deviceDependentImage() const
{
    QImage::Format format = QImage::Format_Invalid;
    switch (m_bitsPerPixel) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32; // B, G, R, unused: the same bytes
        break;
    default:
        return {};
    }
    // Each row must hold width × bits, and the data must hold every row. A 10-pixel 24-bit bitmap
    // needs 240 bits ≤ 8 × \wbmwidthbytes, so at least 30 bytes a row, and 30 × height bytes in
    // all. The products are taken in 64 bits so that large values cannot overflow.
    if (m_width <= 0 || m_height <= 0
        || qint64(m_width) * m_bitsPerPixel > qint64(m_bytesPerLine) * 8
        || qint64(m_bytesPerLine) * m_height > m_data.size())
        return {};
    QImage image(m_width, m_height, format);
    if (image.isNull())
        return {};
    if (format == QImage::Format_Mono)
        image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    // QImage pads its rows to a width of its own; copying the shorter of the two rows stays inside
    // both buffers.
    const qsizetype rowBytes = std::min<qsizetype>(image.bytesPerLine(), m_bytesPerLine);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), m_data.constData() + qsizetype(y) * m_bytesPerLine,
                    rowBytes);
    return image;
}

QSizeF RtfPicture::displaySize() const
{
    // Without both goal sizes the picture has no display size of its own.
    if (m_goalWidth <= 0 || m_goalHeight <= 0)
        return {};
    // \picwgoal1440 with \picscalex50 gives 1440 / 15 × 50 / 100 = 48 pixels.
    return QSizeF(m_goalWidth / twipsPerPixel * m_scaleX / 100.0,
                  m_goalHeight / twipsPerPixel * m_scaleY / 100.0);
}

QString RtfPicture::resourceName() const
{
    // Equal group text gives an equal name, so repeated pictures share one resource.
    return QStringLiteral("rtf-picture:")
        + QString::fromLatin1(QCryptographicHash::hash(m_group, QCryptographicHash::Sha1).toHex());
}

QUrl RtfPicture::groupUrl(const QString &imageName)
{
    return QUrl(QStringLiteral("rtf-group:") + imageName);
}

QByteArray RtfPicture::groupFor(const QImage &image, const QSizeF &displaySize)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded as PNG into memory.
    image.save(&buffer, "PNG");

    QByteArray words("\\pngblip");
    // \picw and \pich take the image's size in pixels, while the goal sizes are in twips: 48
    // pixels become 720.
    appendNumberWord(&words, "\\picw", image.width());
    appendNumberWord(&words, "\\pich", image.height());
    // Without a size of its own the picture is shown at its own size, as it was in the box.
    if (!displaySize.isEmpty()) {
        appendNumberWord(&words, "\\picwgoal", qRound64(displaySize.width() * twipsPerPixel));
        appendNumberWord(&words, "\\pichgoal", qRound64(displaySize.height() * twipsPerPixel));
    }
    return makeGroup(words, png);
}

QByteArray RtfPicture::makeGroup(const QByteArray &words, const QByteArray &data)
{
    // The words begin with a backslash, and the line break before each hex line ends the last
    // word. 100 bytes of data give 200 hex characters, on two lines of 128 and 72; with no data
    // the group is just the words in braces.
    QByteArray group = "{\\pict" + words;
    const QByteArray hex = data.toHex();
    for (qsizetype at = 0; at < hex.size(); at += hexLineLength) {
        group.append('\n');
        group.append(hex.mid(at, hexLineLength));
    }
    group.append('}');
    return group;
}

} // namespace rtf
