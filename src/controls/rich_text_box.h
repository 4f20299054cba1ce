#pragma once

#include <QTextEdit>

class QPainter;
class QPrinter;

namespace controls {

// The entry editor's writing area: one RTF document, shown and edited with its formatting.
// Its RTF text is what the data control binds to the field "Entry".
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The document as RTF, and the document read from RTF (an empty text gives an empty
    // document). Loading a document is not an edit: it leaves the box unmodified.
    QString textRtf() const;
    void setTextRtf(const QString &rtf);

    // Raises "Invalid procedure call or argument" when the box is hidden or disabled and so
    // cannot take the focus.
    void SetFocus();

    // Format 1 writes the text without formatting (UTF-8, LF line ends); any other format
    // writes the RTF document. A failure is raised as a run-time error.
    void SaveFile(const QString &path, int format);

    QFont Font() const { return font(); }

    // Prints the selection, or the whole document when nothing is selected, onto the printer's
    // open document through painter (active on printer), starting top device pixels below the
    // top of the current page and going on over new pages as needed.
    void SelPrint(QPrinter *printer, QPainter *painter, qreal top = 0);

    double RightMargin() const { return m_rightMargin; }
    void setRightMargin(double twips) { m_rightMargin = twips; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

    double m_rightMargin = 0;
};

} // namespace controls
