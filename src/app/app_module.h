#pragma once

#include "app_settings.h"
#include "diary_window.h"
#include "view_codes.h"

#include "runtime/boolean.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"
#include "runtime/window_registry.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace app {

// The state and the procedures that the windows share.
class AppModule
{
public:
    AppModule(runtime::Platform &platform, runtime::WindowRegistry &registry,
              runtime::SettingsStore &store);

    // The shared variables, in their declared order; all start at zero or empty.
    runtime::Boolean gFirstSession = runtime::BoolFalse;
    runtime::Boolean gPasswordOn = runtime::BoolFalse;
    QString gPassword;
    QString gUserName;
    runtime::Boolean gEncrypt = runtime::BoolFalse;
    runtime::Boolean gSound = runtime::BoolFalse;
    runtime::Boolean gAutoCompress = runtime::BoolFalse;
    quint8 gLastCompressDays = 0;
    QString gDataPath;
    qint16 gCompressSetting = 0;
    runtime::Boolean gCompressing = runtime::BoolFalse;
    quint8 gView = ViewNone;

    runtime::Platform &platform() const { return m_platform; }
    runtime::WindowRegistry &registry() const { return m_registry; }
    runtime::UncaughtErrorPath &errors() const { return m_registry.errors(); }
    AppSettings &settings() { return m_settings; }

    // Automatic compaction is on and the stored value is above the threshold.
    bool compactionDue() const;

    // Moves the window to the middle of the screen; its size stays.
    void CenterForm(runtime::Form &window) const;
    static QPointF centredPosition(QSizeF screenTwips, QSizeF windowTwips);

    // Waits until at least seconds + 1 have passed, letting pending events run meanwhile.
    void Pause(double seconds) const;

    // The page procedures: the only code that shows or hides Main's page groups.
    void ShowWelcome();
    void HideWelcome();
    void ShowMenuView();
    void HideMenuView();
    void ShowEntryView();
    void HideEntryView();

    // Compacts the diary file at gDataPath while the Compress window shows; with reloadMain
    // the diary window is unloaded first and comes back afresh on its main-menu page.
    void CompactDiary(bool reloadMain);

    // Today's date in the system's short-date form, and as mm-dd-yyyy.
    QString shortDateText() const;
    QString fixedDateText() const;

    // The diary window, loaded first when it is not.
    DiaryWindow &diaryWindow() const;

private:
    // Lets go of the diary through the diary window's data control; false, after telling the
    // user why, when what was typed into the current record could not be stored first.
    bool letGoOfDiary();

    runtime::Platform &m_platform;
    runtime::WindowRegistry &m_registry;
    AppSettings m_settings;
};

} // namespace app
