#pragma once

#include <QString>
#include <optional>

class QPrinter;

namespace runtime {

// The modal save and printer dialogs. The real one shows Qt's dialogs; tests script the
// answers.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Asks for the path of a file to write, proposing proposedName; filters are in Qt's form
    // ("Text Document (*.txt)", several joined by ";;"). No extension is added to what the
    // user types, and an existing file is taken without a question. Nothing when cancelled.
    virtual std::optional<QString> saveFileName(const QString &title, const QString &filters,
                                                const QString &proposedName) = 0;

    // Lets the user pick the printer, and its options, that printer prints on. Gives the
    // number of copies chosen, or nothing when cancelled.
    virtual std::optional<int> choosePrinter(QPrinter *printer) = 0;
};

} // namespace runtime
