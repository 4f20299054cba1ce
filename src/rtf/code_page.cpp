/*
 * Maps Windows code page numbers to Qt decoder names and turns RTF text bytes into UTF-16. A
 * single-byte page fills a 256-entry table once by running every byte through its decoder, and
 * decode then needs only table lookups. A double-byte page keeps its QStringDecoder and decodes
 * through it on each call. An unnamed page, or one whose decoder is not valid, becomes
 * Windows-1252, filled from the built-in table without a converter. forCharset maps a font's
 * \fcharset to a page number, and isSupported uses the same name switch as the constructor.
 */
#include "code_page.h"

namespace rtf {

namespace {

// Returns an empty array for any number without a name here, which isSupported reads as
// unsupported; for example, 28593 gives "ISO-8859-3" (28593 − 28590) and 1251 gives
// "windows-1251".
QByteArray decoderName(int number)
{
    switch (number) {
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
        return QByteArray("IBM") + QByteArray::number(number);
    case 932:
        return "windows-31j";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurope";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    case 65001:
        return "UTF-8";
    default:
        // The contiguous Windows and ISO ranges are computed here instead of listed case by case.
        if (number == 874 || (number >= 1250 && number <= 1258))
            return "windows-" + QByteArray::number(number);
        if (number >= 28591 && number <= 28599)
            return "ISO-8859-" + QByteArray::number(number - 28590);
        return {};
    }
}

// Windows-1252 bytes 0x80..0x9F; 0 where the page leaves a byte undefined. The other bytes
// equal their Latin-1 code points.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Pages whose decoder must see whole byte sequences; they skip the table and keep m_decoder for
// decode.
bool isDoubleByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950 || number == 65001;
}

// Bytes 0x80 and above are kept because they carry text on every page.
bool keepsByte(unsigned char b)
{
    return b >= 0x20 || b == '\t';
}

} // namespace

CodePage::CodePage(int number)
{
    // Any number the switch cannot name takes the same path as the default, so m_number reports
    // 1252 afterwards.
    if (number == DefaultNumber || !isSupported(number)) {
        m_number = DefaultNumber;
        for (int b = 0; b < 256; ++b)
            m_table[b] = windows1252Char(static_cast<unsigned char>(b));
        return;
    }
    auto decoder = std::make_unique<QStringDecoder>(decoderName(number).constData());
    if (!decoder->isValid()) {
        *this = CodePage(DefaultNumber);
        return;
    }
    m_number = number;
    m_singleByte = !isDoubleByte(number);
    if (!m_singleByte) {
        m_decoder = std::move(decoder);
        return;
    }
    // One call for all 256 bytes; a page that does not map each byte to one UTF-16 unit is
    // decoded byte by byte instead.
    char bytes[256];
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    // When the page maps each byte to exactly one unit, the result has 256 units and index b is
    // byte b's character.
    const QString all = decoder->decode(QByteArrayView(bytes, 256));
    for (int b = 0; b < 256; ++b) {
        if (all.size() == 256) {
            m_table[b] = all.at(b).unicode();
        } else {
            // The reset keeps a partial sequence from an earlier byte out of this one; a byte that
            // yields zero or two units becomes U+FFFD.
            decoder->resetState();
            const QString one = decoder->decode(QByteArrayView(bytes + b, 1));
            m_table[b] = one.size() == 1 ? one.at(0).unicode() : char16_t(0xFFFD);
        }
    }
}

char16_t CodePage::windows1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return windows1252High[byte - 0x80] ? windows1252High[byte - 0x80] : char16_t(0xFFFD);
    return byte;
}

unsigned char CodePage::windows1252Byte(char16_t c)
{
    // Example: U+00E9 is in 0xA0..0xFF, so the byte is 0xE9 with no table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // A character in none of the 32 entries falls through and returns 0.
    for (int i = 0; i < 32; ++i) {
        if (windows1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

void CodePage::decode(std::string_view bytes, QString *out)
{
    if (m_singleByte) {
        const qsizetype start = out->size();
        // Out is grown by the full byte count, written through a pointer, then shrunk to what was
        // written; 10 bytes holding 2 dropped control bytes append 8 characters.
        out->resize(start + qsizetype(bytes.size()));
        QChar *dst = out->data() + start;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (keepsByte(b))
                *dst++ = QChar(m_table[b]);
        }
        out->resize(dst - out->constData());
        return;
    }
    QByteArray kept;
    kept.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        if (keepsByte(static_cast<unsigned char>(c)))
            kept.append(c);
    }
    // Filtered bytes are decoded in one call; the reset then discards a lead byte left at the end
    // instead of joining it to the next call's bytes.
    out->append(m_decoder->decode(kept));
    m_decoder->resetState();
}

bool CodePage::isSupported(int number)
{
    return !decoderName(number).isEmpty();
}

int CodePage::forCharset(int charset)
{
    // Charsets without a case return 0, which the caller reads as the document's page.
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        // 1 (default), 2 (symbol) and unknown values use the document's page.
        return 0;
    }
}

} // namespace rtf
