// The diary window's export commands: the current entry's text saved to a file of the user's
// choice, and the entry printed under a header line that names its date.
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/report_errors.h"
#include "runtime/uncaught_error_path.h"

namespace windows {

void Main::connectPrintHandlers()
{
    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
    errors.connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
}

void Main::mnuSaveAs_Click()
{
    CommonDialog1->setFileName(QStringLiteral("Diary Entry.txt"));
    try {
        CommonDialog1->ShowSave();
        const QString path = CommonDialog1->FileName();
        Entry->SaveFile(path, 1);
    } catch (const runtime::RunTimeError &error) {
        // Cancel needs no word; any other failure means no file was written, and the user
        // must not take the export for done.
        if (error.number() != runtime::ErrorNumber::CancelSelected)
            runtime::showErrorText(m_app.platform().messages, error);
    }
}

void Main::mnuPrint_Click()
{
    const QString header =
        QStringLiteral("Nevrin 96 - Entry for ") + entrydate->text() + QStringLiteral("\r\n");
    try {
        CommonDialog1->ShowPrinter(m_printer.device());
        m_printer.setFont(Entry->Font());
        m_printer.setCopies(CommonDialog1->Copies());
        m_printer.print(header);
        Entry->SelPrint(m_printer.device(), m_printer.hDC(), m_printer.CurrentY());
        m_printer.EndDoc();
    } catch (const runtime::RunTimeError &error) {
        // A document left open would go out with whatever the next print adds to it.
        m_printer.KillDoc();
        // Cancel needs no word; a print that failed must not pass for one that went out.
        if (error.number() != runtime::ErrorNumber::CancelSelected)
            runtime::showErrorText(m_app.platform().messages, error);
    }
    Entry->setRightMargin(PrintRightMargin);
}

} // namespace windows
