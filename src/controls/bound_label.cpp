/*
 * Binds a label's caption to a field, counting the caption changed once it differs from what was
 * last set.
 */
#include "bound_label.h"

namespace controls {

BoundLabel::BoundLabel(QWidget *parent)
    : runtime::Label(QString(), parent)
{ }

FieldBinding BoundLabel::binding()
{
    return FieldBinding {
        [this] { return text(); },
        [this](const QString &value) {
            setText(value);
            m_shown = value;
        },
        [this] { return text() != m_shown; },
    };
}

} // namespace controls
