// Compacts a diary exactly as the program does, in a process of its own, so that tests can
// kill a compaction midway or run one with fewer rights than their own.
//
// Usage: tst_app_compaction_child <program folder> <diary>
// Prints "compacting" once the diary window is loaded and the compaction begins, then the
// text of every message box shown. Exits with the status the program would have ended with.

#include "app/app_module.h"
#include "runtime/settings_store.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "scripted_platform.h"
#include "windows/window_factories.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: tst_app_compaction_child <program folder> <diary>\n", stderr);
        return 2;
    }
    testsupport::ScriptedPlatform scripted(QString::fromLocal8Bit(argv[1]));
    runtime::UncaughtErrorPath errors(scripted.messages, scripted.program);
    runtime::WindowRegistry registry(scripted.program, errors);
    runtime::SettingsStore settings(scripted.platform.settingsFile);
    app::AppModule app(scripted.platform, registry, settings);
    windows::registerWindows(registry, app);

    errors.run([&] {
        app.gDataPath = QString::fromLocal8Bit(argv[2]);
        registry.window(runtime::WindowId::Main);
        std::puts("compacting");
        std::fflush(stdout);
        app.CompactDiary(false);
    });
    for (const testsupport::ShownMessage &message : scripted.messages.messages)
        std::printf("%s\n", qPrintable(message.prompt));
    return scripted.program.endedWith.value_or(0);
}
