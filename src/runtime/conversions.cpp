#include "conversions.h"

#include "run_time_error.h"

#include <cmath>

namespace runtime {

namespace {

// The number a text holds. A number too large even for a double (309 digits or more) is
// still a number: it overflows, it is no type mismatch.
double parseNumber(const QString &text)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(parsed))
        return parsed;
    if (std::isinf(parsed))
        throw RunTimeError(ErrorNumber::Overflow);
    throw RunTimeError(ErrorNumber::TypeMismatch);
}

} // namespace

Boolean textToBoolean(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return BoolTrue;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return BoolFalse;
    return toBoolean(parseNumber(trimmed) != 0);
}

qint16 textToInteger(const QString &text)
{
    const double rounded = std::nearbyint(parseNumber(text)); // default rounding: half to even
    if (rounded < -32768.0 || rounded > 32767.0)
        throw RunTimeError(ErrorNumber::Overflow);
    return static_cast<qint16>(rounded);
}

QString booleanToText(Boolean value)
{
    return value != BoolFalse ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace runtime
