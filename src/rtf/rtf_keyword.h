#pragma once

#include <string_view>

namespace rtf {

// The control words the reader acts on. Everything else is passed over (or, after \*,
// skipped with its group).
enum class RtfKeyword {
    Unknown,
    // document
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkipCount,
    Unicode,
    // destinations
    FontTable,
    ColorTable,
    SkippedDestination,
    UnicodeAlternatives, // \upr: its ANSI copy is dropped in favour of \ud
    UnicodeDestination, // \ud
    TextDestination, // destinations whose text is document text (\fldrslt, \nesttableprops...)
    Picture,
    // font and colour tables
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Font,
    FontSize,
    ForegroundColor,
    BackgroundColor,
    Superscript,
    Subscript,
    NoSuperSub,
    // paragraphs and breaks
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    Paragraph,
    Cell,
    PageBreak,
    LineBreak,
    Tab,
    // characters
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QuarterEmSpace,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
    LeftToRightMark,
    RightToLeftMark,
};

RtfKeyword lookupKeyword(std::string_view word);

} // namespace rtf
