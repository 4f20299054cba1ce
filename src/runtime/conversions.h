#pragma once

#include "boolean.h"

#include <QString>

namespace runtime {

// Conversions of a settings text, as the old runtime made them. Both raise a run-time error
// for a text they do not accept: type mismatch for no number or no Boolean, overflow for a
// number outside the 16-bit range.

// "True"/"False" in any letter case, or a number (0 is False, any other is True).
Boolean textToBoolean(const QString &text);

// A whole number from -32768 to 32767; a fraction is rounded half to even first.
qint16 textToInteger(const QString &text);

// "True" or "False", the form in which a Boolean is written.
QString booleanToText(Boolean value);

} // namespace runtime
