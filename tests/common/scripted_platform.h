#pragma once

#include "runtime/clock.h"
#include "runtime/file_dialogs.h"
#include "runtime/message_boxes.h"
#include "runtime/platform.h"
#include "runtime/program_control.h"

#include <QCoreApplication>
#include <QDate>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

// Scripted stand-ins for what the program takes from the machine, so that tests control
// the answers of message boxes and file dialogs, the time of day and the end of the program.
namespace testsupport {

struct ShownMessage
{
    QString prompt;
    int style = 0;
    QString title;
};

class ScriptedMessageBoxes : public runtime::MessageBoxes
{
public:
    void msgBox(const QString &prompt, int style, const QString &title) override
    {
        messages.push_back({ prompt, style, title });
    }

    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override
    {
        inputs.push_back({ prompt, 0, title });
        lastInputDefault = defaultText;
        if (inputAnswers.empty())
            return QString(); // Cancel
        const QString answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }

    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> inputs;
    std::deque<QString> inputAnswers; // answers for the next input boxes; none means Cancel
    QString lastInputDefault;
};

// Time moves only when the program waits: every wait advances the clock by `step` seconds
// (never beyond the wait asked for) and runs the events already pending.
class ScriptedClock : public runtime::Clock
{
public:
    QDate today() const override { return date; }
    double secondsSinceMidnight() const override { return seconds; }
    void runPendingEvents(double maxWaitSeconds) override
    {
        ++waits;
        QCoreApplication::processEvents();
        seconds += std::min(step, std::max(maxWaitSeconds, 0.0));
        if (seconds >= 86400.0)
            seconds -= 86400.0;
    }

    QDate date { 2026, 3, 7 };
    double seconds = 12 * 3600.0;
    double step = 0.25;
    int waits = 0;
};

struct SaveDialogCall
{
    QString title;
    QString filters;
    QString proposedName;
};

// A printer dialog's answer: the document goes as PDF into pdfFile, copies as given.
struct PrinterAnswer
{
    QString pdfFile;
    int copies = 1;
};

class ScriptedFileDialogs : public runtime::FileDialogs
{
public:
    std::optional<QString> saveFileName(const QString &title, const QString &filters,
                                        const QString &proposedName) override
    {
        saveCalls.push_back({ title, filters, proposedName });
        if (saveAnswers.empty())
            return std::nullopt; // Cancel
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<int> choosePrinter(QPrinter *printer) override
    {
        lastPrinter = printer;
        copiesOffered.push_back(printer->copyCount());
        if (printerAnswers.empty())
            return std::nullopt; // Cancel
        const PrinterAnswer answer = printerAnswers.front();
        printerAnswers.pop_front();
        // As Qt's dialog does: the choice is written into the printer itself.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(answer.pdfFile);
        printer->setCopyCount(answer.copies);
        return answer.copies;
    }

    std::vector<SaveDialogCall> saveCalls;
    std::deque<QString> saveAnswers; // paths for the next save dialogs; none means Cancel
    std::vector<int> copiesOffered; // the copies each printer dialog opened with
    std::deque<PrinterAnswer> printerAnswers; // none means Cancel
    QPrinter *lastPrinter = nullptr;
};

class ScriptedProgram : public runtime::ProgramControl
{
public:
    void endNow(int status) override
    {
        endedWith = status;
        throw runtime::ProgramEnded { status };
    }
    void noWindowLoaded() override { ++noWindowCalls; }

    std::optional<int> endedWith;
    int noWindowCalls = 0;
};

// One of each, with a settings file and a program folder in a test's temporary folder.
struct ScriptedPlatform
{
    explicit ScriptedPlatform(const QString &folder)
        : platform { messages, clock, program, dialogs, folder + QStringLiteral("/settings.ini"),
                     folder }
    { }

    ScriptedMessageBoxes messages;
    ScriptedClock clock;
    ScriptedProgram program;
    ScriptedFileDialogs dialogs;
    runtime::Platform platform;
};

} // namespace testsupport
