/*
 * Opens each of the six windows as the program would, and checks what a user meets there: which
 * button Return and keypad Enter press, whether every caption fits its room and is not covered,
 * the font, the border and caption bar, the Compress message, and where centring puts a window.
 * `OpenWindow` hides the differences in how windows are obtained. For each control type,
 * `captionOf` works out the text's room and the rectangle the text needs. `coveringSiblings` finds
 * later siblings that overlap that text, and `viewsOf` steps Main through its page groups so that
 * captions hidden on one page are still checked.
 */
#include "app_fixture.h"
#include "runtime/program_font.h"
#include "runtime/window_frame.h"
#include "test_registry.h"
#include "windows/compress_window.h"
#include "windows/splash_window.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <memory>

using runtime::WindowId;

namespace {

// A window as the program has it once loaded. Splash is only built: its Load is the whole
// start-up sequence.
class OpenWindow
{
public:
    // Splash is built here and owned by this object, because loading it through the registry would
    // run start-up. Main comes from `loadMain`; the rest come from the registry, which keeps them.
    OpenWindow(AppFixture &f, WindowId id)
    {
        if (id == WindowId::Splash) {
            m_owned = std::make_unique<windows::Splash>(f.registry, f.app);
            m_form = m_owned.get();
        } else if (id == WindowId::Main) {
            m_form = &f.loadMain();
        } else {
            m_form = &f.registry.window(id);
        }
    }

    runtime::Form &operator*() const { return *m_form; }
    runtime::Form *operator->() const { return m_form; }

private:
    // Set only for Splash, so only that window is destroyed with this object.
    std::unique_ptr<runtime::Form> m_owned;
    runtime::Form *m_form;
};

// The order here is the order of the data rows built by `addEveryWindow`.
const WindowId EveryWindow[] = { WindowId::Splash,  WindowId::Main,     WindowId::Login,
                                 WindowId::Options, WindowId::Compress, WindowId::About };

const char *nameOf(WindowId id)
{
    switch (id) {
    case WindowId::Splash:
        return "Splash";
    case WindowId::Main:
        return "Main";
    case WindowId::Login:
        return "Login";
    case WindowId::Options:
        return "Options";
    case WindowId::Compress:
        return "Compress";
    case WindowId::About:
        return "About";
    }
    // Reached only for an id outside the six cases above.
    return "?";
}

void addEveryWindow()
{
    QTest::addColumn<WindowId>("window");
    for (const WindowId id : EveryWindow)
        QTest::newRow(nameOf(id)) << id;
}

// What a caption needs and where it may show, in its control's coordinates.
struct Caption
{
    QString text;
    // Clipped to the control, in the control's coordinates.
    QRect place; // the room the control gives its text
    // May be larger than `place` when the text wraps or runs past its room; the test then fails.
    QRect needed; // the text laid out there in the control's own font
};

Caption laidOut(QWidget *control, const QString &text, QRect place, int flags)
{
    // Room outside the control's own rectangle cannot show text, so it does not count.
    place = place.intersected(control->rect());
    const QFontMetrics metrics(control->font());
    QRect needed = metrics.boundingRect(place, flags, text);
    // For one line, the line box is trimmed to the ink. With ascent 11 and needed top 2, the
    // baseline is 13; ink from -9 to 0 gives top min(2, 4) = 2 and bottom 13, so the descent below
    // the baseline no longer has to fit.
    if (needed.height() <= metrics.lineSpacing()) {
        // One line shows whole when all of its ink shows: a caption without descenders may
        // leave the space below its baseline out.
        const QRect ink = metrics.tightBoundingRect(text);
        const int baseline = needed.top() + metrics.ascent();
        needed.setTop(qMin(needed.top(), baseline + ink.top()));
        needed.setBottom(baseline + ink.bottom());
    }
    return Caption { text, place, needed };
}

std::optional<Caption> captionOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // The label's own alignment and wrapping decide how its text breaks within the contents
        // rectangle.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return laidOut(label, label->text(), label->contentsRect(), flags);
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Push buttons centre their text in the contents area; check and radio buttons use their
        // own sub-element beside the box, and their text is left-aligned.
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        int flags = Qt::AlignCenter;
        if (qobject_cast<QCheckBox *>(button))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            element = QStyle::SE_RadioButtonContents;
        if (element != QStyle::SE_PushButtonContents)
            flags = Qt::AlignLeft | Qt::AlignVCenter;
        // The text may use the whole height; across, only the room beside frame or box.
        const QRect contents = button->style()->subElementRect(element, &option, button);
        const QRect place(contents.left(), 0, contents.width(), button->height());
        // Ampersands mark keyboard mnemonics and are not drawn, so they are removed before
        // measuring.
        return laidOut(button, QString(button->text()).remove(QLatin1Char('&')), place, flags);
    }
    if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        // A group box title may run from its label's left edge to the frame's right edge, at the
        // label's height.
        const QRect place(title.left(), title.top(), frame->width() - title.left(), title.height());
        return laidOut(frame, frame->title(), place, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return std::nullopt;
}

// The visible siblings stacked above a control that cover part of the given rectangle.
QStringList coveringSiblings(QWidget *control, const QRect &rectInControl)
{
    // Siblings later in the parent's children list are stacked above the control, so only those
    // can hide its text.
    QStringList covering;
    QWidget *parent = control->parentWidget();
    // Moved into the parent's coordinates to compare with each sibling's geometry.
    const QRect area = rectInControl.translated(control->pos());
    bool above = false;
    for (QObject *child : parent->children()) {
        if (child == control) {
            above = true;
            continue;
        }
        auto *sibling = qobject_cast<QWidget *>(child);
        if (above && sibling && sibling->isVisibleTo(parent)
            && sibling->geometry().intersects(area))
            covering << sibling->objectName();
    }
    return covering;
}

// Every view a window has: Main shows one page group at a time.
std::vector<std::function<void()>> viewsOf(AppFixture &f, WindowId id)
{
    // Other windows have a single view, which needs no change.
    if (id != WindowId::Main)
        return { [] {} };
    app::AppModule &app = f.app;
    // Each view hides all three of Main's page groups, then shows one. The functions capture the
    // app module by reference, so the fixture must outlive them.
    auto only = [&app](void (app::AppModule::*show)()) {
        return [&app, show] {
            app.HideWelcome();
            app.HideMenuView();
            app.HideEntryView();
            (app.*show)();
        };
    };
    return { only(&app::AppModule::ShowWelcome), only(&app::AppModule::ShowMenuView),
             only(&app::AppModule::ShowEntryView) };
}

} // namespace

// The six windows as a user meets them: the keyboard, captions, borders and places.
class TestWindowLayouts : public QObject
{
    Q_OBJECT
private slots:
    void enterGoesToTheFocusedButtonOrTheDefault_data()
    {
        QTest::addColumn<WindowId>("window");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("clicked"); // empty: no button
        // Both keys are tested: the main Return key and the keypad's Enter.
        const int ret = Qt::Key_Return;
        const int enter = Qt::Key_Enter;
        for (const char *button : { "Command1", "Command5", "Command3", "Command2", "Command6" })
            QTest::addRow("Main %s", button) << WindowId::Main << button << ret << button;
        QTest::newRow("Main keypad Enter") << WindowId::Main << "Command3" << enter << "Command3";
        // With the goto panel focused, Return presses no button at all.
        QTest::newRow("Main goto panel") << WindowId::Main << "GotoBox" << ret << "";
        QTest::newRow("Options Compress Now")
            << WindowId::Options << "Command1" << ret << "Command1";
        QTest::newRow("Options Save") << WindowId::Options << "Command2" << ret << "Command2";
        QTest::newRow("Options keypad Enter")
            << WindowId::Options << "Command2" << enter << "Command2";
        QTest::newRow("Options text box") << WindowId::Options << "Text1" << ret << "";
        QTest::newRow("Options check box") << WindowId::Options << "chkSound" << ret << "";
        QTest::newRow("Login Exit") << WindowId::Login << "Command2" << ret << "Command2";
        QTest::newRow("Login button") << WindowId::Login << "Command1" << ret << "Command1";
        // With focus in Login's text boxes, Enter goes to `Command1`, the default button.
        QTest::newRow("Login user box") << WindowId::Login << "Userinput" << ret << "Command1";
        QTest::newRow("Login password box")
            << WindowId::Login << "PassInput" << enter << "Command1";
        QTest::newRow("About OK") << WindowId::About << "Command1" << ret << "Command1";
    }
    void enterGoesToTheFocusedButtonOrTheDefault()
    {
        QFETCH(WindowId, window);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QString, clicked);
        AppFixture f;
        OpenWindow form(f, window);
        // Main shows its entry page first, so that controls on that page can take focus.
        if (window == WindowId::Main)
            f.app.ShowEntryView();
        form->show();
        QWidget *target = form->findChild<QWidget *>(focused);
        QVERIFY(target);
        target->setFocus();
        // Unless focus really moved, the key would go to some other control and the test would
        // prove nothing.
        QCOMPARE(form->focusWidget(), target);

        // One spy per push button, kept with its name, so every click of every button is counted.
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        for (QPushButton *button : form->findChildren<QPushButton *>())
            spies.emplace_back(button->objectName(),
                               std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        f.handle([&] { QTest::keyClick(target, Qt::Key(key)); });

        QStringList ran;
        for (const auto &[name, spy] : spies) {
            for (qsizetype click = 0; click < spy->count(); ++click)
                ran << name;
        }
        // Exactly one click of the expected button, or none when the column is empty; a second
        // click or a different button fails.
        QCOMPARE(ran, clicked.isEmpty() ? QStringList() : QStringList { clicked });
    }

    void everyCaptionShowsWholeInItsPlace_data() { addEveryWindow(); }
    void everyCaptionShowsWholeInItsPlace()
    {
        QFETCH(WindowId, window);
        AppFixture f;
        OpenWindow form(f, window);
        // Shown first, so controls placed by layouts have their final geometry.
        form->show(); // lays out the controls that sit in layouts
        int checked = 0;
        for (const auto &showView : viewsOf(f, window)) {
            showView();
            for (QWidget *control : form->findChildren<QWidget *>()) {
                // Only controls visible in the current view are checked; the other views come
                // round in later passes.
                if (!control->isVisibleTo(&*form))
                    continue;
                const std::optional<Caption> caption = captionOf(control);
                if (!caption)
                    continue;
                ++checked;
                const QString what =
                    QStringLiteral("%1 \"%2\"").arg(control->objectName(), caption->text);
                QVERIFY2(caption->place.contains(caption->needed),
                         qPrintable(QStringLiteral("%1 needs %2 x %3 px, has %4 x %5")
                                        .arg(what)
                                        .arg(caption->needed.width())
                                        .arg(caption->needed.height())
                                        .arg(caption->place.width())
                                        .arg(caption->place.height())));
                // The rectangle the text needs, not the whole control, must be free of siblings
                // stacked above it.
                const QStringList covering = coveringSiblings(control, caption->needed);
                QVERIFY2(covering.isEmpty(),
                         qPrintable(what + QStringLiteral(" is covered by ") + covering.join(',')));
            }
        }
        // At least one caption must be found, so the test cannot pass by finding nothing.
        QVERIFY(checked > 0);
    }

    // The layouts' sans serif is missing on Linux; what stands in must be a metric match of
    // Arial, not the platform's wider fallback, in every window.
    void windowsUseAMetricMatchOfArial()
    {
        AppFixture f;
        // These families share Arial's metrics, so captions sized for Arial still fit.
        const QStringList matches = { "Liberation Sans", "Arimo", "Arial" };
        for (const WindowId id : EveryWindow) {
            OpenWindow form(f, id);
            const QFontInfo font(form->font());
            QVERIFY2(matches.contains(font.family()), qPrintable(font.family()));
            QCOMPARE(font.pointSize(), 8);
        }
    }

    void bordersAndCaptionBars_data()
    {
        QTest::addColumn<WindowId>("window");
        QTest::addColumn<bool>("captionBar");
        QTest::addColumn<bool>("drawnBorder");
        QTest::newRow("Splash") << WindowId::Splash << false << true;
        QTest::newRow("Main") << WindowId::Main << true << false;
        QTest::newRow("Login") << WindowId::Login << true << false;
        QTest::newRow("Options") << WindowId::Options << true << false;
        QTest::newRow("Compress") << WindowId::Compress << true << false;
        QTest::newRow("About") << WindowId::About << true << false;
    }
    void bordersAndCaptionBars()
    {
        QFETCH(WindowId, window);
        QFETCH(bool, captionBar);
        QFETCH(bool, drawnBorder);
        AppFixture f;
        OpenWindow form(f, window);
        // Nothing asks any window to stay above other programs' windows.
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // A window has a caption bar exactly when it is not frameless.
        QCOMPARE(!form->windowFlags().testFlag(Qt::FramelessWindowHint), captionBar);

        const QImage picture = form->grab().toImage();
        // The client area in the form's coordinates, compared below against the form's own
        // rectangle.
        const QRect client(form->client()->mapTo(&*form, QPoint()), form->client()->size());
        if (!drawnBorder) {
            // Without a drawn border, the client area starts at the left edge and reaches the
            // bottom.
            QCOMPARE(client.topLeft(), QPoint(0, form->height() - client.height()));
            return;
        }
        // A drawn border is a 1-pixel frame: the client area is inset by one on every side, four
        // edge pixels have the shadow colour, and the centre does not.
        QCOMPARE(client, form->rect().adjusted(1, 1, -1, -1));
        const QRgb frameColor = form->palette().color(QPalette::Active, QPalette::Shadow).rgb();
        for (const QPoint &edge :
             { QPoint(0, 0), QPoint(form->width() - 1, 0), QPoint(0, form->height() / 2),
               QPoint(form->width() / 2, form->height() - 1) })
            QCOMPARE(picture.pixel(edge), frameColor);
        QVERIFY(picture.pixel(client.center()) != frameColor);
    }

    void pleaseWaitShowsItsWholeMessageWithoutScrollBars()
    {
        AppFixture f;
        auto &compress = f.registry.get<windows::Compress>(WindowId::Compress);
        // Stopped so that its timeouts cannot act on the window while the test reads it.
        compress.Timer1->stop();
        compress.show();
        QPlainTextEdit *text = compress.Text1;
        // The message is 222 characters with three CR LF pairs; the box stores each pair as one
        // break, so it holds 3 fewer.
        QCOMPARE(text->toPlainText().size() + 3, 222); // the box keeps each CR LF as one break
        QVERIFY(!text->verticalScrollBar()->isVisible());
        QVERIFY(!text->horizontalScrollBar()->isVisible());
        // A maximum of 0 means there is nothing to scroll, even if a bar would be hidden.
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        const QSizeF laidOut = text->document()->documentLayout()->documentSize();
        // The plain-text layout counts lines; each is one font height.
        const qreal height = laidOut.height() * QFontMetricsF(text->font()).lineSpacing()
            + 2 * text->document()->documentMargin();
        QVERIFY2(height <= text->viewport()->height(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px")
                                .arg(height)
                                .arg(text->viewport()->height())));
    }

    // A window centred before its first show stands where centring after the show puts it:
    // its outer size counts the border and caption bar that the window manager adds.
    void centringBeforeTheFirstShowCountsTheFrame_data() { addEveryWindow(); }
    void centringBeforeTheFirstShowCountsTheFrame()
    {
        QFETCH(WindowId, window);
        AppFixture f;
        // A window already shown tells the frame that this desktop puts around windows.
        runtime::Form &shown =
            f.registry.window(window == WindowId::About ? WindowId::Login : WindowId::About);
        shown.show();

        OpenWindow form(f, window);
        // Still hidden here, so the first centring must estimate the frame.
        QVERIFY(!form->isVisible());
        f.app.CenterForm(*form);
        const QPointF beforeShow(form->Left(), form->Top());
        form->show();
        // Splash has no frame to compare; every other window's frame must match the reference
        // window's.
        if (window != WindowId::Splash)
            QCOMPARE(runtime::windowFrameMargins(*form), runtime::windowFrameMargins(shown));
        f.app.CenterForm(*form);
        // Centring after the show must not move the window, which proves the estimate before the
        // show was right.
        QCOMPARE(QPointF(form->Left(), form->Top()), beforeShow);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The frame's vertical centre lies within a pixel of the screen's.
        QVERIFY(qAbs(form->frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    // With nothing shown yet to ask, a framed window still counts a caption bar.
    void aWindowCentredFirstCountsTheUsualCaptionBar()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        const QMargins frame = runtime::windowFrameMargins(main);
        // A top margin larger than the bottom shows that a caption bar is counted even though
        // nothing has been shown yet.
        QVERIFY(frame.top() > frame.bottom());
        // The outer height in twips is the client height plus both margins, times 15.
        QCOMPARE(main.outerHeightTwips(), (main.height() + frame.top() + frame.bottom()) * 15.0);
        windows::Splash splash(f.registry, f.app);
        // Splash is frameless, so it counts no margins at all.
        QCOMPARE(runtime::windowFrameMargins(splash), QMargins());
    }
};

NEVRIN_REGISTER_TEST(TestWindowLayouts)
#include "tst_window_layouts.moc"
