#pragma once

#include <QWidget>
#include <vector>

namespace controls {
class DataControl;
}

namespace app {

// What the module's procedures need of the diary window. The window implements it, so that
// this layer reaches the window without knowing the layer above.
class DiaryWindow
{
public:
    virtual ~DiaryWindow() = default;

    // The page groups, each in the order in which its procedures show and hide it.
    virtual std::vector<QWidget *> welcomePage() const = 0;
    virtual std::vector<QWidget *> menuPage() const = 0;
    virtual std::vector<QWidget *> entryEditor() const = 0;
    virtual void setDataBarOn(bool on) = 0;

    // The data control through which the window holds the diary open.
    virtual controls::DataControl &dataControl() const = 0;
};

} // namespace app
