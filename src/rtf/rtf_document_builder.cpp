/*
 * Builds a QTextDocument through one cursor while the RTF reader calls in. Text is buffered in
 * m_pending with its RtfCharState and inserted only when the state changes, or when a paragraph
 * end, picture or finish arrives. Every other insert flushes first, which keeps the text in order.
 * Character formats are cached per state in a hash map, with a one-entry shortcut for the last
 * state used. invalidateFormats must follow any change to the font or colour table, because cached
 * formats were built from them. Alignment is set on the current block just before that block ends
 * or the document finishes.
 */
#include "rtf_document_builder.h"

#include "rtf_color_table.h"
#include "rtf_font_table.h"
#include "rtf_picture.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace rtf {

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument *document, const RtfFontTable &fonts,
                                       const RtfColorTable &colors)
    : m_cursor(document)
    , m_fonts(fonts)
    , m_colors(colors)
{ }

void RtfDocumentBuilder::appendText(QStringView text, const RtfCharState &state)
{
    if (text.isEmpty())
        return;
    // Example: "ab" bold then "c" bold join into "abc"; a following plain "d" first inserts "abc"
    // with the bold format.
    if (!(state == m_pendingState))
        flush();
    m_pendingState = state;
    m_pending.append(text);
    m_paragraphEmpty = false;
}

void RtfDocumentBuilder::appendChar(QChar c, const RtfCharState &state)
{
    // The view points at the local c only during the call; appendText copies it into m_pending.
    appendText(QStringView(&c, 1), state);
}

void RtfDocumentBuilder::appendPicture(const RtfPicture &picture)
{
    // Buffered text goes in before the image so that the order matches the stream.
    flush();
    QTextDocument *document = m_cursor.document();
    const QString name = picture.resourceName();
    const QUrl url(name);
    // The picture's RTF group is stored under its own URL beside the image, whether or not the
    // image can be drawn.
    document->addResource(RtfPicture::GroupResource, RtfPicture::groupUrl(name), picture.group());

    QTextImageFormat format;
    format.setName(name);
    QImage image = picture.image();
    if (image.isNull()) {
        // Nothing Qt can draw: an invisible stand-in holds the picture's place.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    } else if (const QSizeF size = picture.displaySize(); !size.isEmpty()) {
        format.setWidth(size.width());
        format.setHeight(size.height());
    }
    document->addResource(QTextDocument::ImageResource, url, image);
    m_cursor.insertImage(format);
    m_paragraphEmpty = false;
}

void RtfDocumentBuilder::endParagraph(RtfAlignment alignment, const RtfCharState &state)
{
    flush();
    // Alignment goes on the block being ended; insertBlock then opens a default block whose
    // character format is the state's, so an empty paragraph still carries its font.
    applyAlignment(alignment);
    m_cursor.insertBlock(QTextBlockFormat(), format(state));
    m_paragraphEmpty = true;
}

void RtfDocumentBuilder::breakParagraph(RtfAlignment alignment, const RtfCharState &state)
{
    // m_paragraphEmpty is true at the start and after each endParagraph, so a break at either
    // point adds no block.
    if (!m_paragraphEmpty)
        endParagraph(alignment, state);
}

void RtfDocumentBuilder::finish(RtfAlignment alignment)
{
    // The last paragraph gets no insertBlock, so this is where its alignment is applied; call it
    // after the final append.
    flush();
    applyAlignment(alignment);
}

void RtfDocumentBuilder::flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, format(m_pendingState));
    // resize(0) keeps the buffer for the next run, where clear() would free it.
    m_pending.resize(0);
}

void RtfDocumentBuilder::invalidateFormats()
{
    m_formats.clear();
    m_lastFormat = nullptr;
}

std::size_t RtfDocumentBuilder::CharStateHash::operator()(const RtfCharState &state) const
{
    std::size_t h = std::hash<int>()(state.font);
    // Each field is mixed into h with shifts; the flags and the vertical value (0–2, two bits) are
    // packed into one word first.
    const auto mix = [&h](std::size_t value) { h ^= value + 0x9e3779b9 + (h << 6) + (h >> 2); };
    mix(std::size_t(state.halfPoints));
    mix(std::size_t(state.color));
    mix(std::size_t(state.highlight));
    mix(std::size_t(state.vertical) | std::size_t(state.bold) << 2 | std::size_t(state.italic) << 3
        | std::size_t(state.underline) << 4 | std::size_t(state.strike) << 5
        | std::size_t(state.hidden) << 6);
    return h;
}

const QTextCharFormat &RtfDocumentBuilder::format(const RtfCharState &state)
{
    // The pointer stays valid across later inserts because unordered_map nodes do not move when it
    // rehashes; only invalidateFormats clears it.
    if (m_lastFormat && state == m_lastState)
        return *m_lastFormat;
    auto found = m_formats.find(state);
    if (found == m_formats.end())
        found = m_formats.emplace(state, makeFormat(state)).first;
    m_lastState = state;
    m_lastFormat = &found->second;
    return *m_lastFormat;
}

QTextCharFormat RtfDocumentBuilder::makeFormat(const RtfCharState &state) const
{
    QTextCharFormat f;
    // A missing or unnamed font leaves the family unset, so the document's default font applies.
    if (const RtfFontTable::Font *font = m_fonts.font(state.font); font && !font->name.isEmpty())
        f.setFontFamilies({ font->name });
    if (state.halfPoints > 0)
        f.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        f.setFontWeight(QFont::Bold);
    if (state.italic)
        f.setFontItalic(true);
    if (state.underline)
        f.setFontUnderline(true);
    if (state.strike)
        f.setFontStrikeOut(true);
    if (const QColor c = m_colors.color(state.color); c.isValid())
        f.setForeground(c);
    // Highlight 0 is skipped even when table entry 0 holds a colour.
    if (const QColor c = m_colors.color(state.highlight); state.highlight > 0 && c.isValid())
        f.setBackground(c);
    if (state.vertical == RtfCharState::Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical == RtfCharState::Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

void RtfDocumentBuilder::applyAlignment(RtfAlignment alignment)
{
    QTextBlockFormat block;
    switch (alignment) {
    case RtfAlignment::Left:
        break;
    case RtfAlignment::Center:
        block.setAlignment(Qt::AlignHCenter);
        break;
    case RtfAlignment::Right:
        block.setAlignment(Qt::AlignRight);
        break;
    case RtfAlignment::Justify:
        block.setAlignment(Qt::AlignJustify);
        break;
    }
    // Most paragraphs keep the format their block was made with; setting it again would only
    // make the document do the work of a change.
    if (m_cursor.blockFormat() != block)
        m_cursor.setBlockFormat(block);
}

} // namespace rtf
