/*
 * Ties the program's shared routines to the runtime's platform, window registry and settings:
 * centring windows on the primary screen, pausing while events run, switching the diary window
 * between its pages, and giving today's date as text. Each Show or Hide call sets the visibility
 * of one page's control group and records the page in gView; every Hide sets ViewNone, whichever
 * page was shown.
 */
#include "app_module.h"

#include "runtime/twips.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace app {

namespace {
constexpr double SecondsPerDay = 24.0 * 60.0 * 60.0;
}

AppModule::AppModule(runtime::Platform &platform, runtime::WindowRegistry &registry,
                     runtime::SettingsStore &store)
    : m_platform(platform)
    , m_registry(registry)
    , m_settings(store, platform.programFolder)
{ }

bool AppModule::compactionDue() const
{
    // Both conditions must hold, and reaching the threshold is not enough: the setting must exceed
    // it.
    return gAutoCompress == runtime::BoolTrue && gCompressSetting > CompressThreshold;
}

QPointF AppModule::centredPosition(QSizeF screenTwips, QSizeF windowTwips)
{
    // Single precision, as the runtime's positions are: half twips stay, nothing is clamped.
    const float left =
        (static_cast<float>(screenTwips.width()) - static_cast<float>(windowTwips.width())) / 2.0f;
    // A screen 19200 twips wide and a window 7201 wide give a left of 5999.5.
    const float top =
        (static_cast<float>(screenTwips.height()) - static_cast<float>(windowTwips.height()))
        / 2.0f;
    return QPointF(left, top);
}

void AppModule::CenterForm(runtime::Form &window) const
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPointF place = centredPosition(
        QSizeF(runtime::pixelsToTwips(screen.width()), runtime::pixelsToTwips(screen.height())),
        QSizeF(window.outerWidthTwips(), window.outerHeightTwips()));
    window.Move(static_cast<float>(place.x()), static_cast<float>(place.y()));
}

void AppModule::Pause(double seconds) const
{
    runtime::Clock &clock = m_platform.clock;
    const double start = clock.secondsSinceMidnight();
    // The wait is one second longer than asked: Pause(2) returns once 3 seconds have elapsed.
    const double wait = seconds + 1.0;
    for (;;) {
        double elapsed = clock.secondsSinceMidnight() - start;
        if (elapsed < 0)
            elapsed += SecondsPerDay; // the clock of seconds starts again at midnight
        if (elapsed >= wait)
            return;
        // The remaining time is handed to runPendingEvents so events keep being handled during the
        // wait; the loop then measures again.
        clock.runPendingEvents(wait - elapsed);
    }
}

namespace {

void setGroupVisible(const std::vector<QWidget *> &group, bool visible)
{
    for (QWidget *control : group)
        control->setVisible(visible);
}

} // namespace

void AppModule::ShowWelcome()
{
    setGroupVisible(diaryWindow().welcomePage(), true);
    gView = ViewWelcome;
}

void AppModule::HideWelcome()
{
    setGroupVisible(diaryWindow().welcomePage(), false);
    gView = ViewNone;
}

void AppModule::ShowMenuView()
{
    setGroupVisible(diaryWindow().menuPage(), true);
    gView = ViewMenu;
}

void AppModule::HideMenuView()
{
    setGroupVisible(diaryWindow().menuPage(), false);
    gView = ViewNone;
}

void AppModule::ShowEntryView()
{
    DiaryWindow &form = diaryWindow();
    setGroupVisible(form.entryEditor(), true);
    // Only the entry page also turns the data bar on, and HideEntryView turns it off.
    form.setDataBarOn(true);
    gView = ViewEntry;
}

void AppModule::HideEntryView()
{
    DiaryWindow &form = diaryWindow();
    setGroupVisible(form.entryEditor(), false);
    form.setDataBarOn(false);
    gView = ViewNone;
}

QString AppModule::shortDateText() const
{
    return QLocale::system().toString(m_platform.clock.today(), QLocale::ShortFormat);
}

QString AppModule::fixedDateText() const
{
    // A fixed pattern, month first with two digits, unlike shortDateText, which follows the system
    // locale.
    return m_platform.clock.today().toString(QStringLiteral("MM-dd-yyyy"));
}

DiaryWindow &AppModule::diaryWindow() const
{
    // dynamic_cast on a reference throws std::bad_cast if the Main window is not a DiaryWindow.
    return dynamic_cast<DiaryWindow &>(m_registry.window(runtime::WindowId::Main));
}

} // namespace app
