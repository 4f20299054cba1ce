/*
 * Registers six factories, one per window identifier, each a lambda that builds its window
 * whenever the registry asks for it.
 */
#include "window_factories.h"

#include "about_window.h"
#include "compress_window.h"
#include "login_window.h"
#include "main_window.h"
#include "options_window.h"
#include "splash_window.h"

#include "runtime/window_registry.h"

namespace windows {

// Each lambda captures app by reference, so the module must outlive the registry's use of these
// factories. The registry passes itself in as r. Options is built with its default PasswordHash.
void registerWindows(runtime::WindowRegistry &registry, app::AppModule &app)
{
    using runtime::WindowId;
    registry.setFactory(WindowId::Splash,
                        [&app](runtime::WindowRegistry &r) { return new Splash(r, app); });
    registry.setFactory(WindowId::Main,
                        [&app](runtime::WindowRegistry &r) { return new Main(r, app); });
    registry.setFactory(WindowId::About,
                        [&app](runtime::WindowRegistry &r) { return new About(r, app); });
    registry.setFactory(WindowId::Login,
                        [&app](runtime::WindowRegistry &r) { return new Login(r, app); });
    registry.setFactory(WindowId::Options,
                        [&app](runtime::WindowRegistry &r) { return new Options(r, app); });
    registry.setFactory(WindowId::Compress,
                        [&app](runtime::WindowRegistry &r) { return new Compress(r, app); });
}

} // namespace windows
