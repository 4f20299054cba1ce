/*
 * Reads a diary back as the program would see it and compares its entries with an expected set.
 * read runs SQLite's integrity check and stops at any complaint. Otherwise it loads every row of
 * "Date Sort" by id, along with the free-page count. A StoreError from opening or querying is
 * stored in fault instead of propagating, so a test can check a single struct.
 */
#include "stored_diary.h"

#include "store/database.h"
#include "store/statement.h"
#include "store/store_error.h"

namespace store_test {

StoredDiary StoredDiary::read(const std::filesystem::path &diary)
{
    StoredDiary result;
    try {
        store::Database database(diary);
        store::Statement check(database.connection(), "PRAGMA integrity_check");
        // A sound file gives one row reading "ok"; otherwise each problem comes as its own row and
        // is collected.
        while (check.step()) {
            const std::string line(check.textAt(0));
            if (line != "ok")
                result.fault += line + "\n";
        }
        if (!result.fault.empty())
            return result;
        store::Statement rows(database.connection(),
                              R"(SELECT id, "Entry Date", "Entry" FROM "Date Sort")");
        // Entries are keyed by the id column, with the date and body from columns 1 and 2.
        while (rows.step())
            result.entries[rows.int64At(0)] =
                StoredEntry { std::string(rows.textAt(1)), std::string(rows.textAt(2)) };
        store::Statement freeList(database.connection(), "PRAGMA freelist_count");
        freeList.step();
        result.freePages = freeList.int64At(0);
    } catch (const store::StoreError &error) {
        result.fault = error.what();
    }
    return result;
}

std::string firstDifference(const DiaryEntries &stored, const DiaryEntries &expected)
{
    // Expected entries are checked first, in key order, so a lost or changed entry is reported
    // before any extra one; only the first mismatch is returned.
    for (const auto &[key, entry] : expected) {
        const auto found = stored.find(key);
        if (found == stored.end())
            return "entry " + std::to_string(key) + " (" + entry.date + ") is lost";
        if (found->second.date != entry.date)
            return "entry " + std::to_string(key) + " has the date " + found->second.date
                + " instead of " + entry.date;
        if (found->second.body != entry.body)
            return "entry " + std::to_string(key)
                + " holds other text than its last returned save: torn, or rolled back";
    }
    // The second pass catches entries the file holds but the expected set does not.
    for (const auto &[key, entry] : stored) {
        if (!expected.count(key))
            return "entry " + std::to_string(key) + " (" + entry.date + ") should not be there";
    }
    return {};
}

} // namespace store_test
