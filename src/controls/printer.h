#pragma once

#include <QFont>
#include <QPainter>
#include <QPrinter>

namespace controls {

// The program's printer: a QPrinter (a CUPS queue, or a PDF file) with one document that the
// first output opens and EndDoc ends. Text is printed line by line down the page from its top
// edge; CurrentY() is where the next line goes.
class Printer
{
public:
    Printer();
    ~Printer(); // a document still open is abandoned, never half sent
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // The device the printer dialog configures and the rich text box lays its text out for.
    QPrinter *device() { return &m_printer; }

    QFont Font() const { return m_font; }
    void setFont(const QFont &font);

    // The document is printed that many times; set it before the first output.
    qint16 Copies() const;
    void setCopies(qint16 copies);

    // Prints text at the current position followed by a line end; each CR LF (or lone CR or
    // LF) inside it ends a line too. A line that does not fit on the page starts a new one.
    void print(const QString &text);

    // The painter of the open document, which this opens when nothing was printed yet.
    QPainter *hDC();

    // Distance in device pixels from the top of the printable area to the next line.
    qreal CurrentY() const { return m_currentY; }

    bool documentOpen() const { return m_painter.isActive(); }

    // Ends the document and sends its pages; nothing happens when none is open.
    void EndDoc();

    // Abandons the open document, as far as the device allows: a PDF file is removed.
    void KillDoc() noexcept;

private:
    QPainter &openDocument();
    // Why no document could be opened, in the user's words.
    QString jobRefusedText() const;

    QPrinter m_printer { QPrinter::HighResolution };
    QPainter m_painter;
    QFont m_font;
    qreal m_currentY = 0;
};

} // namespace controls
