#pragma once

namespace runtime {
class WindowRegistry;
}
namespace app {
class AppModule;
}

namespace windows {

// Tells the registry how to make each of the program's windows.
void registerWindows(runtime::WindowRegistry &registry, app::AppModule &app);

} // namespace windows
