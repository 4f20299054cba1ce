// The module's procedures built and run without the windows layer: a diary window of the
// barest kind, offering only the interface that the module asks of it, is enough for them.
// The executable links every object of nevrin_app, so a reference to a window's own code
// anywhere in it fails the build.

#include "../diary_filler.h"
#include "app/app_module.h"
#include "app/diary_window.h"
#include "controls/data_control.h"
#include "runtime/form.h"
#include "runtime/settings_store.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "scripted_platform.h"
#include "store/create_empty_diary.h"
#include "test_registry.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using runtime::WindowId;

// The smallest window the module accepts: each page group is a single empty widget, and the data
// control uses month-day-year date order.
class BareDiaryWindow : public runtime::Form, public app::DiaryWindow
{
public:
    explicit BareDiaryWindow(runtime::WindowRegistry &registry, app::AppModule &app)
        : runtime::Form(registry, WindowId::Main, Qt::Window)
        , m_app(app)
        , m_data(new controls::DataControl(client(), store::DateOrder::MonthDayYear))
        , m_welcome(new QWidget(client()))
        , m_menu(new QWidget(client()))
        , m_editor(new QWidget(client()))
    { }

    // Points the data control at whatever path the module holds and reloads it, so gDataPath must
    // be set before the window is first loaded.
    void Load() override
    {
        m_data->setDatabaseName(m_app.gDataPath);
        m_data->Refresh();
    }

    std::vector<QWidget *> welcomePage() const override { return { m_welcome }; }
    std::vector<QWidget *> menuPage() const override { return { m_menu }; }
    std::vector<QWidget *> entryEditor() const override { return { m_editor }; }
    void setDataBarOn(bool on) override { m_data->setDataBarOn(on); }
    controls::DataControl &dataControl() const override { return *m_data; }

private:
    app::AppModule &m_app;
    controls::DataControl *m_data;
    QWidget *m_welcome;
    QWidget *m_menu;
    QWidget *m_editor;
};

} // namespace

class TestAppAlone : public QObject
{
    Q_OBJECT
private slots:
    // Builds a diary of 200 entries and then keeps one in every four, leaving 50. Showing the
    // entry view and compacting must then leave the editor page visible, the data bar on, the file
    // under half its former size and exactly 50 records.
    void proceduresActOnAnyWindowThatOffersTheDiaryWindowsInterface()
    {
        QTemporaryDir dir;
        testsupport::ScriptedPlatform scripted(dir.path());
        runtime::UncaughtErrorPath errors(scripted.messages, scripted.program);
        runtime::WindowRegistry registry(scripted.program, errors);
        runtime::SettingsStore settings(scripted.platform.settingsFile);
        app::AppModule app(scripted.platform, registry, settings);
        registry.setFactory(WindowId::Main, [&](runtime::WindowRegistry &r) {
            return new BareDiaryWindow(r, app);
        });
        // A request for the Compress window gets a plain Form, so the module's procedures run here
        // without the windows layer.
        registry.setFactory(WindowId::Compress, [](runtime::WindowRegistry &r) {
            return new runtime::Form(r, WindowId::Compress, Qt::Window);
        });
        const QString diary = dir.filePath(QStringLiteral("diary.mdb"));
        store::createEmptyDiary(diary.toStdString());
        testsupport::addEntries(diary.toStdString(), 200, 4000);
        testsupport::deleteAllButEvery(diary.toStdString(), 4);
        const qint64 sizeBefore = QFileInfo(diary).size();
        app.gDataPath = diary;

        // Runs both calls through the error path so an uncaught error is reported there; the first
        // check below then requires that the program did not end.
        errors.run([&] {
            app.ShowEntryView();
            app.CompactDiary(false);
        });

        QVERIFY(!scripted.program.endedWith);
        auto &window = registry.get<BareDiaryWindow>(WindowId::Main);
        QVERIFY(window.entryEditor().front()->isVisibleTo(&window));
        QVERIFY(window.dataControl().DataBarOn());
        QCOMPARE(app.gView, quint8(app::ViewEntry));
        // With three quarters of the entries deleted, compaction must more than halve the file.
        QVERIFY(QFileInfo(diary).size() < sizeBefore / 2);
        QCOMPARE(window.dataControl().Recordset().RecordCount(), 50);
        // The compaction flag must be back to false once CompactDiary returns.
        QCOMPARE(app.gCompressing, runtime::BoolFalse);
    }
};

NEVRIN_REGISTER_TEST(TestAppAlone)
#include "tst_app_alone.moc"
