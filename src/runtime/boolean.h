#pragma once

#include <QtGlobal>

namespace runtime {

// The old runtime's Boolean: a 16-bit integer holding -1 for true and 0 for false. The shared
// variables keep this form because settings and callers compare with exactly these values.
using Boolean = qint16;
inline constexpr Boolean BoolTrue = -1;
inline constexpr Boolean BoolFalse = 0;

inline constexpr Boolean toBoolean(bool value)
{
    return value ? BoolTrue : BoolFalse;
}

} // namespace runtime
