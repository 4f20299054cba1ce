/*
 * Turns a short date as the user types it into a sortable integer key, or NotADateSortKey when it
 * is no real date. Numeric forms are tried first: they are split into three digit fields and
 * ordered by their digit counts and the locale's DateOrder. Text that fails that is read as a date
 * with an English month name. Either path yields a Date that isValid checks against the calendar
 * before the key is built. sortScheme gives each DateOrder its own tag.
 */
#include "date_sort_key.h"

#include <array>
#include <optional>
#include <string>

namespace store {

namespace {

// One run of digits with its value and its digit count, since the count decides which field can be
// the year.
struct Field
{
    int value = 0;
    std::size_t digits = 0;
};

struct Date
{
    int year;
    int month;
    int day;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are stripped, so any other whitespace makes the text fail to parse.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Three runs of one to four digits parted by the same separator, and nothing else.
std::optional<std::array<Field, 3>> splitFields(std::string_view text, char &separator)
{
    std::array<Field, 3> fields;
    std::size_t index = 0;
    separator = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            Field &field = fields[index];
            if (++field.digits > 4)
                return std::nullopt;
            field.value = field.value * 10 + (c - '0');
            continue;
        }
        const bool isSeparator = c == '/' || c == '-' || c == '.';
        // A separator is refused at the start of the text, right after another separator, or where
        // it would begin a fourth field.
        if (!isSeparator || fields[index].digits == 0 || index == 2)
            return std::nullopt;
        if (separator != 0 && c != separator)
            return std::nullopt;
        separator = c;
        ++index;
    }
    // Fewer than three fields fail, and so does a trailing separator: "12/25" and "12/25/" both
    // give nothing.
    if (index != 2 || fields[2].digits == 0)
        return std::nullopt;
    return fields;
}

bool isLeapYear(int year)
{
    // The Gregorian rule, so 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isValid(const Date &date)
{
    static constexpr std::array<int, 12> daysInMonth = { 31, 28, 31, 30, 31, 30,
                                                         31, 31, 30, 31, 30, 31 };
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    // The bool adds one day to February in leap years: 29 days for 2024, 28 for 2023.
    const int days = daysInMonth[date.month - 1] + (date.month == 2 && isLeapYear(date.year));
    return date.day <= days;
}

std::optional<int> fullYear(const Field &field)
{
    // Only two- or four-digit years count, and one or three digits give nothing. A two-digit year
    // below 69 falls in the 2000s, so 68 gives 2068 and 69 gives 1969.
    if (field.digits == 4)
        return field.value;
    if (field.digits == 2)
        return field.value < 69 ? 2000 + field.value : 1900 + field.value;
    return std::nullopt;
}

std::optional<Date> parse(std::string_view text, DateOrder order)
{
    char separator = 0;
    const auto fields = splitFields(trimmed(text), separator);
    if (!fields)
        return std::nullopt;
    const auto &[a, b, c] = *fields;
    // The year comes first when the first field has four digits, or when the locale is
    // year-month-day and the last field is short. So "2026/12/14" is read year-first under every
    // order, and "26/12/14" under YearMonthDay gives 2026-12-14.
    if (a.digits == 4 || (order == DateOrder::YearMonthDay && c.digits <= 2)) {
        if (b.digits > 2 || c.digits > 2)
            return std::nullopt;
        const auto year = fullYear(a);
        if (!year)
            return std::nullopt;
        return Date { *year, b.value, c.value };
    }
    if (a.digits > 2 || b.digits > 2)
        return std::nullopt;
    const auto year = fullYear(c);
    if (!year)
        return std::nullopt;
    const Date monthFirst { *year, a.value, b.value };
    const Date dayFirst { *year, b.value, a.value };
    // The date input box always offers mm-dd-yyyy, whatever the locale says.
    const bool fixedForm = separator == '-' && a.digits == 2 && b.digits == 2 && c.digits == 4;
    // In the fixed mm-dd-yyyy shape the month-first reading wins unless only the day-first one is
    // a real date: "12-25-2026" stays month-first, while "25-12-2026" becomes 25 December.
    if (fixedForm)
        return isValid(monthFirst) || !isValid(dayFirst) ? monthFirst : dayFirst;
    // Otherwise the locale alone decides, with no fallback: under DayMonthYear "03/04/2026" is 3
    // April, and an impossible reading is refused later by isValid.
    return order == DateOrder::DayMonthYear ? dayFirst : monthFirst;
}

// The month of an English month name or its three-letter abbreviation ("Dec", "december").
std::optional<int> monthNamed(std::string_view word)
{
    static constexpr std::array<std::string_view, 12> names = { "january", "february", "march",
                                                                "april",   "may",      "june",
                                                                "july",    "august",   "september",
                                                                "october", "november", "december" };
    // Needing at least three letters means any prefix from the abbreviation up to the full name
    // matches, as in "dec", "decem" and "december"; "mar" finds March before May.
    if (word.size() < 3)
        return std::nullopt;
    std::string lower;
    for (const char c : word)
        lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view name = names[index];
        if (lower.size() <= name.size() && name.substr(0, lower.size()) == lower)
            return int(index) + 1;
    }
    return std::nullopt;
}

// Dates that name their month, as many locales write short dates: "14 Dec 2026",
// "Dec 14, 2026", "14. December 2026". The day is the number that is not the year.
std::optional<Date> parseWithMonthName(std::string_view text)
{
    std::array<std::string_view, 3> words;
    std::size_t count = 0;
    std::size_t start = std::string_view::npos;
    // The loop runs one past the end so that the last word is closed too. Blanks, commas, dots,
    // dashes and slashes all part words, and a fourth word fails.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool delimiter = i == text.size() || isBlank(text[i]) || text[i] == ','
            || text[i] == '.' || text[i] == '-' || text[i] == '/';
        if (!delimiter && start == std::string_view::npos)
            start = i;
        if (delimiter && start != std::string_view::npos) {
            if (count == words.size())
                return std::nullopt;
            words[count++] = text.substr(start, i - start);
            start = std::string_view::npos;
        }
    }
    if (count != 3)
        return std::nullopt;
    std::optional<int> month;
    std::array<Field, 2> numbers;
    std::size_t numberCount = 0;
    for (const std::string_view word : words) {
        if (word.front() >= '0' && word.front() <= '9') {
            Field field;
            for (const char c : word) {
                // A word that begins with a digit must be all digits, at most four of them, and a
                // third number fails the whole text.
                if (c < '0' || c > '9' || ++field.digits > 4 || numberCount == 2)
                    return std::nullopt;
                field.value = field.value * 10 + (c - '0');
            }
            numbers[numberCount++] = field;
        } else if (!month) {
            month = monthNamed(word);
            if (!month)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!month || numberCount != 2)
        return std::nullopt;
    // The year is the four-digit number, else the last one.
    const bool yearFirst = numbers[0].digits == 4 && numbers[1].digits <= 2;
    // For "2026 Dec 14" the first number is the year and 14 the day; for "14 Dec 26" the last
    // number is the year, which becomes 2026 by the two-digit rule.
    const Field &dayField = yearFirst ? numbers[1] : numbers[0];
    const auto year = fullYear(yearFirst ? numbers[0] : numbers[1]);
    if (!year || dayField.digits > 2)
        return std::nullopt;
    return Date { *year, *month, dayField.value };
}

} // namespace

std::int64_t dateSortKey(std::string_view text, DateOrder order)
{
    auto date = parse(text, order);
    if (!date)
        date = parseWithMonthName(trimmed(text));
    // Both parsers can hand back impossible dates such as 31 April; they are refused only here.
    if (!date || !isValid(*date))
        return NotADateSortKey;
    // Year times 10000, plus month times 100, plus day, so numeric order is date order: 14 Dec
    // 2026 gives 20261214.
    return std::int64_t(date->year) * 10000 + date->month * 100 + date->day;
}

std::string sortScheme(DateOrder order)
{
    // Each order gets its own tag after the same "2:" prefix, and a value outside the enum falls
    // back to the month-first tag.
    switch (order) {
    case DateOrder::MonthDayYear:
        return "2:mdy";
    case DateOrder::DayMonthYear:
        return "2:dmy";
    case DateOrder::YearMonthDay:
        return "2:ymd";
    }
    return "2:mdy";
}

} // namespace store
