#include "app/app_module.h"
#include "runtime/process_control.h"
#include "runtime/program_font.h"
#include "runtime/qt_file_dialogs.h"
#include "runtime/qt_message_boxes.h"
#include "runtime/settings_location.h"
#include "runtime/system_clock.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "windows/window_factories.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nevrin 96"));
    // The program ends when no window is loaded, not when the last one is hidden: a hidden
    // diary window waits behind the login window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Message and file boxes in the windows' font.
    QApplication::setFont(runtime::programFont());

    runtime::QtMessageBoxes messages;
    runtime::SystemClock clock;
    runtime::ProcessControl program;
    runtime::QtFileDialogs dialogs;
    runtime::Platform platform { messages,
                                 clock,
                                 program,
                                 dialogs,
                                 runtime::userSettingsFile(),
                                 QCoreApplication::applicationDirPath() };
    runtime::UncaughtErrorPath errors(messages, program);
    runtime::WindowRegistry registry(program, errors);

    std::unique_ptr<runtime::SettingsStore> settings;
    std::unique_ptr<app::AppModule> app;
    errors.run([&] {
        settings = std::make_unique<runtime::SettingsStore>(platform.settingsFile);
        app = std::make_unique<app::AppModule>(platform, registry, *settings);
        windows::registerWindows(registry, *app);
        registry.window(runtime::WindowId::Splash); // its Load runs the start-up sequence
    });
    return application.exec();
}
