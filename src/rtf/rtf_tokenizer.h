#pragma once

#include "rtf_token.h"

#include <cstddef>
#include <string_view>

namespace rtf {

// Splits an RTF byte stream into tokens. Never reads past the end of its input and never
// fails: malformed constructs degrade to the nearest sensible token, so that a reader built
// on it always terminates in time linear in the input size.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(std::string_view data);

    RtfToken next();

    // Consumes tokens up to and including the brace that closes the group the caller is in
    // (or to the end of the input). Raw \bin data is passed over as data, so braces inside it
    // do not count.
    void skipGroup();

    bool atEnd() const { return m_pos >= m_data.size(); }
    std::size_t position() const { return m_pos; }
    std::string_view data() const { return m_data; }

private:
    RtfToken readControl();
    RtfToken readText();
    int readParameter(RtfToken *token);

    std::string_view m_data;
    std::size_t m_pos = 0;
};

} // namespace rtf
