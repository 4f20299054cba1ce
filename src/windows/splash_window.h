#pragma once

#include "runtime/form.h"
#include "runtime/label.h"

namespace app {
class AppModule;
}

namespace windows {

// The start-up window; its Load handler runs the whole start-up sequence.
class Splash : public runtime::Form
{
    Q_OBJECT
public:
    Splash(runtime::WindowRegistry &registry, app::AppModule &app);

    void Load() override;

    runtime::Label *Label3;

private:
    app::AppModule &m_app;
};

} // namespace windows
