/*
 * Runs the start-up: settings into the shared state, the diary window loaded, the first run
 * marked, the page chosen, then the login, a compaction or the diary window.
 */
#include "start_up_sequence.h"

#include "app_module.h"
#include "runtime/form.h"

namespace app {

void runStartUpSequence(AppModule &app, runtime::Form &splash)
{
    runtime::WindowRegistry &windows = app.registry();
    AppSettings &settings = app.settings();

    app.CenterForm(splash);
    splash.show();

    app.gAutoCompress = settings.autoCompress();
    app.gSound = settings.sound();
    app.gDataPath = settings.dataPath();
    app.gCompressSetting = settings.compress();

    // Loading Main here lets the page procedures below act on it before it is shown.
    windows.window(runtime::WindowId::Main); // its Load opens the diary

    if (settings.session() == QLatin1String("no")) {
        app.gFirstSession = runtime::BoolTrue;
        settings.writeSession(QStringLiteral("yes"));
    }

    // Waits at least 3.5 seconds, since Pause adds one second.
    app.Pause(2.5);

    if (settings.security() == SecurityOff)
        app.gPasswordOn = runtime::BoolFalse;
    // A Security text that is neither value leaves gPasswordOn at its initial False.
    if (settings.security() == SecurityOn) {
        app.gPasswordOn = runtime::BoolTrue;
        app.gPassword = settings.passPhrase();
        app.gUserName = settings.userName();
    }

    if (app.gFirstSession == runtime::BoolTrue) {
        app.HideEntryView();
        app.ShowWelcome();
    } else {
        app.ShowMenuView();
    }

    // The splash goes before the login or Main appears.
    windows.unload(runtime::WindowId::Splash);

    if (app.gPasswordOn == runtime::BoolTrue) {
        windows.show(runtime::WindowId::Login);
        return;
    }
    enterDiary(app);
}

void enterDiary(AppModule &app)
{
    if (app.compactionDue()) {
        // Main stays hidden here; the Compress window's timer shows it once compaction ends.
        app.CompactDiary(false);
        return;
    }
    app.registry().show(runtime::WindowId::Main);
}

} // namespace app
