#include "rtf_parser.h"

#include "rtf_picture.h"

#include <algorithm>

namespace rtf {

namespace {

// Real documents nest a few dozen groups at most. Deeper groups share their parent's state
// so that a damaged or hostile file cannot make the stack grow without bound.
constexpr std::size_t maxDepth = 512;
// Half-points; Word's own limit is 1638 points.
constexpr int maxHalfPoints = 3276;
constexpr int maxUnicodeSkip = 64;

constexpr char16_t replacementChar = 0xFFFD;

bool isHighSurrogate(int c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(int c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Also true for an empty run, so a \* followed by no text or by spaces alone keeps waiting for its
// word.
bool onlySpaces(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

} // namespace

// The builder gets the font and color tables that this parser fills while reading; m_fonts and
// m_colors are declared before m_builder, so they are constructed first.
RtfParser::RtfParser(std::string_view data, QTextDocument *document)
    : m_tokenizer(data)
    , m_builder(document, m_fonts, m_colors)
{ }

void RtfParser::run()
{
    bool open = true;
    while (open) {
        // Taken before the token is read, so readPicture can find where the \pict word began.
        m_tokenStart = m_tokenizer.position();
        const RtfToken token = m_tokenizer.next();
        switch (token.type) {
        case RtfToken::Type::End:
            open = false;
            break;
        case RtfToken::Type::GroupStart:
            flushBytes();
            m_fallbackToSkip = 0;
            if (m_ignorableNext) {
                // "{\*{...}...}": nothing names the destination, so it is not ours to read.
                m_ignorableNext = false;
                // This skips the inner group just opened, which was never pushed; skipGroup then
                // skips the \* group around it and pops its state.
                m_tokenizer.skipGroup();
                skipGroup();
                break;
            }
            openGroup();
            break;
        case RtfToken::Type::GroupEnd:
            flushBytes();
            m_fallbackToSkip = 0;
            m_ignorableNext = false;
            // closeGroup returns false at the root group's "}", which ends the loop even if more
            // data follows.
            open = closeGroup();
            break;
        case RtfToken::Type::ControlWord:
            if (token.paramOutOfRange) {
                // No reader can know what such a word meant: it counts as one fallback
                // character, and otherwise it is an unknown word, for itself alone.
                if (m_fallbackToSkip > 0) {
                    --m_fallbackToSkip;
                    break;
                }
                flushBytes();
                handleWord(RtfToken {});
                break;
            }
            if (token.name == "u" && !m_ignorableNext) {
                flushBytes();
                handleUnicode(token.hasParam ? token.param : replacementChar);
                break;
            }
            if (m_fallbackToSkip > 0) {
                --m_fallbackToSkip;
                break;
            }
            flushBytes();
            handleWord(token);
            break;
        case RtfToken::Type::ControlSymbol:
            if (m_fallbackToSkip > 0) {
                --m_fallbackToSkip;
                break;
            }
            flushBytes();
            handleSymbol(token.symbol);
            break;
        case RtfToken::Type::HexByte:
            // \* followed by a hex byte names no destination, so the group is skipped.
            if (m_ignorableNext) {
                skipGroup();
            } else if (m_fallbackToSkip > 0) {
                --m_fallbackToSkip;
            } else {
                // Hex bytes are kept undecoded beside plain text, so a multibyte character written
                // partly as \'hh decodes as one sequence.
                m_pendingBytes.push_back(static_cast<char>(token.param));
            }
            break;
        case RtfToken::Type::Text:
            handleText(token.bytes);
            break;
        case RtfToken::Type::Binary:
            // Picture and object data: never text, but one fallback character.
            if (m_fallbackToSkip > 0)
                --m_fallbackToSkip;
            break;
        }
    }
    // Text and a lone high surrogate still pending at the end are written before the last
    // paragraph takes the root group's alignment.
    flushBytes();
    emitPendingSurrogate();
    m_builder.finish(m_state.alignment);
}

void RtfParser::openGroup()
{
    // Past the limit nothing is pushed; the count lets closeGroup match those braces without
    // popping.
    if (m_stack.size() >= maxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_state);
}

bool RtfParser::closeGroup()
{
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return true;
    }
    // A font entry in braces of its own ends at its "}", and the table's own "}" ends an entry
    // written without braces. For both tables the builder is told that the table has changed.
    if (m_state.destination == RtfDestination::FontTable) {
        m_fonts.finishEntry();
        m_builder.invalidateFormats();
    } else if (m_state.destination == RtfDestination::ColorTable) {
        m_builder.invalidateFormats();
    }
    // The root group keeps its state to the end, where the last paragraph takes its alignment;
    // whatever follows the root group's end is not part of the document.
    if (m_stack.size() <= 1)
        return false;
    m_state = m_stack.back();
    m_stack.pop_back();
    return true;
}

// The tokenizer skips to the end of the group now open, and closeGroup then restores the state as
// that "}" would have.
void RtfParser::skipGroup()
{
    m_ignorableNext = false;
    m_tokenizer.skipGroup();
    closeGroup();
}

void RtfParser::readPicture()
{
    std::string_view data = m_tokenizer.data();
    std::size_t start = m_tokenStart;
    // Line breaks between the previous token and \pict are not taken into the group text.
    while (start < data.size() && (data[start] == '\r' || data[start] == '\n'))
        ++start;
    m_ignorableNext = false;
    m_tokenizer.skipGroup();
    // The group as it stands in the file, with its brace: words before \pict in the same
    // group (rare) were already read, so they are left out.
    std::string group = "{";
    // After skipGroup the position is past the group's end, so the copy runs from \pict up to and
    // including its closing brace.
    group.append(data.substr(start, m_tokenizer.position() - start));
    m_builder.appendPicture(RtfPicture::fromGroup(group));
    // Pops the state that the \pict group pushed.
    closeGroup();
}

void RtfParser::handleWord(const RtfToken &token)
{
    const RtfKeyword keyword = lookupKeyword(token.name);
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    if (handleDestination(keyword))
        return;
    if (ignorable) {
        skipGroup();
        return;
    }
    if (keyword == RtfKeyword::UnicodeSkipCount) {
        m_state.unicodeSkip = std::clamp(token.param, 0, maxUnicodeSkip);
        return;
    }
    switch (m_state.destination) {
    case RtfDestination::Body:
    case RtfDestination::UnicodeAlternatives:
        handleBodyWord(keyword, token);
        break;
    case RtfDestination::FontTable:
        handleFontTableWord(keyword, token);
        break;
    case RtfDestination::ColorTable:
        handleColorTableWord(keyword, token);
        break;
    }
}

bool RtfParser::handleDestination(RtfKeyword keyword)
{
    switch (keyword) {
    case RtfKeyword::FontTable:
    case RtfKeyword::ColorTable:
    case RtfKeyword::SkippedDestination:
    case RtfKeyword::UnicodeAlternatives:
    case RtfKeyword::UnicodeDestination:
    case RtfKeyword::TextDestination:
    case RtfKeyword::Picture:
        break;
    default:
        return false;
    }
    // A destination word outside any group of its own would take the whole document with it.
    if (m_stack.size() <= 1 && m_overflowDepth == 0)
        return true;

    switch (keyword) {
    case RtfKeyword::FontTable:
        m_state.destination = RtfDestination::FontTable;
        break;
    case RtfKeyword::ColorTable:
        // A second color table replaces the first instead of adding to it.
        m_colors.clear();
        m_state.destination = RtfDestination::ColorTable;
        break;
    case RtfKeyword::SkippedDestination:
        skipGroup();
        break;
    case RtfKeyword::Picture:
        if (inBody() && !m_state.chars.hidden)
            readPicture();
        else
            skipGroup();
        break;
    case RtfKeyword::UnicodeAlternatives:
        m_state.destination = RtfDestination::UnicodeAlternatives;
        break;
    default:
        m_state.destination = RtfDestination::Body;
        break;
    }
    return true;
}

void RtfParser::handleBodyWord(RtfKeyword keyword, const RtfToken &token)
{
    const int param = token.param;
    // A toggle turns on when it has no parameter or any parameter but 0: \b and \b1 set bold, \b0
    // clears it.
    const bool on = !token.hasParam || param != 0;
    RtfCharState &chars = m_state.chars;
    switch (keyword) {
    case RtfKeyword::Ansi:
        m_documentCodePage = CodePage::DefaultNumber;
        break;
    case RtfKeyword::Mac:
        m_documentCodePage = 10000;
        break;
    case RtfKeyword::Pc:
        m_documentCodePage = 437;
        break;
    case RtfKeyword::Pca:
        m_documentCodePage = 850;
        break;
    case RtfKeyword::AnsiCodePage:
        // An \ansicpg number that CodePage does not support falls back to the default page, not to
        // the previous one.
        m_documentCodePage = CodePage::isSupported(param) ? param : CodePage::DefaultNumber;
        break;
    case RtfKeyword::DefaultFont:
        if (token.hasParam)
            m_defaultFont = param;
        break;
    case RtfKeyword::Plain:
        // \plain resets every character property, font included; resolved() later fills in the
        // default font.
        chars = RtfCharState {};
        break;
    case RtfKeyword::Bold:
        chars.bold = on;
        break;
    case RtfKeyword::Italic:
        chars.italic = on;
        break;
    case RtfKeyword::Underline:
        chars.underline = on;
        break;
    case RtfKeyword::UnderlineNone:
        chars.underline = false;
        break;
    case RtfKeyword::Strike:
        chars.strike = on;
        break;
    case RtfKeyword::Hidden:
        chars.hidden = on;
        break;
    case RtfKeyword::Font:
        if (token.hasParam)
            chars.font = param;
        break;
    case RtfKeyword::FontSize:
        // A missing, zero or negative size gives 0, and \fs5000 is cut to 3276.
        chars.halfPoints = token.hasParam && param > 0 ? std::min(param, maxHalfPoints) : 0;
        break;
    case RtfKeyword::ForegroundColor:
        // Without a parameter, \cf becomes -1 and the highlight becomes 0.
        chars.color = token.hasParam ? param : -1;
        break;
    case RtfKeyword::BackgroundColor:
        chars.highlight = token.hasParam ? param : 0;
        break;
    case RtfKeyword::Superscript:
        chars.vertical = RtfCharState::Vertical::Super;
        break;
    case RtfKeyword::Subscript:
        chars.vertical = RtfCharState::Vertical::Sub;
        break;
    case RtfKeyword::NoSuperSub:
        chars.vertical = RtfCharState::Vertical::Normal;
        break;
    case RtfKeyword::ParagraphDefault:
    // \pard resets only the alignment here.
    case RtfKeyword::AlignLeft:
        m_state.alignment = RtfAlignment::Left;
        break;
    case RtfKeyword::AlignCenter:
        m_state.alignment = RtfAlignment::Center;
        break;
    case RtfKeyword::AlignRight:
        m_state.alignment = RtfAlignment::Right;
        break;
    case RtfKeyword::AlignJustify:
        m_state.alignment = RtfAlignment::Justify;
        break;
    case RtfKeyword::Paragraph:
    // A table cell ends its paragraph as \par does.
    case RtfKeyword::Cell:
        endParagraph();
        break;
    case RtfKeyword::PageBreak:
        if (inBody())
            m_builder.breakParagraph(m_state.alignment, resolved(chars));
        break;
    case RtfKeyword::LineBreak:
        // \line separates lines inside the paragraph and does not end it.
        emitChar(0x2028);
        break;
    case RtfKeyword::Tab:
        emitChar(u'\t');
        break;
    case RtfKeyword::EmDash:
        emitChar(0x2014);
        break;
    case RtfKeyword::EnDash:
        emitChar(0x2013);
        break;
    case RtfKeyword::EmSpace:
        emitChar(0x2003);
        break;
    case RtfKeyword::EnSpace:
        emitChar(0x2002);
        break;
    case RtfKeyword::QuarterEmSpace:
        emitChar(0x2005);
        break;
    case RtfKeyword::Bullet:
        emitChar(0x2022);
        break;
    case RtfKeyword::LeftQuote:
        emitChar(0x2018);
        break;
    case RtfKeyword::RightQuote:
        emitChar(0x2019);
        break;
    case RtfKeyword::LeftDoubleQuote:
        emitChar(0x201C);
        break;
    case RtfKeyword::RightDoubleQuote:
        emitChar(0x201D);
        break;
    case RtfKeyword::ZeroWidthJoiner:
        emitChar(0x200D);
        break;
    case RtfKeyword::ZeroWidthNonJoiner:
        emitChar(0x200C);
        break;
    case RtfKeyword::LeftToRightMark:
        emitChar(0x200E);
        break;
    case RtfKeyword::RightToLeftMark:
        emitChar(0x200F);
        break;
    default:
        break;
    }
}

void RtfParser::handleFontTableWord(RtfKeyword keyword, const RtfToken &token)
{
    switch (keyword) {
    case RtfKeyword::Font:
        // \f without a number starts no entry, so what follows still belongs to the current one.
        if (token.hasParam)
            m_fonts.beginEntry(token.param);
        break;
    case RtfKeyword::FontCharset:
        m_fonts.setCharset(token.param);
        break;
    case RtfKeyword::FontCodePage:
        // An unsupported \cpg leaves the entry's code page as it was.
        if (CodePage::isSupported(token.param))
            m_fonts.setCodePage(token.param);
        break;
    case RtfKeyword::Paragraph:
    case RtfKeyword::ParagraphDefault:
        // Paragraph words never belong in a font table: the table was left open by mistake
        // and the body has begun.
        m_fonts.finishEntry();
        m_builder.invalidateFormats();
        // With this group's destination now Body, the table group's "}" does not finish an entry a
        // second time, and the word is then run as a body word.
        m_state.destination = RtfDestination::Body;
        handleBodyWord(keyword, token);
        break;
    default:
        break;
    }
}

void RtfParser::handleColorTableWord(RtfKeyword keyword, const RtfToken &token)
{
    // The components apply to the entry being built; a ";" in handleText closes it.
    switch (keyword) {
    case RtfKeyword::Red:
        m_colors.setRed(token.param);
        break;
    case RtfKeyword::Green:
        m_colors.setGreen(token.param);
        break;
    case RtfKeyword::Blue:
        m_colors.setBlue(token.param);
        break;
    default:
        break;
    }
}

void RtfParser::handleSymbol(char symbol)
{
    // \* only marks the next token, and that token decides whether the group is read.
    if (symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    // A control symbol right after \* is not a destination word, so the group is skipped.
    if (m_ignorableNext) {
        skipGroup();
        return;
    }
    switch (symbol) {
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    // A backslash before a line break is read as \par.
    case '\n':
        endParagraph();
        break;
    // Other symbols are dropped.
    default:
        break;
    }
}

void RtfParser::handleUnicode(int value)
{
    // A new \u ends the fallback of the previous one even if it was shorter than \uc said.
    m_fallbackToSkip = 0;
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0xFFFF)
        value = replacementChar;

    if (isHighSurrogate(value)) {
        emitPendingSurrogate();
        m_highSurrogate = static_cast<char16_t>(value);
    } else if (isLowSurrogate(value)) {
        if (m_highSurrogate != 0) {
            const char16_t pair[2] = { m_highSurrogate, static_cast<char16_t>(value) };
            // Cleared before emitText, so that its emitPendingSurrogate does not turn the pair's
            // first half into U+FFFD.
            m_highSurrogate = 0;
            emitText(QStringView(pair, 2));
        } else {
            emitChar(replacementChar);
        }
    } else {
        emitChar(static_cast<char16_t>(value));
    }
    m_fallbackToSkip = m_state.unicodeSkip;
}

void RtfParser::handleText(std::string_view bytes)
{
    if (m_ignorableNext) {
        // Spaces between \* and its word are passed over; any other text means that no word names
        // the destination.
        if (!onlySpaces(bytes))
            skipGroup();
        return;
    }
    if (m_fallbackToSkip > 0) {
        // Fallback characters count as bytes here: with two left, "abc" keeps only "c". A run
        // shorter than the count leaves the rest for the next tokens.
        const auto skipped = std::min<std::size_t>(std::size_t(m_fallbackToSkip), bytes.size());
        bytes.remove_prefix(skipped);
        m_fallbackToSkip -= int(skipped);
    }
    if (bytes.empty())
        return;
    if (m_state.destination == RtfDestination::ColorTable) {
        // In a color table only ";" matters: each one closes an entry, and all other text is
        // dropped.
        for (const char c : bytes) {
            if (c == ';')
                m_colors.finishEntry();
        }
        return;
    }
    m_pendingBytes.append(bytes);
}

void RtfParser::flushBytes()
{
    if (m_pendingBytes.empty())
        return;
    // Hex bytes read inside a color table reach this point too and are discarded.
    if (m_state.destination != RtfDestination::ColorTable) {
        m_decoded.resize(0); // keeps its buffer: a document decodes tens of thousands of runs
        // The code page is chosen now, from the state in effect, which is why a flush comes before
        // every font change.
        codePage(textCodePage()).decode(m_pendingBytes, &m_decoded);
        emitText(m_decoded);
    }
    m_pendingBytes.clear();
}

void RtfParser::emitText(QStringView text)
{
    // Any text between a high surrogate and its low half breaks the pair, so the waiting half is
    // written as U+FFFD first.
    emitPendingSurrogate();
    switch (m_state.destination) {
    case RtfDestination::Body:
        if (!m_state.chars.hidden)
            m_builder.appendText(text, resolved(m_state.chars));
        break;
    case RtfDestination::FontTable:
        m_fonts.appendName(text);
        break;
    case RtfDestination::ColorTable:
    case RtfDestination::UnicodeAlternatives:
        break;
    }
}

void RtfParser::emitChar(char16_t c)
{
    emitText(QStringView(&c, 1));
}

void RtfParser::emitPendingSurrogate()
{
    if (m_highSurrogate == 0)
        return;
    // Cleared before emitChar, whose emitText would otherwise call back here.
    m_highSurrogate = 0;
    emitChar(replacementChar);
}

void RtfParser::endParagraph()
{
    if (inBody()) {
        // A pending half surrogate lands at the end of the paragraph being closed.
        emitPendingSurrogate();
        m_builder.endParagraph(m_state.alignment, resolved(m_state.chars));
    }
}

CodePage &RtfParser::codePage(int number)
{
    // Code pages are built on first use and kept for the whole run; because the map holds
    // unique_ptrs, each returned reference stays valid as more pages are added.
    auto &page = m_codePages[number];
    if (!page)
        page = std::make_unique<CodePage>(number);
    return *page;
}

int RtfParser::textCodePage() const
{
    int page = 0;
    if (m_state.destination == RtfDestination::FontTable) {
        page = m_fonts.pendingCodePage();
    } else {
        // A font of -1 means none has been set, so the \deff font decides. A font number missing
        // from the table, or one with code page 0, falls back to the document's page; \f1 declared
        // with \cpg1251 decodes its text in 1251.
        const int number = m_state.chars.font >= 0 ? m_state.chars.font : m_defaultFont;
        if (const RtfFontTable::Font *font = m_fonts.font(number))
            page = font->codePage;
    }
    return page > 0 ? page : m_documentCodePage;
}

RtfCharState RtfParser::resolved(const RtfCharState &chars) const
{
    RtfCharState result = chars;
    // The builder always gets the \deff font in place of -1, and that font is itself -1 when \deff
    // never appeared.
    if (result.font < 0)
        result.font = m_defaultFont;
    return result;
}

bool RtfParser::inBody() const
{
    return m_state.destination == RtfDestination::Body;
}

} // namespace rtf
