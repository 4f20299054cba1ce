/*
 * Opens Qt's save and print dialogs modally over the active window, and answers a cancel with an
 * empty optional.
 */
#include "qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace runtime {

std::optional<QString> QtFileDialogs::saveFileName(const QString &title, const QString &filters,
                                                   const QString &proposedName)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filters);
    // No overwrite question is asked, and with an empty default suffix no extension is added to
    // the name typed in.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    dialog.selectFile(proposedName);
    // A dialog accepted with no file selected counts as a cancel too.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<int> QtFileDialogs::choosePrinter(QPrinter *printer)
{
    QPrintDialog dialog(printer, QApplication::activeWindow());
    // The document is printed whole: a page range chosen here would be silently ignored.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answer is the number of copies set in the dialog, which QPrintDialog has stored on the
    // printer.
    return printer->copyCount();
}

} // namespace runtime
