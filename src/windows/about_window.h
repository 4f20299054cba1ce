#pragma once

#include "runtime/form.h"
#include "runtime/label.h"

#include <QPushButton>

namespace app {
class AppModule;
}

namespace windows {

// The about box: a line of thanks and an OK button, its default button.
class About : public runtime::Form
{
    Q_OBJECT
public:
    About(runtime::WindowRegistry &registry, app::AppModule &app);

    void Load() override;

    QPushButton *Command1;
    runtime::Label *Label3;
    runtime::Label *Label4;

private:
    app::AppModule &m_app;
};

} // namespace windows
