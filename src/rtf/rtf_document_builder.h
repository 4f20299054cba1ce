#pragma once

#include "rtf_char_state.h"
#include "rtf_group_state.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstddef>
#include <unordered_map>

class QTextDocument;

namespace rtf {

class RtfColorTable;
class RtfPicture;
class RtfFontTable;

// Puts the reader's text into a QTextDocument. Text arrives in small pieces; pieces with the
// same formatting are joined before they reach the cursor, which keeps large documents fast.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(QTextDocument *document, const RtfFontTable &fonts,
                       const RtfColorTable &colors);

    void appendText(QStringView text, const RtfCharState &state);
    void appendChar(QChar c, const RtfCharState &state);
    // Shows the picture where Qt can draw it; any picture keeps its RTF for the writer.
    void appendPicture(const RtfPicture &picture);
    // Ends the current paragraph; the alignment in effect at its end applies to all of it.
    void endParagraph(RtfAlignment alignment, const RtfCharState &state);
    // A page or section break separates paragraphs but makes no empty one.
    void breakParagraph(RtfAlignment alignment, const RtfCharState &state);
    void finish(RtfAlignment alignment);

    // The font or colour table changed: formats made from the old one are stale.
    void invalidateFormats();

private:
    struct CharStateHash
    {
        std::size_t operator()(const RtfCharState &state) const;
    };

    void flush();
    const QTextCharFormat &format(const RtfCharState &state);
    QTextCharFormat makeFormat(const RtfCharState &state) const;
    void applyAlignment(RtfAlignment alignment);

    QTextCursor m_cursor;
    const RtfFontTable &m_fonts;
    const RtfColorTable &m_colors;
    QString m_pending;
    RtfCharState m_pendingState;
    // A document switches between a handful of formattings thousands of times; building a
    // QTextCharFormat property by property each time cost more than inserting the text.
    std::unordered_map<RtfCharState, QTextCharFormat, CharStateHash> m_formats;
    RtfCharState m_lastState;
    const QTextCharFormat *m_lastFormat = nullptr;
    bool m_paragraphEmpty = true;
};

} // namespace rtf
