/*
 * Converts between UTF-16 units and Windows-1252 codes. The ranges 0x00–0x7F and 0xA0–0xFF keep
 * the same number in both directions, while 0x80–0x9F go through HighControls by position. As a
 * result, ansiCharacter(ansiCode(c)) gives c back for every character that these ranges or the
 * table hold.
 */
#include "ansi_code_page.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace app {

namespace {

constexpr int QuestionMark = 0x3F;

// 0x80 to 0x9F are the only codes whose characters differ from the Latin-1 code points.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

int ansiCode(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    const auto found = std::find(HighControls.begin(), HighControls.end(), unit);
    if (found == HighControls.end())
        return QuestionMark;
    // A unit found at index 3 of the table gives 0x83.
    return 0x80 + int(found - HighControls.begin());
}

QChar ansiCharacter(int code)
{
    Q_ASSERT(code >= 0 && code <= 0xFF);
    if (code >= 0x80 && code <= 0x9F)
        return QChar(HighControls[code - 0x80]);
    return QChar(char16_t(code));
}

} // namespace app
