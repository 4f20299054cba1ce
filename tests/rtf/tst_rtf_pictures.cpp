/*
 * Tests that pictures in RTF are shown when Qt can decode them and are never lost on save. Most
 * cases wrap a \pict group in a one-paragraph entry, read it, check the anchors and decoded
 * images, apply the same edit() a user would, write the document and read it back. The main check
 * is that rtftest::describe() gives the same lines before and after that round trip. Some cases
 * also require the saved RTF to hold the original group byte for byte. The helpers below build
 * encoded images and RTF fragments, and pictures() maps each anchor back to its image resource.
 */
#include "document_description.h"
#include "test_registry.h"

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QBuffer>
#include <QPixmap>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

// Pictures in an entry are shown where Qt can draw them and are never lost: an edited and
// saved entry keeps each picture in its place, and one pasted into the entry is saved too.
class RtfPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void drawablePictureSurvivesEditAndSave_data();
    void drawablePictureSurvivesEditAndSave();
    void undrawablePictureIsWrittenBackUnchanged_data();
    void undrawablePictureIsWrittenBackUnchanged();
    void cutOffPictureKeepsTextTypedAfterIt_data();
    void cutOffPictureKeepsTextTypedAfterIt();
    void pastedPictureIsSaved_data();
    void pastedPictureIsSaved();
    void picturesAreReadOnceAndOnlyFromTheBody_data();
    void picturesAreReadOnceAndOnlyFromTheBody();
};

namespace {

// Six distinct opaque colours, so that a picture read upside down or shifted shows.
QImage sampleImage()
{
    // Format_RGB32 keeps each pixel in four bytes, so one scan line of 3 pixels is 12 bytes; the
    // 32-bit device-dependent row relies on that.
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = { qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                             qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255) };
    // Pixel i goes to column i % 3 and row i / 3, so i = 4 (cyan) lands at (1, 1) and the first
    // three colours form the top row.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 matters only for JPEG, which still loses detail; that is why the data rows carry
    // a lossless column.
    image.save(&buffer, format, 100);
    return data;
}

// A DIB as RTF holds it: a BMP file without its 14-byte file header.
QByteArray packedDib(const QImage &image)
{
    return encoded(image, "BMP").mid(14);
}

// Rows top down, each padded to bytesPerLine, as a device-dependent bitmap holds them.
QByteArray deviceDependentBits(const QImage &image, int bytesPerLine)
{
    QByteArray bits;
    for (int y = 0; y < image.height(); ++y) {
        // QImage pads its own scan lines to a multiple of four bytes, so only the smaller width is
        // copied and the rest is zero-filled: a 3-pixel BGR888 line is 12 bytes in QImage and 10
        // are kept.
        QByteArray row(reinterpret_cast<const char *>(image.constScanLine(y)),
                       std::min<qsizetype>(image.bytesPerLine(), bytesPerLine));
        row.resize(bytesPerLine, '\0');
        bits.append(row);
    }
    return bits;
}

QByteArray pictGroup(const QByteArray &words, const QByteArray &data)
{
    // The newline ends the last control word, so the first hex digit is not read as its parameter;
    // the drawable test then expects this exact text in the saved RTF.
    return "{\\pict" + words + "\n" + data.toHex() + "}";
}

QByteArray entryWith(const QByteArray &group)
{
    // The picture sits between "before " and " after" in one paragraph closed by \par, which is
    // why the undrawable test expects one anchor and a trailing U+2029.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 before " + group + " after\\par}";
}

QList<QImage> pictures(const QTextDocument &document)
{
    QList<QImage> images;
    const QString text = document.toRawText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar::ObjectReplacementCharacter)
            continue;
        // The cursor is only moved, never used to edit, so casting away const leaves the document
        // as it was.
        QTextCursor cursor(const_cast<QTextDocument *>(&document));
        // Placing the cursor just after the anchor makes charFormat() report the anchor's own
        // format, which holds the image name.
        cursor.setPosition(int(i) + 1);
        const QTextImageFormat format = cursor.charFormat().toImageFormat();
        // One entry is appended per anchor, in document order, even when the lookup yields no
        // image; a missing picture then shows as a size mismatch.
        images.append(
            document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>());
    }
    return images;
}

// What a user does to an entry before saving it: type before, inside and after the text.
void edit(QTextDocument *document)
{
    QTextCursor cursor(document);
    // Typing before the text and adding bold text at the end moves the anchor and gives the writer
    // more than one character format around it.
    cursor.insertText(QStringLiteral("Today: "));
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("more"), bold);
}

} // namespace

void RtfPicturesTest::drawablePictureSurvivesEditAndSave_data()
{
    QTest::addColumn<QByteArray>("pictureGroup");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("lossless");

    const QImage image = sampleImage();
    const QByteArray png = encoded(image, "PNG");
    // Whatever size words a group carries, each row expects the sample's 3 by 2 pixels.
    QTest::newRow("PNG as hex") << pictGroup("\\pngblip\\picw3\\pich2", png) << image.size()
                                << true;
    // \bin takes a byte count and, after one space, that many raw bytes, so the PNG is embedded
    // without hex encoding.
    QTest::newRow("PNG as binary")
        << QByteArray("{\\pict\\pngblip\\bin") + QByteArray::number(png.size()) + " " + png + "}"
        << image.size() << true;
    // The display size words and the nested \*\blipuid group must not be taken as picture data;
    // the pixels must still match exactly.
    QTest::newRow("PNG with a display size and a nested description")
        << pictGroup("\\pngblip\\picwgoal900\\pichgoal600{\\*\\blipuid 0123abcd}", png)
        << image.size() << true;
    // JPEG is lossy, so only the size is compared.
    QTest::newRow("JPEG") << pictGroup("\\jpegblip", encoded(image, "JPEG")) << image.size()
                          << false;
    QTest::newRow("DIB, 32 bits") << pictGroup("\\dibitmap0", packedDib(image)) << image.size()
                                  << true;
    QTest::newRow("DIB, 24 bits") << pictGroup(
        "\\dibitmap0", packedDib(image.convertToFormat(QImage::Format_RGB888)))
                                  << image.size() << true;
    // Each row is 3 pixels of 3 bytes, 9 bytes padded to the 10 that \wbmwidthbytes10 declares;
    // the 32-bit case below fills exactly 12.
    QTest::newRow("device-dependent bitmap, 24 bits")
        << pictGroup("\\wbitmap0\\picw3\\pich2\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes10",
                     deviceDependentBits(image.convertToFormat(QImage::Format_BGR888), 10))
        << image.size() << true;
    QTest::newRow("device-dependent bitmap, 32 bits")
        << pictGroup("\\wbitmap0\\picw3\\pich2\\wbmbitspixel32\\wbmplanes1\\wbmwidthbytes12",
                     deviceDependentBits(image, 12))
        << image.size() << true;
    // Six colours fit an Indexed8 palette, and the row is marked lossless, so the palette must
    // give back each colour exactly.
    QTest::newRow("DIB, 8 bits with a palette")
        << pictGroup("\\dibitmap0", packedDib(image.convertToFormat(QImage::Format_Indexed8)))
        << image.size() << true;
}

void RtfPicturesTest::drawablePictureSurvivesEditAndSave()
{
    QFETCH(QByteArray, pictureGroup);
    QFETCH(QSize, size);
    QFETCH(bool, lossless);

    QTextDocument document;
    rtf::RtfReader::read(entryWith(pictureGroup), &document);
    // One anchor with a decodable image of the expected size must exist before any edit.
    const QList<QImage> shown = pictures(document);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().size(), size);
    if (lossless) {
        QCOMPARE(shown.first().convertToFormat(QImage::Format_RGB32),
                 sampleImage().convertToFormat(QImage::Format_RGB32));
    }

    edit(&document);
    const QByteArray saved = rtf::RtfWriter::write(document);
    QTextDocument readBack;
    rtf::RtfReader::read(saved, &readBack);
    QCOMPARE(rtftest::describe(readBack), rtftest::describe(document));
    // Beyond matching descriptions, the saved RTF must contain the group exactly as it was read,
    // data bytes included.
    QVERIFY2(saved.contains(pictureGroup), "a picture is saved as it was read");
}

void RtfPicturesTest::undrawablePictureIsWrittenBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("group");

    // These bytes serve several rows; they only need to be stored and written back, never drawn.
    const QByteArray metafileBytes = QByteArray::fromHex("010009000003a40000000400");
    QTest::newRow("Windows metafile")
        << pictGroup("\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720", metafileBytes);
    QTest::newRow("enhanced metafile") << pictGroup("\\emfblip\\picw100\\pich100", metafileBytes);
    QTest::newRow("device-dependent bitmap on a palette")
        << pictGroup("\\wbitmap0\\picw2\\pich1\\wbmbitspixel8\\wbmplanes1\\wbmwidthbytes2",
                     QByteArray::fromHex("0104"));
    // Two rows of 10 bytes need 20 bytes but only 12 are given, so the picture cannot be drawn and
    // must still be kept.
    QTest::newRow("device-dependent bitmap shorter than its rows") << pictGroup(
        "\\wbitmap0\\picw3\\pich2\\wbmbitspixel24\\wbmwidthbytes10", QByteArray(12, '\x7f'));
    QTest::newRow("Macintosh picture") << pictGroup("\\macpict\\picw10\\pich10", metafileBytes);
    QTest::newRow("damaged PNG") << pictGroup("\\pngblip", QByteArray("not a PNG at all"));
    // With no format word the data cannot be decoded at all.
    QTest::newRow("no format named") << pictGroup("\\picw10\\pich10", metafileBytes);
}

void RtfPicturesTest::undrawablePictureIsWrittenBackUnchanged()
{
    QFETCH(QByteArray, group);

    QTextDocument document;
    rtf::RtfReader::read(entryWith(group), &document);
    // Even an undrawable picture leaves one anchor between the words; U+2029 is the block
    // separator produced by the closing \par.
    QCOMPARE(document.toRawText(), QStringLiteral(u"before \uFFFC after\u2029"));

    edit(&document);
    const QByteArray saved = rtf::RtfWriter::write(document);
    // On failure the saved RTF itself is printed as the message.
    QVERIFY2(saved.contains(group), saved.constData());
    QTextDocument readBack;
    rtf::RtfReader::read(saved, &readBack);
    QCOMPARE(readBack.toRawText(), document.toRawText());
    // Writing the read-back copy again must still produce the group, so the picture survives
    // repeated saves.
    QVERIFY(rtf::RtfWriter::write(readBack).contains(group));
}

void RtfPicturesTest::cutOffPictureKeepsTextTypedAfterIt_data()
{
    QTest::addColumn<QByteArray>("rtf");

    const QByteArray png = encoded(sampleImage(), "PNG");
    // 41 hex digits end halfway through a byte, and neither the picture nor the root group is
    // closed.
    QTest::newRow("inside the hex data") << "{\\rtf1 a{\\pict\\pngblip " + png.toHex().left(41);
    // \bin promises the whole PNG, but only its first 20 bytes follow.
    QTest::newRow("inside binary data")
        << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png.left(20);
    QTest::newRow("inside a nested group")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0102{\\*\\blipuid 12");
    // The input ends right after a backslash, before any control word.
    QTest::newRow("after a backslash") << QByteArray("{\\rtf1 a{\\pict\\emfblip 0102\\");
}

void RtfPicturesTest::cutOffPictureKeepsTextTypedAfterIt()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    rtf::RtfReader::read(rtf, &document);
    // The cut-off picture still leaves its anchor after "a".
    QCOMPARE(document.toRawText(), QStringLiteral(u"a\uFFFC"));

    edit(&document);
    QTextDocument readBack;
    rtf::RtfReader::read(rtf::RtfWriter::write(document), &readBack);
    // The text typed on both sides must survive writing and reading around the anchor.
    QCOMPARE(readBack.toRawText(), QStringLiteral(u"Today: a\uFFFCmore"));
    QCOMPARE(rtftest::describe(readBack), rtftest::describe(document));
}

void RtfPicturesTest::pastedPictureIsSaved_data()
{
    QTest::addColumn<QVariant>("resource");
    QTest::addColumn<QSizeF>("displaySize");

    const QImage image = sampleImage();
    // An empty QSizeF leaves width and height unset on the image format.
    QTest::newRow("image") << QVariant(image) << QSizeF();
    QTest::newRow("image shown larger") << QVariant(image) << QSizeF(30, 20);
    QTest::newRow("pixmap") << QVariant(QPixmap::fromImage(image)) << QSizeF();
    // Raw BMP file bytes as the resource; like the image and pixmap rows, they must end up saved
    // as PNG.
    QTest::newRow("encoded file data") << QVariant(encoded(image, "BMP")) << QSizeF();
}

void RtfPicturesTest::pastedPictureIsSaved()
{
    QFETCH(QVariant, resource);
    QFETCH(QSizeF, displaySize);

    QTextDocument document;
    document.setPlainText(QStringLiteral("pasted here: !"));
    // The image exists only as a resource under this name; the format set below refers to it.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("clipboard.png")),
                         resource);
    QTextImageFormat format;
    format.setName(QStringLiteral("clipboard.png"));
    if (!displaySize.isEmpty()) {
        format.setWidth(displaySize.width());
        format.setHeight(displaySize.height());
    }
    QTextCursor cursor(&document);
    // Position 13 is just before the "!" in "pasted here: !", so the image lands inside the text.
    cursor.setPosition(13);
    cursor.insertImage(format);

    const QByteArray saved = rtf::RtfWriter::write(document);
    // Whatever kind of value the resource held, the writer must save it as a PNG picture.
    QVERIFY(saved.contains("\\pngblip"));
    QTextDocument readBack;
    rtf::RtfReader::read(saved, &readBack);
    QCOMPARE(rtftest::describe(readBack), rtftest::describe(document));
    // value(0) gives a null image when no picture was read back, which fails the comparison.
    QCOMPARE(pictures(readBack).value(0).convertToFormat(QImage::Format_RGB32), sampleImage());
}

void RtfPicturesTest::picturesAreReadOnceAndOnlyFromTheBody_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("rawText");

    // Each row's expected raw text counts anchors: one U+FFFC for each picture read into the body.
    const QByteArray png = pictGroup("\\pngblip", encoded(sampleImage(), "PNG"));
    const QByteArray wmf = pictGroup("\\wmetafile8", QByteArray("\x01\x00\x09\x00", 4));
    // A picture given both in \shppict and as a \nonshppict copy must yield one anchor, not two.
    QTest::newRow("picture with its copy for older readers") << "{\\rtf1 a{\\*\\shppict" + png
            + "}{\\nonshppict" + wmf + "}b}" << QStringLiteral(u"a\uFFFCb");
    QTest::newRow("two pictures side by side")
        << "{\\rtf1 a" + png + png + wmf + "b}" << QStringLiteral(u"a\uFFFC\uFFFC\uFFFCb");
    // Pictures in hidden text and in header groups leave no anchor.
    QTest::newRow("hidden picture") << "{\\rtf1 a{\\v " + png + "}b}" << QStringLiteral("ab");
    QTest::newRow("picture in a header")
        << "{\\rtf1 a{\\header " + png + "}b}" << QStringLiteral("ab");
    // A picture group that is never closed still yields its anchor.
    QTest::newRow("picture group never closed")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e") << QStringLiteral(u"a\uFFFC");
    // The \objdata bytes are not a picture; only the picture inside \result gives an anchor.
    QTest::newRow("picture inside an object's result")
        << "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result " + png + "}}b}"
        << QStringLiteral(u"a\uFFFCb");
}

void RtfPicturesTest::picturesAreReadOnceAndOnlyFromTheBody()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, rawText);
    QTextDocument document;
    rtf::RtfReader::read(rtf, &document);
    QCOMPARE(document.toRawText(), rawText);
}

NEVRIN_REGISTER_TEST(RtfPicturesTest)
#include "tst_rtf_pictures.moc"
