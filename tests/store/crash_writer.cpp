// Child of the crash test: stores entries first, first+1, ... for ever, and after each store
// that returned writes its number as one line to standard output. The test kills it.

#include "crash_entries.h"
#include "store/database.h"
#include "store/record_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    store::Database database(argv[1]);
    store::RecordSet records(database, store::DateOrder::MonthDayYear);
    for (long n = std::strtol(argv[2], nullptr, 10);; ++n) {
        records.AddNew();
        records.setEntryDate(store_test::crashEntryDate(n));
        records.setEntry(store_test::crashEntryBody(n));
        records.Update();
        const std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
            return 1;
    }
}
