// The goto panel: it slides in from beyond the right edge, one step a tick, and choosing a
// date in its list makes that entry current.
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/report_errors.h"
#include "runtime/twips.h"
#include "runtime/uncaught_error_path.h"

namespace windows {

void Main::connectGotoHandlers()
{
    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(mnuGoto, &QAction::triggered, this, [this] { mnuGoto_Click(); });
    errors.connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    errors.connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    errors.connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    errors.connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    errors.connect(DBList1, &controls::DataBoundList::RowChosen, this,
                   [this] { DBList1_RowChosen(); });
}

void Main::setGotoBoxLeft(float left)
{
    m_gotoBoxLeft = left;
    GotoBox->move(runtime::twipsToPixels(left), GotoBox->y());
}

// A request for one direction while the panel slides the other way turns it back from where
// it stands, so the two slides never run at once.
void Main::mnuGoto_Click()
{
    Timer2->stop();
    Timer1->start();
}

void Main::Command5_Click()
{
    Timer2->stop();
    Timer1->start();
    GotoBox->raise();
    DBList1->ReloadList();
}

void Main::Command6_Click()
{
    Timer1->stop();
    Timer2->start();
}

void Main::Timer1_Timer()
{
    if (gotoBoxLeft() > GotoBoxShownLeft)
        setGotoBoxLeft(gotoBoxLeft() - GotoBoxStep);
    if (gotoBoxLeft() <= GotoBoxShownLeft)
        Timer1->stop();
}

void Main::Timer2_Timer()
{
    if (gotoBoxLeft() < GotoBoxHiddenLeft)
        setGotoBoxLeft(gotoBoxLeft() + GotoBoxStep);
    if (gotoBoxLeft() >= GotoBoxHiddenLeft)
        Timer2->stop();
}

// A row that cannot be reached (its entry deleted, or the changes of the entry being left
// not storable) is reported and the current entry stays as it was.
void Main::DBList1_RowChosen()
{
    try {
        Data1->Recordset().setBookmark(DBList1->ChosenRowBookmark());
    } catch (const runtime::RunTimeError &error) {
        runtime::showErrorText(m_app.platform().messages, error);
        // The list offered an entry that is gone: it should not offer it again.
        if (error.number() == runtime::ErrorNumber::InvalidBookmark)
            DBList1->ReloadList();
    }
}

} // namespace windows
