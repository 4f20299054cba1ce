#include "store/date_sort_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using store::DateOrder;
using store::dateSortKey;
using store::NotADateSortKey;

namespace {

struct KeyCase
{
    const char *text;
    DateOrder order;
    std::int64_t key;
};

class DateSortKeyTest : public testing::TestWithParam<KeyCase>
{
};

TEST_P(DateSortKeyTest, GivesChronologicalKey)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(dateSortKey(c.text, c.order), c.key) << '"' << c.text << '"';
}

constexpr auto MDY = DateOrder::MonthDayYear;
constexpr auto DMY = DateOrder::DayMonthYear;
constexpr auto YMD = DateOrder::YearMonthDay;
constexpr auto None = NotADateSortKey;

INSTANTIATE_TEST_SUITE_P(
    Forms, DateSortKeyTest,
    testing::Values(
        // The fixed form is month first whatever the locale; a day above 12 shows it was not.
        KeyCase { "03-04-2024", MDY, 20240304 }, KeyCase { "03-04-2024", DMY, 20240304 },
        KeyCase { "12-31-1999", YMD, 19991231 }, KeyCase { "31-12-1999", MDY, 19991231 },
        // Short dates follow the locale's order.
        KeyCase { "3/4/2024", MDY, 20240304 }, KeyCase { "3/4/2024", DMY, 20240403 },
        KeyCase { "03/04/2024", DMY, 20240403 }, KeyCase { "4.3.2024", DMY, 20240304 },
        KeyCase { "12/25/23", MDY, 20231225 }, KeyCase { "25/12/68", DMY, 20681225 },
        KeyCase { "25/12/69", DMY, 19691225 }, KeyCase { "24/3/14", YMD, 20240314 },
        // Year first with four digits, in any locale.
        KeyCase { "2024-03-04", MDY, 20240304 }, KeyCase { "2024/3/4", DMY, 20240304 },
        KeyCase { "0001-01-01", MDY, 10101 }, KeyCase { " 2024-03-04 ", MDY, 20240304 },
        // Calendar limits: leap days only in leap years.
        KeyCase { "2/29/2024", MDY, 20240229 }, KeyCase { "2/29/2023", MDY, None },
        KeyCase { "2/29/1900", MDY, None }, KeyCase { "2/29/2000", MDY, 20000229 },
        KeyCase { "4/31/2024", MDY, None }, KeyCase { "13/1/2024", MDY, None },
        KeyCase { "0/1/2024", MDY, None }, KeyCase { "1/0/2024", MDY, None },
        // Texts that are no date.
        KeyCase { "", MDY, None }, KeyCase { "Tuesday", MDY, None }, KeyCase { "3/4", MDY, None },
        KeyCase { "3/4/2024/5", MDY, None }, KeyCase { "3/4-2024", MDY, None },
        KeyCase { "3/4/202", MDY, None }, KeyCase { "3/4/20245", MDY, None },
        KeyCase { "3//2024", MDY, None }, KeyCase { "3/4/2024 noon", MDY, None },
        KeyCase { "0000-01-01", MDY, None }, KeyCase { "1/2/3", MDY, None },
        // Month names, as several locales' short dates have them.
        KeyCase { "14 Dec 2026", MDY, 20261214 }, KeyCase { "Dec 14, 2026", DMY, 20261214 },
        KeyCase { "14. Dezember 2026", DMY, None }, KeyCase { "1 March 99", MDY, 19990301 },
        KeyCase { "2026 Feb 3", YMD, 20260203 }, KeyCase { "31 Feb 2026", MDY, None },
        KeyCase { "Dec 2026", MDY, None }, KeyCase { "14 Dec Jan", MDY, None }));

TEST(DateSortKey, SchemeDiffersByOrder)
{
    // A diary opened under another order must have its undated texts read again.
    EXPECT_NE(store::sortScheme(MDY), store::sortScheme(DMY));
    EXPECT_NE(store::sortScheme(DMY), store::sortScheme(YMD));
    EXPECT_NE(store::sortScheme(MDY), store::sortScheme(YMD));
}

} // namespace
