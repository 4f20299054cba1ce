#pragma once

#include "app/app_module.h"
#include "runtime/settings_store.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "scripted_platform.h"
#include "store/create_empty_diary.h"
#include "windows/main_window.h"
#include "windows/window_factories.h"

#include <QTemporaryDir>
#include <memory>

// The whole diary application over a temporary folder: scripted platform, a settings file of
// its own, a real empty diary "diary.mdb" in the program's folder, and the real windows.
struct AppFixture
{
    AppFixture()
        : scripted(dir.path())
        , errors(scripted.messages, scripted.program)
        , registry(scripted.program, errors)
        , settings(scripted.platform.settingsFile)
        , app(scripted.platform, registry, settings)
    {
        store::createEmptyDiary(diaryPath().toStdString());
        windows::registerWindows(registry, app);
    }

    QString diaryPath() const { return dir.filePath(QStringLiteral("diary.mdb")); }

    // Loads Main on the program folder's diary, as the start-up sequence would.
    windows::Main &loadMain()
    {
        app.gDataPath = diaryPath();
        return main();
    }

    // The diary window, loaded first when it is not.
    windows::Main &main() { return registry.get<windows::Main>(runtime::WindowId::Main); }

    // Runs a handler as the event loop would: an escaping error takes the uncaught path.
    template<typename Handler> void handle(Handler &&handler)
    {
        errors.run(std::forward<Handler>(handler));
    }

    QTemporaryDir dir;
    testsupport::ScriptedPlatform scripted;
    runtime::UncaughtErrorPath errors;
    runtime::WindowRegistry registry;
    runtime::SettingsStore settings;
    app::AppModule app;
};
