/*
 * Checks app::Draw3DLines on a form whose palette uses colours found nowhere else, so each pixel
 * of a grab tells which palette entry or line painted it. Each slot builds a Fixture, adds line
 * controls and other widgets, and grabs the client area before and after the call. The main slot
 * derives the expected image from the before image: each pixel in a line's own colour becomes
 * InactiveCaption, and its neighbour below or to the right becomes CaptionText. Other slots cover
 * relief that outlives a repaint and a moved line, hidden lines, forms without lines, and the
 * order controls() keeps.
 */
#include "app/draw_3d_lines.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "runtime/line_control.h"
#include "runtime/uncaught_error_path.h"
#include "runtime/window_registry.h"
#include "scripted_platform.h"
#include "test_registry.h"

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The value every line control's BorderColor must hold once Draw3DLines has run, compared as a raw
// number.
constexpr quint32 InactiveTitleBar = 0x80000003u;

// Colours of our own, so that a pixel tells which colour scheme entry painted it.
const QColor Background(236, 233, 216);
// Installed as the palette's inactive Highlight; the expected image gives it to every pixel a line
// covered before the call.
const QColor InactiveCaption(64, 96, 128);
// Installed as the active HighlightedText; the expected image gives it to the pixel one step below
// or to the right of each line pixel.
const QColor CaptionText(250, 240, 20);

// Members are built in declaration order, so dir exists before platform takes its path, and
// platform exists before errors and registry use its parts.
struct Fixture
{
    Fixture()
        : platform(dir.path())
        , errors(platform.messages, platform.program)
        , registry(platform.program, errors)
        , window(std::make_unique<runtime::Form>(registry, runtime::WindowId::Main, Qt::Window))
    {
        // The palette is set before anything is shown, so the first paint already uses these
        // colours.
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Background);
        palette.setColor(QPalette::Inactive, QPalette::Highlight, InactiveCaption);
        palette.setColor(QPalette::Active, QPalette::HighlightedText, CaptionText);
        window->setPalette(palette);
        window->setClientSizeTwips(3600, 3000); // 240 x 200 pixels
    }

    QImage grab() const
    {
        // Only the client area is grabbed, converted to RGB32 so its pixels compare directly with
        // QColor::rgb() values, which carry full alpha.
        return window->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void show()
    {
        window->show();
        // Waits for exposure so that a later grab sees painted pixels.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    runtime::Label *addLabel(const QString &caption, double left, double top)
    {
        auto *label = new runtime::Label(caption, window->client());
        // Every label is 900 by 300 twips, which is 60 by 20 pixels.
        runtime::Form::place(label, left, top, 900, 300);
        return label;
    }

    QTemporaryDir dir;
    testsupport::ScriptedPlatform platform;
    runtime::UncaughtErrorPath errors;
    runtime::WindowRegistry registry;
    std::unique_ptr<runtime::Form> window;
};

// Twips to the pixel that holds them, halves rounded up.
int pixel(double twips)
{
    // Example: 2410 twips is 160.67 pixels, and adding 0.5 then flooring gives 161, while 2400
    // gives exactly 160.
    return int(std::floor(twips / 15.0 + 0.5));
}

// One line's end points in twips, the side its relief is expected on, and its colour.
struct LineCase
{
    const char *name;
    double x1, y1, x2, y2;
    QPoint offset; // where the second line must lie: one pixel below or to the right
    QColor color; // the line's own colour before the relief, unique to it
};

const QPoint Below(0, 1);
const QPoint Right(1, 0);

// Lines kept apart from each other and from the labels between them, so that every pixel
// belongs to one of them or to nothing.
const std::vector<LineCase> &lineCases()
{
    // Mostly horizontal lines expect their relief below and mostly vertical ones to the right, as
    // do the square and no-length cases. In the last row, 5 twips across by 3 down expects Below,
    // although both ends map to pixel 200,140.
    static const std::vector<LineCase> cases = {
        { "horizontal", 300, 300, 1500, 300, Below, QColor(255, 0, 0) },
        { "horizontal, right to left", 3300, 600, 2100, 600, Below, QColor(0, 160, 0) },
        { "vertical", 300, 900, 300, 2100, Right, QColor(0, 0, 255) },
        { "vertical, bottom to top", 750, 2100, 750, 900, Right, QColor(255, 0, 255) },
        { "square", 1200, 900, 1800, 1500, Right, QColor(0, 200, 200) },
        { "square, reversed", 2700, 1500, 2100, 900, Right, QColor(128, 64, 0) },
        { "no length", 3300, 1200, 3300, 1200, Right, QColor(100, 0, 160) },
        { "shallow slope", 1200, 2400, 3300, 2700, Below, QColor(255, 128, 0) },
        { "steep slope", 300, 2400, 600, 2900, Right, QColor(0, 90, 140) },
        // Twips decide the direction, not pixels: these two fall within one pixel each way.
        { "under a pixel wide, taller", 2400, 1800, 2410, 2100, Right, QColor(160, 160, 0) },
        { "one pixel, wider", 3000, 2100, 3005, 2103, Below, QColor(0, 128, 64) },
    };
    return cases;
}

quint32 colorNumber(const QColor &color)
{
    // Packs red into the low byte, then green, then blue, the layout passed to setBorderColor. Red
    // 255 gives 0xFF, and blue 255 gives 0xFF0000.
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

} // namespace

class TestDraw3DLines : public QObject
{
    Q_OBJECT
private slots:
    // Puts every case on one form, with labels before and after the lines and a button among them,
    // and requires the call to change only line colours and relief pixels.
    void eachLineGetsItsReliefAndNothingElseChanges()
    {
        Fixture f;
        std::vector<runtime::LineControl *> lines;
        auto *firstLabel = f.addLabel(QStringLiteral("Before"), 1800, 0);
        for (const LineCase &c : lineCases()) {
            // Lines are created after the first label and before the last one, so the form's
            // controls are mixed.
            auto *line = new runtime::LineControl(*f.window);
            line->setEnds(c.x1, c.y1, c.x2, c.y2);
            line->setBorderColor(colorNumber(c.color));
            lines.push_back(line);
        }
        // Other controls between the lines, in a corner that no line reaches.
        auto *button = new QPushButton(QStringLiteral("OK"), f.window->client());
        // At 2700,2850 twips the button covers pixels 180 to 240 across and 190 to 200 down. That
        // is right of the steep slope and below the shallow one, which ends at row 180.
        runtime::Form::place(button, 2700, 2400 + 450, 900, 150);
        auto *lastLabel = f.addLabel(QStringLiteral("After"), 2700, 0);
        // Saved to show that the call moves no widget.
        const QRect buttonGeometry = button->geometry();
        f.show();
        // In this grab each line still shows its own unique colour.
        const QImage before = f.grab();

        app::Draw3DLines(*f.window);
        const QImage after = f.grab();

        for (runtime::LineControl *line : lines)
            QCOMPARE(line->BorderColor(), InactiveTitleBar);
        QCOMPARE(firstLabel->text(), QStringLiteral("Before"));
        QCOMPARE(lastLabel->text(), QStringLiteral("After"));
        QCOMPARE(button->geometry(), buttonGeometry);

        // The expected image starts as the before image, and only line pixels and their neighbours
        // are rewritten.
        QImage expected = before;
        for (const LineCase &c : lineCases()) {
            QRect drawn;
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x) {
                    // A line is found by its unique colour, and drawn grows to the bounding box of
                    // those pixels.
                    if (before.pixel(x, y) != c.color.rgb())
                        continue;
                    drawn |= QRect(x, y, 1, 1);
                    expected.setPixel(x, y, InactiveCaption.rgb());
                    const QPoint beside = QPoint(x, y) + c.offset;
                    // A neighbour outside the 240 by 200 image is skipped rather than written.
                    if (expected.rect().contains(beside))
                        expected.setPixel(beside, CaptionText.rgb());
                }
            }
            // The line covers its end points, both included, before and after the relief.
            const QRect ends(
                QPoint(std::min(pixel(c.x1), pixel(c.x2)), std::min(pixel(c.y1), pixel(c.y2))),
                QPoint(std::max(pixel(c.x1), pixel(c.x2)), std::max(pixel(c.y1), pixel(c.y2))));
            // Example: the vertical case runs from 300,900 to 300,2100 twips, so its pixels must
            // fill exactly column 20, rows 60 to 140.
            QVERIFY2(drawn == ends, c.name);
        }
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                // The first differing pixel fails the slot, reporting its position and both
                // colours.
                if (after.pixel(x, y) != expected.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(QColor(after.pixel(x, y)).name(),
                                              QColor(expected.pixel(x, y)).name())));
                }
            }
        }
    }

    // A line at row 20, columns 20 to 100, is treated, then moved to row 100 before the form
    // repaints.
    void reliefLinesStayOnTheWindow()
    {
        // The second lines belong to the window's surface: they survive a repaint, and they
        // stay where they were drawn when the line control moves away.
        Fixture f;
        auto *line = new runtime::LineControl(*f.window);
        line->setEnds(300, 300, 1500, 300);
        f.show();
        app::Draw3DLines(*f.window);
        line->setEnds(300, 1500, 1500, 1500);
        f.window->repaint();
        const QImage image = f.grab();
        for (int x = 20; x <= 100; ++x) {
            // Row 21 keeps the relief. Row 20 shows background, because the line's own pixels
            // moved with it. Row 100 shows the moved line in the inactive colour.
            QCOMPARE(QColor(image.pixel(x, 21)), CaptionText);
            QCOMPARE(QColor(image.pixel(x, 20)), Background);
            QCOMPARE(QColor(image.pixel(x, 100)), InactiveCaption);
        }
    }

    // The hidden line covers column 20, rows 20 to 100. It paints nothing itself, yet it still
    // gets the new colour and a relief to its right.
    void hiddenLineIsStillTreated()
    {
        Fixture f;
        auto *line = new runtime::LineControl(*f.window);
        line->setEnds(300, 300, 300, 1500);
        line->hide();
        f.show();
        app::Draw3DLines(*f.window);
        const QImage image = f.grab();
        QCOMPARE(line->BorderColor(), InactiveTitleBar);
        QCOMPARE(QColor(image.pixel(20, 50)), Background); // the hidden line itself
        QCOMPARE(QColor(image.pixel(21, 50)), CaptionText);
    }

    void windowWithoutLinesIsLeftAlone_data()
    {
        QTest::addColumn<bool>("withControls");
        QTest::newRow("no controls") << false;
        QTest::newRow("controls but no line") << true;
    }

    // With no line control, the grab after the call must equal the one before, with or without
    // other widgets.
    void windowWithoutLinesIsLeftAlone()
    {
        QFETCH(bool, withControls);
        Fixture f;
        if (withControls) {
            f.addLabel(QStringLiteral("Label1"), 300, 300);
            auto *button = new QPushButton(QStringLiteral("Command1"), f.window->client());
            runtime::Form::place(button, 300, 900, 1200, 450);
        }
        f.show();
        const QImage before = f.grab();
        app::Draw3DLines(*f.window);
        QCOMPARE(f.grab(), before);
    }

    // controls() lists children in creation order whatever their stacking, and drops a deleted
    // child.
    void controlsKeepTheOrderTheyCameIn()
    {
        Fixture f;
        auto *first = f.addLabel(QStringLiteral("1"), 0, 0);
        auto *line = new runtime::LineControl(*f.window);
        auto *last = f.addLabel(QStringLiteral("3"), 0, 600);
        first->raise(); // brought to the front: drawn last, still counted first
        QCOMPARE(f.window->controls(), (QList<QWidget *> { first, line, last }));
        delete line;
        QCOMPARE(f.window->controls(), (QList<QWidget *> { first, last }));
    }
};

NEVRIN_REGISTER_TEST(TestDraw3DLines)
#include "tst_draw_3d_lines.moc"
