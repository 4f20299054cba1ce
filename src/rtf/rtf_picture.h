#pragma once

#include "rtf_token.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <QUrl>

#include <string_view>

namespace rtf {

// One {\pict ...} group: its format, its sizes and its data. The group's own text is kept
// too, so that a picture is written back exactly as it was read, in a format Qt can draw or
// not.
class RtfPicture
{
public:
    enum class Format {
        Unknown,
        Png,
        Jpeg,
        DeviceIndependentBitmap,
        DeviceDependentBitmap,
        Metafile
    };

    // The document resource that holds the RTF group text of the picture named imageName.
    // QTextDocument keys resources by name alone, so the group needs a name of its own.
    static constexpr int GroupResource = QTextDocument::UserResource + 0x5254;
    static QUrl groupUrl(const QString &imageName);

    // group runs from the opening brace to the closing one (or the end of the data).
    static RtfPicture fromGroup(std::string_view group);

    Format format() const { return m_format; }
    const QByteArray &group() const { return m_group; }
    const QByteArray &data() const { return m_data; }

    // The picture, or a null image when Qt cannot draw its format or its data is damaged.
    QImage image() const;
    // The size the document asks for, in pixels; empty when it gives none.
    QSizeF displaySize() const;
    // A name for the picture's resources; equal groups share one.
    QString resourceName() const;

    // The RTF group of a picture that has none of its own (pasted into an entry): PNG data.
    static QByteArray groupFor(const QImage &image, const QSizeF &displaySize);

private:
    void readWord(const RtfToken &token);
    static QByteArray makeGroup(const QByteArray &words, const QByteArray &data);
    QImage deviceDependentImage() const;

    Format m_format = Format::Unknown;
    QByteArray m_group;
    QByteArray m_data;
    QByteArray m_words; // the group's own control words, as read
    int m_width = 0; // pixels for bitmaps
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_bytesPerLine = 0;
    int m_goalWidth = 0; // twips
    int m_goalHeight = 0;
    int m_scaleX = 100; // per cent
    int m_scaleY = 100;
};

} // namespace rtf
