/*
 * Shows message and input boxes modally over the active window, with the application title when
 * the caller gives an empty one.
 */
#include "qt_message_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace runtime {

namespace {

QMessageBox::Icon iconForStyle(int style)
{
    // Only the icon bits are kept, so a button set added to the style does not change the icon: 48
    // plus 1 is 49, and 49 masked gives 48, a warning.
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? ApplicationTitle : title;
}

} // namespace

void QtMessageBoxes::msgBox(const QString &prompt, int style, const QString &title)
{
    // Every box offers only OK, whatever button set the style adds.
    QMessageBox box(iconForStyle(style), titleOrApplication(title), prompt, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString QtMessageBoxes::inputBox(const QString &prompt, const QString &title,
                                 const QString &defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), titleOrApplication(title), prompt,
                              QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

} // namespace runtime
