#pragma once

namespace store {

// The order of day, month and year in the user's short dates, as the locale gives it.
enum class DateOrder {
    MonthDayYear,
    DayMonthYear,
    YearMonthDay,
};

} // namespace store
