/*
 * Turns an RTF byte view into tokens, one per call to next. next dispatches to readControl for
 * backslash escapes and to readText for literal runs, and readControl uses readParameter for the
 * numeric argument. skipGroup is built on next, so \bin data inside a skipped group is consumed as
 * data. Each token's views point into m_data, and m_pos only moves forward, so every call makes
 * progress.
 */
#include "rtf_tokenizer.h"

#include "rtf_hex.h"

#include <algorithm>
#include <array>
#include <climits>

namespace rtf {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Text makes up most of a document, so its end is found with one table look-up a byte.
constexpr std::array<bool, 256> textEnds = [] {
    std::array<bool, 256> ends {};
    // These five bytes are the only ones that end a text run; every other byte, including 8-bit
    // ones, stays in the run.
    for (const char c : { '{', '}', '\\', '\r', '\n' })
        ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

bool endsText(char c)
{
    return textEnds[static_cast<unsigned char>(c)];
}

RtfToken makeToken(RtfToken::Type type)
{
    RtfToken token;
    token.type = type;
    return token;
}

} // namespace

RtfTokenizer::RtfTokenizer(std::string_view data)
    : m_data(data)
{ }

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        switch (c) {
        // Bare line ends carry no text in RTF and are dropped.
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        case '{':
            ++m_pos;
            return makeToken(RtfToken::Type::GroupStart);
        case '}':
            ++m_pos;
            return makeToken(RtfToken::Type::GroupEnd);
        case '\\': {
            RtfToken token = readControl();
            // readControl returns End for a backslash at the very end of the input and for \' with
            // no hex digit. Only the second case loops on, after the bytes already consumed.
            if (token.type == RtfToken::Type::End && m_pos < m_data.size())
                continue; // an escape that carried nothing, such as \' without hex digits
            return token;
        }
        default:
            return readText();
        }
    }
    // Once the input is used up, every later call returns End.
    return RtfToken {};
}

void RtfTokenizer::skipGroup()
{
    // The caller is already inside the group. With "a{b}}" left to read, depth goes 1, 2, 1, 0 and
    // the call returns after the second brace.
    int depth = 1;
    while (m_pos < m_data.size()) {
        const RtfToken token = next();
        if (token.type == RtfToken::Type::GroupStart) {
            ++depth;
        } else if (token.type == RtfToken::Type::GroupEnd) {
            if (--depth == 0)
                return;
        }
    }
}

RtfToken RtfTokenizer::readControl()
{
    ++m_pos; // the backslash
    if (m_pos >= m_data.size())
        return RtfToken {};

    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        // An escaped brace or backslash becomes a one-byte Text token that views the escaped
        // character.
        if (c == '\\' || c == '{' || c == '}') {
            RtfToken token = makeToken(RtfToken::Type::Text);
            token.bytes = m_data.substr(m_pos - 1, 1);
            return token;
        }
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // At most two hex digits are read. "\'4x" gives 4 from one digit, and the 'x' is read
            // later as text.
            while (digits < 2 && m_pos < m_data.size()) {
                const int v = hexDigitValue(m_data[m_pos]);
                if (v < 0)
                    break;
                value = value * 16 + v;
                ++digits;
                ++m_pos;
            }
            if (digits == 0)
                return RtfToken {}; // the caller resumes after the broken escape
            RtfToken token = makeToken(RtfToken::Type::HexByte);
            token.param = value;
            token.hasParam = true;
            return token;
        }
        RtfToken token = makeToken(RtfToken::Type::ControlSymbol);
        // A backslash before CR is reported like one before LF, so callers test a single symbol.
        token.symbol = c == '\r' ? '\n' : c;
        return token;
    }

    const std::size_t start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    RtfToken token = makeToken(RtfToken::Type::ControlWord);
    token.name = m_data.substr(start, m_pos - start);
    token.param = readParameter(&token);
    // A single space after a control word is its delimiter and not text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;

    // The raw bytes after \binN are clamped to what is left. "\bin5 ab" at the end of the input
    // gives the 2 bytes "ab". The \bin word itself is not returned; \bin0 and negative lengths
    // come back as ordinary control words.
    if (token.name == "bin" && token.hasParam && !token.paramOutOfRange && token.param > 0) {
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(token.param), m_data.size() - m_pos);
        RtfToken binary = makeToken(RtfToken::Type::Binary);
        binary.bytes = m_data.substr(m_pos, length);
        m_pos += length;
        return binary;
    }
    return token;
}

int RtfTokenizer::readParameter(RtfToken *token)
{
    bool negative = false;
    // A minus sign only counts when a digit follows it. In "\li-x" the '-' is left to be read as
    // text.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos >= m_data.size() || !isDigit(m_data[m_pos]))
        return 0;

    // Damaged files carry parameters of any length; every digit belongs to the word, but the
    // value stops growing once it has left the range.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        // Accumulation stops once the value passes the limit, so no count of digits can overflow
        // the long long.
        if (value <= limit)
            value = value * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    token->hasParam = true;
    // Negative values may reach INT_MAX + 1. "-2147483648" gives INT_MIN, but "2147483648" is out
    // of range.
    if (value > (negative ? limit : limit - 1)) {
        token->paramOutOfRange = true;
        return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

RtfToken RtfTokenizer::readText()
{
    const std::size_t start = m_pos;
    while (m_pos < m_data.size() && !endsText(m_data[m_pos]))
        ++m_pos;
    RtfToken token = makeToken(RtfToken::Type::Text);
    token.bytes = m_data.substr(start, m_pos - start);
    return token;
}

} // namespace rtf
