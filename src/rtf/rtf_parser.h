#pragma once

#include "code_page.h"
#include "rtf_color_table.h"
#include "rtf_document_builder.h"
#include "rtf_font_table.h"
#include "rtf_group_state.h"
#include "rtf_keyword.h"
#include "rtf_tokenizer.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

namespace rtf {

// One pass over one RTF document: keeps the group stack and the state RTF attaches to
// groups, decodes text in the right code page and hands it to the document builder.
class RtfParser
{
public:
    RtfParser(std::string_view data, QTextDocument *document);

    void run();

private:
    void openGroup();
    // Returns false once the root group has closed.
    bool closeGroup();
    void skipGroup();
    // Reads the rest of a {\pict ...} group, which began with the token at m_tokenStart.
    void readPicture();

    void handleWord(const RtfToken &token);
    void handleBodyWord(RtfKeyword keyword, const RtfToken &token);
    void handleFontTableWord(RtfKeyword keyword, const RtfToken &token);
    void handleColorTableWord(RtfKeyword keyword, const RtfToken &token);
    // Returns true when the word began a destination (and may have consumed the group).
    bool handleDestination(RtfKeyword keyword);
    void handleSymbol(char symbol);
    void handleUnicode(int value);
    void handleText(std::string_view bytes);

    void flushBytes();
    void emitText(QStringView text);
    void emitChar(char16_t c);
    void emitPendingSurrogate();
    void endParagraph();

    CodePage &codePage(int number);
    int textCodePage() const;
    RtfCharState resolved(const RtfCharState &chars) const;
    bool inBody() const;

    RtfTokenizer m_tokenizer;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    RtfDocumentBuilder m_builder;

    RtfGroupState m_state;
    std::vector<RtfGroupState> m_stack;
    int m_overflowDepth = 0;

    std::map<int, std::unique_ptr<CodePage>> m_codePages;
    int m_documentCodePage = CodePage::DefaultNumber;
    int m_defaultFont = -1;

    std::string m_pendingBytes;
    QString m_decoded;
    int m_fallbackToSkip = 0;
    char16_t m_highSurrogate = 0;
    bool m_ignorableNext = false;
    std::size_t m_tokenStart = 0;
};

} // namespace rtf
