#pragma once

#include "runtime/form.h"
#include "runtime/label.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace app {
class AppModule;
}

namespace windows {

// The window shown while the diary is compacted. The user cannot close it: its timer closes it
// once the compaction is over and shows the diary window, which may be hidden until then.
class Compress : public runtime::Form
{
    Q_OBJECT
public:
    Compress(runtime::WindowRegistry &registry, app::AppModule &app);

    void Load() override;

    void Timer1_Timer();

    QPlainTextEdit *Text1;
    runtime::Label *Label1;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;

protected:
    void closeBox(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    app::AppModule &m_app;
};

} // namespace windows
