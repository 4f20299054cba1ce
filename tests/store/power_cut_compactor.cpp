// Run under strace by the power-cut test of compaction: compacts the diary in place, then
// stores one entry in it, and says on standard output when each has returned, so that the
// recorded calls show what the program had been told was done.

#include "entry_saved_after_compaction.h"
#include "store/compaction.h"
#include "store/database.h"
#include "store/record_set.h"

#include <string_view>
#include <unistd.h>

namespace {

bool say(std::string_view line)
{
    return ::write(STDOUT_FILENO, line.data(), line.size()) == ssize_t(line.size());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    store::compactInPlace(argv[1]);
    if (!say("compacted\n"))
        return 1;
    {
        store::Database database(argv[1]);
        store::RecordSet records(database, store::DateOrder::MonthDayYear);
        records.AddNew();
        records.setEntryDate(store_test::SavedAfterCompactionDate);
        records.setEntry(store_test::SavedAfterCompactionBody);
        records.Update();
    }
    return say("saved\n") ? 0 : 1;
}
