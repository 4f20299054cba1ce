#pragma once

#include "file_dialogs.h"

namespace runtime {

// The save dialog on QFileDialog and the printer dialog on QPrintDialog, over the active
// window.
class QtFileDialogs : public FileDialogs
{
public:
    std::optional<QString> saveFileName(const QString &title, const QString &filters,
                                        const QString &proposedName) override;
    std::optional<int> choosePrinter(QPrinter *printer) override;
};

} // namespace runtime
