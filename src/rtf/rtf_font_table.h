#pragma once

#include <QHash>
#include <QString>

namespace rtf {

// The fonts declared in \fonttbl, filled entry by entry as the reader meets them. Entries
// come with or without braces of their own; a name ends at ";" or at the entry's end.
class RtfFontTable
{
public:
    struct Font
    {
        QString name;
        int codePage = 0; // 0: the document's code page
    };

    void beginEntry(int number);
    void setCharset(int charset);
    void setCodePage(int codePage);
    void appendName(QStringView text);
    void finishEntry();

    const Font *font(int number) const;
    // The code page of the entry being read, so that its name decodes with its own charset.
    int pendingCodePage() const { return m_pending.codePage; }

private:
    QHash<int, Font> m_fonts;
    Font m_pending;
    int m_pendingNumber = -1;
};

} // namespace rtf
