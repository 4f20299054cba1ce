#pragma once

namespace rtf {

// Character formatting in effect at a point of an RTF stream, in RTF's own terms (table
// indexes, half-points). Zero and -1 mean "not given": the text then keeps the document's
// default for that property. Highlight 0 is "none" as well: it never names a colour.
struct RtfCharState
{
    enum class Vertical { Normal, Super, Sub };

    int font = -1;
    int halfPoints = 0;
    int color = -1;
    int highlight = 0;
    Vertical vertical = Vertical::Normal;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;

    bool operator==(const RtfCharState &) const = default;
};

} // namespace rtf
