#include "rich_text_box.h"

#include "controls/file_replacer.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "runtime/run_time_error.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace controls {

namespace {

// The field holds the RTF as text. RTF itself is 7-bit; a character beyond Latin-1 can only be
// text that some tool stored unescaped, so it is escaped as \uN to keep it.
QByteArray rtfBytes(const QString &rtf)
{
    if (std::all_of(rtf.cbegin(), rtf.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return rtf.toLatin1();
    QByteArray bytes;
    bytes.reserve(rtf.size());
    for (const QChar c : rtf) {
        if (c.unicode() <= 0xFF) {
            bytes.append(static_cast<char>(c.unicode()));
        } else {
            bytes.append("\\u");
            bytes.append(QByteArray::number(static_cast<int16_t>(c.unicode())));
            bytes.append('?');
        }
    }
    return bytes;
}

// The bottoms of all laid-out lines, in document coordinates, so that pages break between
// lines and never through one.
QList<qreal> lineBottoms(QTextDocument *document)
{
    QList<qreal> bottoms;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            bottoms.append(blockTop + line.y() + line.height());
        }
    }
    return bottoms;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    QFont times(QStringLiteral("Times New Roman"));
    times.setPointSizeF(9.75);
    setFont(times);
    setAcceptRichText(true);
    // Every change of text or formatting passes through here, whether it is undoable or not.
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::noteEdit);
}

void RichTextBox::noteEdit()
{
    m_edited = true;
    m_writtenRtf.clear();
}

bool RichTextBox::isEdited() const
{
    return m_edited || document()->isModified();
}

QString RichTextBox::textRtf() const
{
    if (!isEdited())
        return m_loadedRtf;
    if (m_writtenRtf.isNull())
        m_writtenRtf = QString::fromLatin1(rtf::RtfWriter::write(*document()));
    return m_writtenRtf;
}

void RichTextBox::setTextRtf(const QString &rtf)
{
    const bool showsAlready =
        isEdited() ? !m_writtenRtf.isNull() && rtf == m_writtenRtf : rtf == m_loadedRtf;
    if (!showsAlready)
        showDocument(rtf);
    m_loadedRtf = rtf;
    m_edited = false;
    m_writtenRtf.clear();
    document()->setModified(false);
}

void RichTextBox::showDocument(const QString &rtf)
{
    // Read into a document of its own, away from the box: filled in place, the box would lay
    // out the whole text at once (seconds for a long entry) and hand every piece of it to the
    // accessibility bridge. A fresh document is laid out as far as the box shows it, and the
    // rest a step at a time while the window stays responsive.
    auto *fresh = new QTextDocument(this);
    fresh->setDefaultFont(document()->defaultFont());
    rtf::RtfReader::read(rtfBytes(rtf), fresh);
    connect(fresh, &QTextDocument::contentsChange, this, &RichTextBox::noteEdit);
    // The box's first document belongs to it and goes with setDocument; later ones are ours.
    const QPointer<QTextDocument> shown = document();
    setDocument(fresh);
    if (shown && shown->parent() == this)
        delete shown;
}

FieldBinding RichTextBox::binding()
{
    return FieldBinding {
        [this] { return textRtf(); },
        [this](const QString &rtf) { setTextRtf(rtf); },
        [this] { return isEdited(); },
    };
}

void RichTextBox::SetFocus()
{
    if (!isVisible() || !isEnabled())
        throw runtime::RunTimeError(runtime::ErrorNumber::InvalidArgument);
    setFocus(Qt::OtherFocusReason);
}

void RichTextBox::SaveFile(const QString &path, int format)
{
    const QByteArray data = format == 1 ? document()->toPlainText().toUtf8() : rtfBytes(textRtf());
    replaceFile(path, data);
}

void RichTextBox::SelPrint(QPrinter *printer, QPainter *painter, qreal top)
{
    std::unique_ptr<QTextDocument> print;
    if (textCursor().hasSelection()) {
        print = std::make_unique<QTextDocument>();
        QTextCursor(print.get()).insertFragment(textCursor().selection());
    } else {
        print.reset(document()->clone());
    }
    print->setDefaultFont(font());
    // Laid out for the printer's resolution; on the screen's it would print tiny.
    print->documentLayout()->setPaintDevice(printer);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    print->setPageSize(QSizeF(page.width(), QWIDGETSIZE_MAX));
    print->setDocumentMargin(0);

    const QList<qreal> bottoms = lineBottoms(print.get());
    qreal printed = 0; // document y up to which the text is on paper
    qsizetype nextLine = 0;
    qreal pageTop = std::clamp<qreal>(top, 0, page.height());
    while (nextLine < bottoms.size()) {
        const qreal room = page.height() - pageTop;
        qreal sliceEnd = printed;
        while (nextLine < bottoms.size() && bottoms.at(nextLine) - printed <= room)
            sliceEnd = bottoms.at(nextLine++);
        if (sliceEnd == printed) {
            if (pageTop > 0) { // the next line fits only on a page of its own
                printer->newPage();
                pageTop = 0;
                continue;
            }
            sliceEnd = bottoms.at(nextLine++); // taller than a page: print what fits
        }
        painter->save();
        painter->translate(0, pageTop - printed);
        print->drawContents(painter, QRectF(0, printed, page.width(), sliceEnd - printed));
        painter->restore();
        printed = sliceEnd;
        if (nextLine < bottoms.size()) {
            printer->newPage();
            pageTop = 0;
        }
    }
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_B:
            toggleBold();
            return;
        case Qt::Key_I:
            toggleItalic();
            return;
        case Qt::Key_U:
            toggleUnderline();
            return;
        default:
            break;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::toggleBold()
{
    QTextCharFormat format;
    format.setFontWeight(currentCharFormat().fontWeight() >= QFont::DemiBold ? QFont::Normal
                                                                             : QFont::Bold);
    mergeCurrentCharFormat(format);
}

void RichTextBox::toggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!currentCharFormat().fontItalic());
    mergeCurrentCharFormat(format);
}

void RichTextBox::toggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!currentCharFormat().fontUnderline());
    mergeCurrentCharFormat(format);
}

} // namespace controls
