#include "app_module.h"
#include "run_on_worker_thread.h"

#include "controls/data_control.h"
#include "controls/store_errors.h"
#include "runtime/report_errors.h"
#include "store/compaction.h"

#include <QFile>

namespace app {

namespace {

// The Compress window's timer closes it only once gCompressing is False again, and shows the
// diary window that a compaction at start-up leaves hidden: so every way out resets it.
class CompressingFlag
{
public:
    explicit CompressingFlag(runtime::Boolean &flag)
        : m_flag(flag)
    {
        m_flag = runtime::BoolTrue;
    }
    ~CompressingFlag() { m_flag = runtime::BoolFalse; }
    CompressingFlag(const CompressingFlag &) = delete;
    CompressingFlag &operator=(const CompressingFlag &) = delete;

private:
    runtime::Boolean &m_flag;
};

} // namespace

void AppModule::CompactDiary(bool reloadMain)
{
    // Running pending events below could start a second compaction from a click that was
    // waiting; it would work on a diary that this one is letting go.
    if (gCompressing == runtime::BoolTrue)
        return;

    const CompressingFlag compressing(gCompressing);
    m_registry.show(runtime::WindowId::Compress);

    if (!letGoOfDiary())
        return;
    m_platform.clock.runPendingEvents(0);

    if (reloadMain)
        m_registry.unload(runtime::WindowId::Main);

    // The copy goes to a fresh scratch file beside the diary and replaces it by one rename,
    // so the diary is whole under its own name at every moment, and untouched on failure.
    // It takes as long as the diary is large: the windows go on painting meanwhile.
    const std::filesystem::path diary(QFile::encodeName(gDataPath).toStdString());
    runOnWorkerThread(
        [&] { controls::translatingStoreErrors([&] { store::compactInPlace(diary); }); });

    if (reloadMain) {
        m_registry.show(runtime::WindowId::Main);
        ShowMenuView();
    }

    controls::DataControl &data = diaryWindow().dataControl();
    data.setDatabaseName(gDataPath);
    data.Refresh();
}

bool AppModule::letGoOfDiary()
{
    controls::DataControl &data = diaryWindow().dataControl();
    // Letting go stores what was typed first. When that fails, compacting would only end the
    // program and take the text with it: the diary stays open, the text in the editor, unstored.
    if (!runtime::reportingErrors(m_platform.messages, [&] { data.Refresh(); }))
        return false;
    data.setDatabaseName(QString());
    data.Refresh();
    return true;
}

} // namespace app
