/*
 * Collects \fonttbl entries. beginEntry opens a numbered entry, and charset, code page and name
 * text fill it. A ';' in the name, or the next beginEntry, stores the entry under its number,
 * replacing any earlier entry with that number.
 */
#include "rtf_font_table.h"

#include "code_page.h"

namespace rtf {

namespace {

// Tabs and line breaks name no font; a name that kept them could not be written back.
bool breaksName(QChar c)
{
    return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

void RtfFontTable::beginEntry(int number)
{
    finishEntry();
    m_pendingNumber = number;
}

void RtfFontTable::setCharset(int charset)
{
    // A charset without its own page sets 0, meaning the document's page.
    m_pending.codePage = CodePage::forCharset(charset);
}

void RtfFontTable::setCodePage(int codePage)
{
    // A zero or negative \cpg is ignored, so the charset's page stays.
    if (codePage > 0)
        m_pending.codePage = codePage;
}

void RtfFontTable::appendName(QStringView text)
{
    for (const QChar c : text) {
        // Name text that arrives before any beginEntry, or after a ';', is dropped because
        // m_pendingNumber is -1.
        if (c == QLatin1Char(';'))
            finishEntry();
        else if (m_pendingNumber >= 0 && !breaksName(c))
            m_pending.name.append(c);
    }
}

void RtfFontTable::finishEntry()
{
    if (m_pendingNumber >= 0) {
        m_pending.name = m_pending.name.trimmed();
        m_fonts.insert(m_pendingNumber, m_pending);
    }
    m_pending = Font {};
    m_pendingNumber = -1;
}

const RtfFontTable::Font *RtfFontTable::font(int number) const
{
    const auto it = m_fonts.constFind(number);
    return it == m_fonts.constEnd() ? nullptr : &it.value();
}

} // namespace rtf
