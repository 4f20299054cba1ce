#pragma once

#include "message_boxes.h"
#include "program_control.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace runtime {

// Every event handler runs through here. An error that escapes a handler is shown in a
// message box with its number and text, then the program ends with a non-zero status; no
// exception ever reaches Qt's event loop.
class UncaughtErrorPath
{
public:
    UncaughtErrorPath(MessageBoxes &messages, ProgramControl &program);

    void run(const std::function<void()> &handler) noexcept;

    // Connects a signal to a handler that runs through run().
    template<typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection connect(const Sender *sender, Signal signal, const QObject *context,
                                    Handler handler)
    {
        return QObject::connect(
            sender, signal, context, [this, handler = std::move(handler)](auto &&...args) {
                run([&] {
                    // A handler may take the signal's arguments or none.
                    if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                        handler(std::forward<decltype(args)>(args)...);
                    else
                        handler();
                });
            });
    }

    // The text of the message box for an uncaught error.
    static QString messageFor(int number, const QString &text);

private:
    void endWithError(int number, const QString &text) noexcept;

    MessageBoxes &m_messages;
    ProgramControl &m_program;
};

} // namespace runtime
