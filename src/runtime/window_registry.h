#pragma once

#include "form.h"
#include "window_id.h"

#include <QPointer>
#include <functional>
#include <map>

namespace runtime {

class ProgramControl;
class UncaughtErrorPath;

// Holds the program's windows. Asking for a window that is not loaded creates it and runs
// its Load handler, exactly once per load; unloading destroys it; when no window is loaded
// any more the program ends (a loaded but hidden window keeps it running).
class WindowRegistry
{
public:
    using Factory = std::function<Form *(WindowRegistry &)>;

    WindowRegistry(ProgramControl &program, UncaughtErrorPath &errors);
    ~WindowRegistry();

    void setFactory(WindowId id, Factory factory);

    // The window, loaded first when it is not.
    Form &window(WindowId id);
    template<typename T> T &get(WindowId id) { return static_cast<T &>(window(id)); }

    bool isLoaded(WindowId id) const;
    Form *loaded(WindowId id) const;

    // Loads the window when needed, shows it modeless and makes it the active window.
    void show(WindowId id);
    void hide(WindowId id);
    void unload(WindowId id);

    UncaughtErrorPath &errors() const { return m_errors; }

private:
    ProgramControl &m_program;
    UncaughtErrorPath &m_errors;
    std::map<WindowId, Factory> m_factories;
    std::map<WindowId, QPointer<Form>> m_windows;
};

} // namespace runtime
