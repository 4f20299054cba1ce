/*
 * Builds each crash-test entry's date and body from its number, and reads the number back from a
 * body's prefix.
 */
#include "crash_entries.h"

#include <cstdio>
#include <cstdlib>

namespace store_test {

std::string crashEntryDate(long n)
{
    char date[16];
    // Month, day and year cycle with n: n = 13 gives "02-14-2013".
    std::snprintf(date, sizeof date, "%02ld-%02ld-%04ld", 1 + n % 12, 1 + n % 28, 2000 + n % 50);
    return date;
}

std::string crashEntryBody(long n)
{
    const std::string mark = "{\\rtf1 entry " + std::to_string(n) + "}";
    std::string body;
    while (body.size() < 1500)
        body += mark;
    return body;
}

long crashEntryNumber(const std::string &body)
{
    const std::string prefix = "{\\rtf1 entry ";
    if (body.compare(0, prefix.size(), prefix) != 0)
        return -1;
    return std::strtol(body.c_str() + prefix.size(), nullptr, 10);
}

} // namespace store_test
