// The diary window's page commands: Open Entry, Close, the welcome link and the main-menu
// page's labels.
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/pass_over_errors.h"
#include "runtime/report_errors.h"
#include "runtime/uncaught_error_path.h"

namespace windows {

// Connects the page menu items and clickable labels. Each Label40 handler captures its own index,
// which Label40_Click switches on.
void Main::connectPageHandlers()
{
    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(mnuOpenEntry, &QAction::triggered, this, [this] { mnuOpenEntry_Click(); });
    errors.connect(mnuReturntoMain, &QAction::triggered, this, [this] { mnuReturntoMain_Click(); });
    errors.connect(Label5, &runtime::Label::clicked, this, [this] { Label5_Click(); });
    // The index is a qint16 to match Label40_Click's parameter. The loop covers every label in the
    // array, five as built by buildMenuPage.
    for (qint16 index = 0; index < qint16(Label40.size()); ++index)
        errors.connect(Label40[index], &runtime::Label::clicked, this,
                       [this, index] { Label40_Click(index); });
}

// Goes straight to the entry view from any page. Both hides run whichever page is shown.
void Main::mnuOpenEntry_Click()
{
    m_app.HideWelcome();
    m_app.HideMenuView();
    m_app.ShowEntryView();
}

void Main::mnuReturntoMain_Click()
{
    // Each case hides only the page that gView says is shown, then shows the menu page. With the
    // menu already shown, nothing changes.
    switch (m_app.gView) {
    case app::ViewNone:
        m_app.ShowMenuView();
        break;
    case app::ViewMenu:
        break;
    case app::ViewEntry:
        m_app.HideEntryView();
        m_app.ShowMenuView();
        break;
    case app::ViewWelcome:
        m_app.HideWelcome();
        m_app.ShowMenuView();
        break;
    }
}

void Main::Label5_Click()
{
    // The diary window is hidden while the welcome page gives way to the menu page, then shown
    // again.
    registry().hide(runtime::WindowId::Main);
    m_app.HideWelcome();
    m_app.ShowMenuView();
    registry().show(runtime::WindowId::Main);
}

void Main::Label40_Click(qint16 index)
{
    // Index 0 is the "Main Menu" heading and does nothing. 1 begins a new entry, 2 opens the first
    // entry, 3 shows Options and 4 ends the program.
    switch (index) {
    case 0:
        break;
    case 1: {
        m_app.HideMenuView();
        const auto beginEntry = [this] {
            Data1->Recordset().AddNew();
            entrydate->setText(m_app.shortDateText());
            m_app.ShowEntryView();
            Entry->SetFocus();
        };
        try {
            // Update first stores any pending addition or edit, so the record being left is not
            // lost. With nothing pending it throws NothingPending, the usual case, which is
            // handled below.
            Data1->Recordset().Update();
            beginEntry();
        } catch (const runtime::RunTimeError &error) {
            if (error.number() == runtime::ErrorNumber::NothingPending) {
                // Nothing was pending. A failure from here on is not passed over a second
                // time; it is shown, and the steps not yet done are skipped.
                runtime::reportingErrors(m_app.platform().messages, beginEntry);
                return;
            }
            // Any other failure is shown with its code, and no new entry is begun; the menu page
            // stays hidden.
            m_app.platform().messages.msgBox(QStringLiteral("Error: %1").arg(error.code()),
                                             runtime::MsgBoxStyle::Exclamation);
        }
        break;
    }
    case 2:
        m_app.HideMenuView();
        // Each step is passed over on its own, so a failing MoveFirst does not stop the entry view
        // from being shown.
        runtime::passOverErrors([this] { Data1->Recordset().MoveFirst(); });
        runtime::passOverErrors([this] { m_app.ShowEntryView(); });
        break;
    case 3:
        registry().show(runtime::WindowId::Options);
        break;
    case 4:
        m_app.platform().program.endNow(0);
        break;
    default:
        break;
    }
}

} // namespace windows
