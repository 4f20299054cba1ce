/*
 * Keeps one factory and at most one live window per WindowId. window() returns the loaded form or
 * builds it through its factory, records it and then runs its Load; show, hide and unload act on
 * that record. Once unload leaves no live window, it tells ProgramControl. Entries are QPointers,
 * so a form destroyed elsewhere reads as not loaded.
 */
#include "window_registry.h"

#include "program_control.h"

#include <stdexcept>

namespace runtime {

WindowRegistry::WindowRegistry(ProgramControl &program, UncaughtErrorPath &errors)
    : m_program(program)
    , m_errors(errors)
{ }

WindowRegistry::~WindowRegistry()
{
    // Entries that a destroyed form left null delete nothing, since deleting a null pointer does
    // nothing.
    for (auto &[id, window] : m_windows)
        delete window.data();
}

void WindowRegistry::setFactory(WindowId id, Factory factory)
{
    m_factories[id] = std::move(factory);
}

Form &WindowRegistry::window(WindowId id)
{
    if (Form *existing = loaded(id))
        return *existing;
    const auto factory = m_factories.find(id);
    // Asking for a window whose id was never given a factory is a programming error and throws
    // instead of returning.
    if (factory == m_factories.end())
        throw std::logic_error("no factory for a window");
    Form *created = factory->second(*this);
    // Registered before Load runs, so that Load and anything it calls find this window.
    m_windows[id] = created;
    created->Load();
    return *created;
}

bool WindowRegistry::isLoaded(WindowId id) const
{
    return loaded(id) != nullptr;
}

Form *WindowRegistry::loaded(WindowId id) const
{
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.data();
}

void WindowRegistry::show(WindowId id)
{
    Form &form = window(id);
    form.show();
    form.raise();
    form.activateWindow();
}

void WindowRegistry::hide(WindowId id)
{
    if (Form *form = loaded(id))
        form->hide();
}

void WindowRegistry::unload(WindowId id)
{
    const auto found = m_windows.find(id);
    if (found == m_windows.end())
        return;
    Form *form = found->second.data();
    m_windows.erase(found);
    // A null entry, left by a form destroyed elsewhere, is only dropped from the map.
    if (form) {
        form->hide();
        // Later, not now: a window often unloads itself from one of its own handlers.
        form->deleteLater();
    }
    // Entries whose form is already destroyed can remain in the map, but they do not count as
    // loaded.
    bool anyLoaded = false;
    for (const auto &[otherId, window] : m_windows)
        anyLoaded = anyLoaded || !window.isNull();
    if (!anyLoaded)
        m_program.noWindowLoaded();
}

} // namespace runtime
