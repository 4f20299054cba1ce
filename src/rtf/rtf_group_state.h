#pragma once

#include "rtf_char_state.h"

namespace rtf {

// Where the text of a group goes.
enum class RtfDestination {
    Body,
    FontTable,
    ColorTable,
    UnicodeAlternatives, // the ANSI copy inside \upr: parsed, its text dropped
};

enum class RtfAlignment { Left, Center, Right, Justify };

// Everything RTF saves at "{" and restores at "}".
struct RtfGroupState
{
    RtfCharState chars;
    RtfAlignment alignment = RtfAlignment::Left;
    RtfDestination destination = RtfDestination::Body;
    int unicodeSkip = 1;
};

} // namespace rtf
