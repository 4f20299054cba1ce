#pragma once

#include <string_view>

namespace rtf {

// One lexical unit of an RTF stream. Views point into the buffer given to the tokenizer and
// stay valid as long as that buffer does.
struct RtfToken
{
    enum class Type {
        End,
        GroupStart,
        GroupEnd,
        ControlWord, // name, and param when hasParam
        ControlSymbol, // symbol: a non-letter after a backslash ('~', '-', '*', '\n' ...)
        HexByte, // \'hh: param holds the byte value
        Text, // bytes: literal text bytes, never containing braces, backslashes, CR or LF
        Binary, // bytes: the raw data that follows \binN
    };

    Type type = Type::End;
    std::string_view name;
    std::string_view bytes;
    int param = 0;
    bool hasParam = false;
    // The word's parameter lies outside a signed 32-bit number; param then holds nothing
    // meaningful and the word is best ignored.
    bool paramOutOfRange = false;
    char symbol = 0;
};

} // namespace rtf
