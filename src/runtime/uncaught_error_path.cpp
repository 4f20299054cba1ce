#include "uncaught_error_path.h"

#include "run_time_error.h"

#include <cstdlib>

namespace runtime {

namespace {
constexpr int InternalErrorNumber = 51; // "Internal error": a failure with no number of its own
}

UncaughtErrorPath::UncaughtErrorPath(MessageBoxes &messages, ProgramControl &program)
    : m_messages(messages)
    , m_program(program)
{ }

void UncaughtErrorPath::run(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const ProgramEnded &) {
        // The program was told to end; nothing more of the handler runs.
    } catch (const RunTimeError &error) {
        endWithError(error.code(), error.text());
    } catch (const std::exception &error) {
        endWithError(InternalErrorNumber, QString::fromUtf8(error.what()));
    }
}

QString UncaughtErrorPath::messageFor(int number, const QString &text)
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(number).arg(text);
}

void UncaughtErrorPath::endWithError(int number, const QString &text) noexcept
{
    try {
        m_messages.msgBox(messageFor(number, text), MsgBoxStyle::Critical);
        m_program.endNow(1);
    } catch (const ProgramEnded &) {
    } catch (...) {
        std::abort(); // the error path itself failed: nothing is left that could report it
    }
}

} // namespace runtime
