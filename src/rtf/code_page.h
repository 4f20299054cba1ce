#pragma once

#include <QString>
#include <QStringDecoder>

#include <array>
#include <memory>
#include <string_view>

namespace rtf {

// Decodes the bytes of one Windows code page. Single-byte pages decode through a table built
// once; double-byte pages (932, 936, 949, 950) go through the converter. A page this machine
// cannot decode falls back to Windows-1252, as readers of old documents expect.
class CodePage
{
public:
    static constexpr int DefaultNumber = 1252;

    explicit CodePage(int number);

    int number() const { return m_number; }

    // Appends the decoded text to out. Control bytes other than TAB are dropped: they carry
    // no text in RTF and would only confuse the document.
    void decode(std::string_view bytes, QString *out);

    // Windows-1252 without a converter: the reader's default page and the writer's fallback.
    static char16_t windows1252Char(unsigned char byte);
    // The Windows-1252 byte for c, or 0 when the page has none.
    static unsigned char windows1252Byte(char16_t c);

    // Whether this machine decodes the page; others are read as DefaultNumber.
    static bool isSupported(int number);

    // The code page that belongs to a font's \fcharset, or 0 when the charset names none (the
    // document's page then applies). ANSI (0) is Windows-1252 whatever the document's page:
    // writers that mix scripts declare each font's own charset.
    static int forCharset(int charset);

private:
    int m_number = DefaultNumber;
    bool m_singleByte = true;
    std::array<char16_t, 256> m_table {};
    std::unique_ptr<QStringDecoder> m_decoder;
};

} // namespace rtf
