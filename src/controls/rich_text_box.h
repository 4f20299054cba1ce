#pragma once

#include "data_control.h"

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
    //
    // Until the document is edited, textRtf gives back exactly the text that was loaded: what
    // the reader does not keep, or the writer would put otherwise, stays in the entry. Loading
    // the text the box would give back anyway keeps the document, its cursor and its undo
    // steps as they are, so that showing a record just stored does not read it again.
    QString textRtf() const;
    void setTextRtf(const QString &rtf);

    // Whether the document changed (typing, formatting, paste, ...) since it was loaded.
    bool isEdited() const;

    // The box bound to a field of a data control: it shows the field's RTF and gives it back.
    FieldBinding binding();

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
    void noteEdit();
    void showDocument(const QString &rtf);

    void toggleItalic();
    void toggleUnderline();

    double m_rightMargin = 0;
    QString m_loadedRtf;
    bool m_edited = false;
    // The writer's last output for the document as it still is, or null when it changed since.
    mutable QString m_writtenRtf;
};

} // namespace controls
