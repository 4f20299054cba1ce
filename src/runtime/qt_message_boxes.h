#pragma once

#include "message_boxes.h"

namespace runtime {

// Message and input boxes on QMessageBox and QInputDialog, over the active window.
class QtMessageBoxes : public MessageBoxes
{
public:
    void msgBox(const QString &prompt, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
};

} // namespace runtime
