#pragma once

#include <QString>

namespace runtime {

// Styles of a message box, as numbers the old runtime used; a style is the sum of a button
// set and an icon.
namespace MsgBoxStyle {
inline constexpr int OkOnly = 0;
inline constexpr int Critical = 16;
inline constexpr int Exclamation = 48;
} // namespace MsgBoxStyle

// The program's application title, shown by a message box that gives no title of its own.
inline const QString ApplicationTitle = QStringLiteral("Nevrin 96");

// Modal message and input boxes. The real one shows Qt dialogs; tests script the answers.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;

    // Shows the prompt and waits for the user; an empty title shows the application title.
    virtual void msgBox(const QString &prompt, int style, const QString &title = QString()) = 0;

    // Asks for a line of text; Cancel gives the empty text.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
};

} // namespace runtime
