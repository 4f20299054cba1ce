#pragma once

#include "data_control.h"

#include "runtime/label.h"

namespace controls {

// A label bound to a field of a data control: it shows the field, and what its caption holds
// when the record is saved is what the field receives.
class BoundLabel : public runtime::Label
{
    Q_OBJECT
public:
    explicit BoundLabel(QWidget *parent);

    FieldBinding binding();

private:
    QString m_shown;
};

} // namespace controls
