// The diary window's record commands: opening the diary at load, New, Save, the Save button,
// Delete and the change of an entry's date.
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/pass_over_errors.h"
#include "runtime/report_errors.h"
#include "runtime/uncaught_error_path.h"

namespace windows {

void Main::connectRecordHandlers()
{
    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(Command1, &QPushButton::clicked, this, [this] { newEntry(); });
    errors.connect(mnuNewEntry, &QAction::triggered, this, [this] { newEntry(); });
    errors.connect(mnuSaveEntry, &QAction::triggered, this, [this] { mnuSaveEntry_Click(); });
    errors.connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    errors.connect(mnuDeleteEntry, &QAction::triggered, this, [this] { deleteEntry(); });
    errors.connect(Command2, &QPushButton::clicked, this, [this] { deleteEntry(); });
    errors.connect(entrydate, &runtime::Label::doubleClicked, this,
                   [this] { entrydate_DblClick(); });
}

void Main::openDiary()
{
    try {
        Data1->setDatabaseName(m_app.gDataPath);
        Data1->Refresh();
        return;
    } catch (const runtime::RunTimeError &) { }
    // The diary at the stored path did not open: try the program's own, for this run only.
    m_app.gDataPath = m_app.settings().defaultDataPath();
    Data1->setDatabaseName(m_app.gDataPath);
    Data1->Refresh();
}

void Main::newEntry()
{
    // A new record is begun only once the record being left is stored: when that fails, the
    // user is told why and nothing changes, least of all the date of the entry still shown.
    // With no diary open nothing can be begun, and that is passed over.
    if (Data1->isOpen() && !runtime::reportingErrors(m_app.platform().messages, [this] {
            Data1->Recordset().AddNew();
        }))
        return;
    runtime::passOverErrors([this] { entrydate->setText(m_app.shortDateText()); });
    runtime::passOverErrors([this] { Entry->SetFocus(); });
}

void Main::saveAndShowStored()
{
    Data1->SaveCurrentRecord();
    controls::BoundRecordset &records = Data1->Recordset();
    records.setBookmark(records.LastModified());
    DBList1->ReloadList();
}

// A save that fails leaves what was typed in the editor, unstored, and says why.
void Main::mnuSaveEntry_Click()
{
    runtime::reportingErrors(m_app.platform().messages, [this] { saveAndShowStored(); });
}

void Main::Command3_Click()
{
    try {
        saveAndShowStored();
    } catch (const runtime::RunTimeError &error) {
        if (entrydate->text().isEmpty()) {
            entrydate->setText(m_app.shortDateText());
            mnuSaveEntry_Click(); // once more, today's date; a failure is shown as the menu's
            return;
        }
        // The entry was not stored: say so, and leave the record as the user left it.
        runtime::showErrorText(m_app.platform().messages, error);
    }
}

void Main::deleteEntry()
{
    runtime::reportingErrors(m_app.platform().messages, [this] {
        controls::BoundRecordset &records = Data1->Recordset();
        records.Delete();
        records.MoveNext();
    });
}

void Main::entrydate_DblClick()
{
    const QString date =
        m_app.platform().messages.inputBox(QStringLiteral("Please enter the date for this entry"),
                                           QStringLiteral("Change Date"), m_app.fixedDateText());
    entrydate->setText(date);
}

} // namespace windows
