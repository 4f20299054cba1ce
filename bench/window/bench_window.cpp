// The diary window as a user meets it, offscreen: stepping onto an entry until its first page
// is painted, and saving it, for a 5 MB entry and a typical 1.5 KB one. The second argument
// turns the accessibility bridge's events on, as a screen reader (or the end-to-end tests)
// would.

#include "app_fixture.h"

#include "store/database.h"
#include "store/record_set.h"

#include "offscreen_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace {

// A long entry as a word processor writes it: a font and colour table, then sentences in
// several styles, with accented letters as code page bytes and other scripts as \u escapes.
QByteArray longEntry(qsizetype targetSize)
{
    static constexpr std::array sentences = {
        "The train was late again, so I read on the platform. ",
        "{\\b Remember:} the dentist on {\\i Thursday} at nine. ",
        "We ate at the caf\\'e9 by the river; the cr\\'e8me br\\'fbl\\'e9e was perfect. ",
        "{\\cf1 Anna} wrote from \\u20140?\\u20140? and sent a photograph of the harbour. ",
        "{\\f1\\fs24 A line copied from the book:} {\\ul nothing is lost, only put away.} ",
        "It rained all afternoon and the garden finally looks green. ",
        "\\u8220?We will see,\\u8221? said Dad, which always means yes. ",
    };
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                   "{\\f1\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue160;}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    for (int day = 1; rtf.size() < targetSize; ++day) {
        rtf += "{\\b Day " + QByteArray::number(day) + "}\\par ";
        for (int sentence = 0; sentence < 9; ++sentence)
            rtf += sentences[(day * 3 + sentence) % sentences.size()];
        rtf += day % 4 == 0 ? "\\par\\pard\\qc * * *\\par\\pard " : "\\par ";
    }
    rtf += "}\r\n";
    return rtf;
}

// About 1.5 KB: a few paragraphs with a bold and an italic word.
QByteArray typicalEntry()
{
    QByteArray rtf = longEntry(1100);
    rtf.chop(3);
    return rtf + "{\\i Good night.}\\par}\r\n";
}

// Main on a diary of three entries, the measured one in the middle, its entry editor shown
// on the screen and the middle entry current.
class WindowOnEntry
{
public:
    explicit WindowOnEntry(const QByteArray &entry)
        : m_entrySize(entry.size())
    {
        {
            store::Database database(m_fixture.diaryPath().toStdString());
            store::RecordSet records(database, store::DateOrder::MonthDayYear);
            const std::array<std::string, 3> entries = { "{\\rtf1 The day before.}",
                                                         entry.toStdString(),
                                                         "{\\rtf1 The day after.}" };
            for (size_t index = 0; index < entries.size(); ++index) {
                records.AddNew();
                records.setEntryDate("1-" + std::to_string(index + 1) + "-2025");
                records.setEntry(entries[index]);
                records.Update();
            }
        }
        m_main = &m_fixture.loadMain();
        m_main->show();
        m_fixture.handle([this] { m_main->Label40_Click(2); }); // Read Entry
        settle();
        m_fixture.handle([this] { m_main->Data1->Recordset().MoveNext(); });
        settle();
    }

    windows::Main &main() { return *m_main; }
    qsizetype entrySize() const { return m_entrySize; }

    template<typename Handler> void handle(Handler &&handler)
    {
        m_fixture.handle(std::forward<Handler>(handler));
        if (m_fixture.scripted.program.endedWith || !m_fixture.scripted.messages.messages.empty())
            throw std::runtime_error("the window reported an error");
    }

    // What the user waits for: the events the step left, and the entry's first page painted.
    void settle()
    {
        QCoreApplication::processEvents();
        m_main->Entry->viewport()->repaint();
    }

private:
    AppFixture m_fixture;
    windows::Main *m_main = nullptr;
    qsizetype m_entrySize;
};

QByteArray entryOfSize(qsizetype size)
{
    return size > 4096 ? longEntry(size) : typicalEntry();
}

// Runs measure once an iteration, each time after prepare (not measured), with the
// accessibility bridge's events on or off as the second argument says.
template<typename Prepare, typename Measure>
void measureOnEntry(benchmark::State &state, Prepare prepare, Measure measure)
{
    WindowOnEntry window(entryOfSize(state.range(0)));
    QAccessible::setActive(state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(window);
        window.settle();
        state.ResumeTiming();
        measure(window);
        window.settle();
    }
    QAccessible::setActive(false);
    state.counters["entry_bytes"] = double(window.entrySize());
}

void step(WindowOnEntry &window, void (controls::BoundRecordset::*move)())
{
    window.handle([&] { (window.main().Data1->Recordset().*move)(); });
}

void saveButton(WindowOnEntry &window)
{
    window.handle([&] { window.main().Command3_Click(); });
}

// A character typed at the end of the entry.
void typeAtTheEnd(WindowOnEntry &window)
{
    window.main().Entry->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.main().Entry, "x");
}

bool wholeEntryLaidOut(WindowOnEntry &window)
{
    const QTextLayout *last = window.main().Entry->document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

// From the day before onto the entry, until its first page is painted.
void showEntry(benchmark::State &state)
{
    measureOnEntry(
        state, [](WindowOnEntry &window) { step(window, &controls::BoundRecordset::MovePrevious); },
        [](WindowOnEntry &window) { step(window, &controls::BoundRecordset::MoveNext); });
}

// From the day before onto the entry, until the box has laid out all of it: the part past
// the first page is laid out in steps between other events. The longest step is the longest
// the window cannot answer the user.
void layOutEntry(benchmark::State &state)
{
    double longestTurn = 0;
    measureOnEntry(
        state, [](WindowOnEntry &window) { step(window, &controls::BoundRecordset::MovePrevious); },
        [&](WindowOnEntry &window) {
            step(window, &controls::BoundRecordset::MoveNext);
            QElapsedTimer turn;
            while (!wholeEntryLaidOut(window)) {
                turn.start();
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
            }
        });
    state.counters["longest_turn_ms"] = longestTurn;
}

// The Save button on the entry as it was read.
void saveUnedited(benchmark::State &state)
{
    measureOnEntry(
        state, [](WindowOnEntry &) {}, saveButton);
}

// The Save button after a character was typed.
void saveEdited(benchmark::State &state)
{
    measureOnEntry(state, typeAtTheEnd, saveButton);
}

// One character typed at the end of the entry, until it is painted.
void typeKey(benchmark::State &state)
{
    measureOnEntry(
        state, [](WindowOnEntry &window) { window.main().Entry->moveCursor(QTextCursor::End); },
        [](WindowOnEntry &window) { QTest::keyClicks(window.main().Entry, "x"); });
}

constexpr int64_t Large = 5 * 1024 * 1024;
constexpr int64_t Typical = 1536;

void sizesAndAccessibility(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({ "bytes", "a11y" });
    for (int64_t size : { Typical, Large })
        for (int64_t accessibility : { 0, 1 })
            benchmark->Args({ size, accessibility });
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(showEntry)->Apply(sizesAndAccessibility);
BENCHMARK(layOutEntry)->Apply(sizesAndAccessibility);
BENCHMARK(saveUnedited)->Apply(sizesAndAccessibility);
BENCHMARK(saveEdited)->Apply(sizesAndAccessibility);
BENCHMARK(typeKey)->Apply(sizesAndAccessibility);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
