// The diary window's record commands: opening the diary at load, New, Save, the Save button,
// Delete and the change of an entry's date.
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/pass_over_errors.h"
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
    runtime::passOverErrors([this] { Data1->Recordset().AddNew(); });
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

void Main::mnuSaveEntry_Click()
{
    saveAndShowStored();
}

void Main::Command3_Click()
{
    try {
        saveAndShowStored();
    } catch (const runtime::RunTimeError &error) {
        if (entrydate->text().isEmpty()) {
            entrydate->setText(m_app.shortDateText());
            saveAndShowStored(); // a second failure is not caught here
            return;
        }
        // The entry was not stored: say so, and leave the record as the user left it.
        m_app.platform().messages.msgBox(error.text(), runtime::MsgBoxStyle::Exclamation);
    }
}

void Main::deleteEntry()
{
    try {
        controls::BoundRecordset &records = Data1->Recordset();
        records.Delete();
        records.MoveNext();
    } catch (const runtime::RunTimeError &error) {
        m_app.platform().messages.msgBox(error.text(), runtime::MsgBoxStyle::Exclamation);
    }
}

void Main::entrydate_DblClick()
{
    const QString date =
        m_app.platform().messages.inputBox(QStringLiteral("Please enter the date for this entry"),
                                           QStringLiteral("Change Date"), m_app.fixedDateText());
    entrydate->setText(date);
}

} // namespace windows
