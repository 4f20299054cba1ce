#include "text_cipher.h"

#include "ansi_code_page.h"

#include "runtime/run_time_error.h"

#include <QByteArray>

#include <cmath>

namespace app {

namespace {

constexpr qsizetype GroupLength = 3;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigitIn(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (base == 16)
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    return u >= u'0' && u < char16_t(u'0' + base);
}

// The number a text starts with, read the way the old runtime's text-to-number reading did:
// blanks are skipped wherever they stand; a sign, digits, a decimal point and an exponent (E or
// D) make a decimal number; "&H" and "&O" start a hexadecimal or octal one. Reading stops at
// the first character that does not fit, and a text that starts with no number gives 0.
double leadingNumber(QStringView text)
{
    QString packed;
    for (const QChar c : text) {
        if (!isBlank(c))
            packed.append(c);
    }
    qsizetype pos = 0;
    const auto peek = [&](qsizetype at) { return at < packed.size() ? packed.at(at) : QChar(); };

    if (peek(0) == u'&') {
        int base = 8;
        pos = 1;
        if (peek(1).toUpper() == u'H') {
            base = 16;
            pos = 2;
        } else if (peek(1).toUpper() == u'O') {
            pos = 2;
        }
        const qsizetype start = pos;
        while (isDigitIn(peek(pos), base))
            ++pos;
        if (pos == start)
            return 0;
        return double(packed.mid(start, pos - start).toULongLong(nullptr, base));
    }

    QByteArray number;
    if (peek(pos) == u'+' || peek(pos) == u'-')
        number.append(char(packed.at(pos++).unicode()));
    qsizetype mantissaDigits = 0;
    while (isDigitIn(peek(pos), 10)) {
        number.append(char(packed.at(pos++).unicode()));
        ++mantissaDigits;
    }
    if (peek(pos) == u'.') {
        number.append('.');
        ++pos;
        while (isDigitIn(peek(pos), 10)) {
            number.append(char(packed.at(pos++).unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    const QChar mark = peek(pos).toUpper();
    if (mark == u'E' || mark == u'D') {
        qsizetype exponentAt = pos + 1;
        QByteArray exponent("e");
        if (peek(exponentAt) == u'+' || peek(exponentAt) == u'-')
            exponent.append(char(packed.at(exponentAt++).unicode()));
        if (isDigitIn(peek(exponentAt), 10)) {
            while (isDigitIn(peek(exponentAt), 10))
                exponent.append(char(packed.at(exponentAt++).unicode()));
            number.append(exponent);
        }
    }
    return number.toDouble(); // never the C library's: its decimal point follows the locale
}

QChar characterOfCode(double number)
{
    const double code = std::nearbyint(number); // the default rounding mode: half to even
    if (!(code >= 0 && code <= 255))
        throw runtime::RunTimeError(runtime::ErrorNumber::InvalidArgument);
    return ansiCharacter(int(code));
}

// The key position starts afresh on every call: the same text and key always give the same
// outcome, which is what lets a second pass restore the first.
QString exclusiveOrPass(const QString &text, const QString &key)
{
    if (key.isEmpty())
        return text;
    QString outcome;
    outcome.reserve(text.size());
    qsizetype keyPosition = 0;
    for (const QChar c : text) {
        outcome.append(ansiCharacter(ansiCode(c) ^ ansiCode(key.at(keyPosition))));
        if (++keyPosition == key.size())
            keyPosition = 0;
    }
    return outcome;
}

QString encodeDigits(const QString &text)
{
    QString digits;
    digits.reserve(text.size() * GroupLength);
    for (const QChar c : text) {
        const int code = ansiCode(c);
        digits.append(QChar(u'0' + code / 100));
        digits.append(QChar(u'0' + code / 10 % 10));
        digits.append(QChar(u'0' + code % 10));
    }
    return digits;
}

QString decodeDigits(const QString &digits)
{
    QString text;
    text.reserve(digits.size() / GroupLength);
    for (qsizetype pos = 0; pos < digits.size(); pos += GroupLength) {
        const QStringView group = QStringView(digits).mid(pos, GroupLength);
        if (group.size() < GroupLength)
            throw runtime::RunTimeError(runtime::ErrorNumber::InvalidArgument);
        text.append(characterOfCode(leadingNumber(group)));
    }
    return text;
}

} // namespace

QString EncryptText(const QString &text, const QString &key, runtime::Boolean raw)
{
    const QString scrambled = exclusiveOrPass(text, key);
    return raw != runtime::BoolFalse ? scrambled : DigitCodes(scrambled, true);
}

QString DecryptText(const QString &text, const QString &key, runtime::Boolean raw)
{
    // The digit form is undone before the key is looked at, so it is checked even when the key
    // is empty.
    const QString scrambled = raw != runtime::BoolFalse ? text : DigitCodes(text, false);
    return exclusiveOrPass(scrambled, key);
}

QString DigitCodes(const QString &text, bool encode)
{
    return encode ? encodeDigits(text) : decodeDigits(text);
}

} // namespace app
