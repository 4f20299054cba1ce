#include "app_module.h"

#include "controls/data_control.h"
#include "controls/store_errors.h"
#include "store/compaction.h"

#include <QFile>

namespace app {

void AppModule::CompactDiary(bool reloadMain)
{
    // Running pending events below could start a second compaction from a click that was
    // waiting; it would work on a diary that this one is letting go.
    if (gCompressing == runtime::BoolTrue)
        return;

    gCompressing = runtime::BoolTrue;
    m_registry.show(runtime::WindowId::Compress);

    controls::DataControl *data = &diaryWindow().dataControl();
    data->Refresh();
    data->setDatabaseName(QString());
    data->Refresh();
    m_platform.clock.runPendingEvents(0);

    if (reloadMain)
        m_registry.unload(runtime::WindowId::Main);

    // The copy goes to a fresh scratch file beside the diary and replaces it by one rename,
    // so the diary is whole under its own name at every moment, and untouched on failure.
    const std::filesystem::path diary(QFile::encodeName(gDataPath).toStdString());
    controls::translatingStoreErrors([&] { store::compactInPlace(diary); });

    if (reloadMain) {
        m_registry.show(runtime::WindowId::Main);
        ShowMenuView();
    }

    data = &diaryWindow().dataControl();
    data->setDatabaseName(gDataPath);
    data->Refresh();

    gCompressing = runtime::BoolFalse;
}

} // namespace app
