/*
 * Makes the diary that the store benchmarks share. A temporary folder is created once through a
 * function-local static, and a diary is generated in it on the first call to benchDiary(), which
 * returns the same path afterwards. The folder and everything in it are removed when that static
 * is destroyed at exit. scratchPath() gives other files in the same folder, removing any earlier
 * file of that name.
 */
#include "bench_diary.h"

#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/date_sort_key.h"
#include "store/entry_table.h"
#include "store/transaction.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace store_bench {

namespace {

class BenchFolder
{
public:
    BenchFolder()
    {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / "nevrin-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
        // pattern.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = name.data();
    }
    ~BenchFolder()
    {
        // Errors are swallowed so that removing the folder at exit never throws.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const BenchFolder &folder()
{
    static const BenchFolder instance;
    return instance;
}

// Entries written in a shuffled order of days, so that the list's order is not the order
// of the keys; bodies look like the RTF the editor writes.
void generate(const std::filesystem::path &path)
{
    store::createEmptyDiary(path);
    store::Database database(path);
    store::Connection &connection = database.connection();
    store::EntryTable table(connection);
    // A fixed seed gives the same dates and bodies on every run.
    std::mt19937 random(96);
    static const char *words[] = { "today",  "walked",       "the",     "garden", "rain", "wrote",
                                   "letter", "\\b bold\\b0", "evening", "quiet",  "\\par" };
    // All inserts go into one transaction, committed once at the end.
    store::Transaction transaction(connection);
    for (int i = 0; i < EntryCount; ++i) {
        char date[16];
        // Days stop at 28 so the date is valid in every month; 12 × 28 × 40 gives 13440 possible
        // dates for 100000 entries, so many entries share a date.
        std::snprintf(date, sizeof date, "%02u-%02u-%04u", 1 + unsigned(random() % 12),
                      1 + unsigned(random() % 28), 1990 + unsigned(random() % 40));
        std::string body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 ";
        while (body.size() < BodySize - 1)
            body += std::string(words[random() % std::size(words)]) + ' ';
        // Words are added until the body passes BodySize - 1, then it is cut back, which may split
        // a word or an escape; the closing brace makes each body exactly BodySize bytes.
        body.resize(BodySize - 1);
        body += '}';
        table.insert(date, store::dateSortKey(date, store::DateOrder::MonthDayYear), body);
    }
    table.storeSortScheme(store::sortScheme(store::DateOrder::MonthDayYear));
    transaction.commit();
}

} // namespace

const std::filesystem::path &benchDiary()
{
    // The lambda runs only on the first call, so the diary is generated once and later calls
    // return the same path.
    static const std::filesystem::path path = [] {
        const auto diary = folder().path() / "diary.mdb";
        generate(diary);
        return diary;
    }();
    return path;
}

std::filesystem::path scratchPath(const char *name)
{
    const auto path = folder().path() / name;
    // A missing file is not an error here; an existing one is removed so the caller starts from
    // nothing.
    std::filesystem::remove(path);
    return path;
}

} // namespace store_bench
