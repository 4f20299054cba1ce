#include "conversions.h"

#include "run_time_error.h"

#include <cmath>

namespace runtime {

namespace {

bool parseNumber(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(parsed)) {
        *value = parsed;
        return true;
    }
    return false;
}

} // namespace

Boolean textToBoolean(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return BoolTrue;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return BoolFalse;
    double number = 0;
    if (parseNumber(trimmed, &number))
        return toBoolean(number != 0);
    throw RunTimeError(ErrorNumber::TypeMismatch);
}

qint16 textToInteger(const QString &text)
{
    double number = 0;
    if (!parseNumber(text, &number))
        throw RunTimeError(ErrorNumber::TypeMismatch);
    const double rounded = std::nearbyint(number); // the default rounding mode: half to even
    if (rounded < -32768.0 || rounded > 32767.0)
        throw RunTimeError(ErrorNumber::Overflow);
    return static_cast<qint16>(rounded);
}

QString booleanToText(Boolean value)
{
    return value != BoolFalse ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace runtime
