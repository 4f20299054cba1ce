#pragma once

#include <string>

namespace store_test {

// The entry that the crash writer stores as its number n: a date and a body that both say n,
// so that a torn or mixed record shows.
std::string crashEntryDate(long n);
std::string crashEntryBody(long n);
// The number a stored body claims; -1 for a body that no entry of the writer has.
long crashEntryNumber(const std::string &body);

} // namespace store_test
