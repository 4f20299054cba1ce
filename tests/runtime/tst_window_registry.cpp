/*
 * Checks runtime::WindowRegistry, which creates windows lazily through per-id factories, and
 * runtime::UncaughtErrorPath, which turns a RunTimeError escaping a handler into a message box and
 * an end of the program. Both run on testsupport::ScriptedPlatform, whose recorded messages and
 * program calls the cases inspect. Fixture wires the three together and registers factories for
 * Main and About that build CountingForms. Each CountingForm counts its Load calls in the
 * fixture's loads array, indexed by window id.
 */
#include "runtime/form.h"
#include "runtime/run_time_error.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "scripted_platform.h"
#include "test_registry.h"

#include <QAction>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A form that only counts how often Load is called, so the cases can tell a fresh load from reuse
// of a loaded window.
class CountingForm : public runtime::Form
{
public:
    CountingForm(runtime::WindowRegistry &registry, runtime::WindowId id, int *loads)
        : runtime::Form(registry, id, Qt::Window)
        , m_loads(loads)
    {
        setClientSizeTwips(1500, 1500);
    }
    void Load() override { ++*m_loads; }

private:
    // Points into Fixture::loads, so the fixture must outlive every form it creates.
    int *m_loads;
};

// Members are built in declaration order: dir first because platform takes its path, then
// platform, which both errors and registry take.
struct Fixture
{
    Fixture()
        : platform(dir.path())
        , errors(platform.messages, platform.program)
        , registry(platform.program, errors)
    {
        for (auto id : { runtime::WindowId::Main, runtime::WindowId::About }) {
            // The factory captures this, so a Fixture must stay where it was built; a copy or move
            // would leave the lambdas pointing at the old one.
            registry.setFactory(id, [this, id](runtime::WindowRegistry &r) {
                ++created;
                // The form's counter is loads[int(id)], which has six slots, so the integer value
                // of each id registered here must stay below 6.
                return new CountingForm(r, id, &loads[int(id)]);
            });
        }
    }
    QTemporaryDir dir;
    testsupport::ScriptedPlatform platform;
    runtime::UncaughtErrorPath errors;
    runtime::WindowRegistry registry;
    int loads[6] = {};
    int created = 0;
};

} // namespace

class TestWindowRegistry : public QObject
{
    Q_OBJECT
private slots:
    // Two window() calls return the same form, created once with Load run once, and show does not
    // load it again. After unload, the next window() call builds a new form and runs Load a second
    // time.
    void loadsOnFirstUseAndRunsLoadOncePerLoad()
    {
        Fixture f;
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::Main));
        runtime::Form &first = f.registry.window(runtime::WindowId::Main);
        runtime::Form &again = f.registry.window(runtime::WindowId::Main);
        f.registry.show(runtime::WindowId::Main);
        QCOMPARE(&first, &again);
        QCOMPARE(f.loads[int(runtime::WindowId::Main)], 1);
        QCOMPARE(f.created, 1);

        f.registry.unload(runtime::WindowId::Main);
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::Main));
        f.registry.window(runtime::WindowId::Main);
        QCOMPARE(f.loads[int(runtime::WindowId::Main)], 2);
        QCOMPARE(f.created, 2);
    }

    // noWindowCalls counts how often the registry told the program that no window is loaded.
    // Hiding a window does not count as unloading it.
    void programEndsOnlyWhenNoWindowIsLoaded()
    {
        Fixture f;
        f.registry.show(runtime::WindowId::Main);
        f.registry.show(runtime::WindowId::About);
        f.registry.hide(runtime::WindowId::Main); // hidden but loaded: keeps the program
        f.registry.unload(runtime::WindowId::About);
        QCOMPARE(f.platform.program.noWindowCalls, 0);
        f.registry.unload(runtime::WindowId::Main);
        QCOMPARE(f.platform.program.noWindowCalls, 1);
        f.registry.unload(runtime::WindowId::Main); // unloading again finds nothing
        QCOMPARE(f.platform.program.noWindowCalls, 1);
    }

    // Closing the form through Qt must unload it at once, as seen by isLoaded, while the object
    // itself is deleted only later.
    void closeBoxUnloadsTheWindow()
    {
        Fixture f;
        runtime::Form &about = f.registry.window(runtime::WindowId::About);
        f.registry.show(runtime::WindowId::About);
        QPointer<runtime::Form> watched(&about);
        about.close();
        QVERIFY(!f.registry.isLoaded(runtime::WindowId::About));
        QTRY_VERIFY(watched.isNull()); // destroyed once the event loop has turned
        QCOMPARE(f.platform.program.noWindowCalls, 1);
    }

    // run stops at the throw, so after stays false. The error's number and text are formatted into
    // a Critical box with an empty title, and the program ends with status 1.
    void uncaughtErrorShowsNumberAndTextThenEnds()
    {
        Fixture f;
        bool after = false;
        f.errors.run([&] {
            throw runtime::RunTimeError(runtime::ErrorNumber::TypeMismatch);
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(f.platform.messages.messages.size(), size_t(1));
        const auto &shown = f.platform.messages.messages.front();
        QCOMPARE(shown.prompt, QStringLiteral("Run-time error '13':\n\nType mismatch"));
        QCOMPARE(shown.style, runtime::MsgBoxStyle::Critical);
        QVERIFY(shown.title.isEmpty());
        QCOMPARE(f.platform.program.endedWith, std::optional<int>(1));
    }

    // Connecting through the error path wraps the slot, so a RunTimeError thrown while the action
    // fires ends the program with its message instead of escaping Qt's signal dispatch.
    void handlerConnectedThroughThePathNeverLeaksAnError()
    {
        Fixture f;
        QAction action;
        f.errors.connect(&action, &QAction::triggered, &action,
                         [] { throw runtime::RunTimeError(runtime::ErrorNumber::Overflow); });
        action.trigger();
        QCOMPARE(f.platform.program.endedWith, std::optional<int>(1));
        QVERIFY(f.platform.messages.messages.front().prompt.startsWith("Run-time error '6'"));
    }
};

NEVRIN_REGISTER_TEST(TestWindowRegistry)
#include "tst_window_registry.moc"
