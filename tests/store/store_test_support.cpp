/*
 * Helpers for the store tests: a temporary folder that deletes itself, byte-exact snapshots and
 * restores of a folder, raw SQLite fixtures, a diary with most entries deleted, and a forked child
 * that runs a check without root. A test takes a snapshot, lets the store act, then compares the
 * folder with it or restores it. makeWornDiary builds its diary inside one transaction that is
 * committed only at the end.
 */
#include "store_test_support.h"

#include "store/create_empty_diary.h"
#include "store/database.h"
#include "store/date_sort_key.h"
#include "store/entry_table.h"
#include "store/transaction.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace store_test {

TempDir::TempDir()
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "nevrin-store-XXXXXX");
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
    // NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = name.data();
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are added back first because a test may have made the folder read-only,
    // which would stop remove_all; errors are ignored so the destructor cannot throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

FolderSnapshot snapshot(const std::filesystem::path &folder)
{
    FolderSnapshot files;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders and other entries that are not regular files get a marker instead of
        // contents, so their presence still shows up in a comparison.
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? readBytes(entry.path()) : std::string("<not a file>");
    }
    return files;
}

void restore(const std::filesystem::path &folder, const FolderSnapshot &files)
{
    // Clearing the folder first also drops any file created after the snapshot was taken.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    for (const auto &[name, bytes] : files)
        writeBytes(folder / name, bytes);
}

std::string readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads up to end of file; a file that cannot be opened gives an empty string.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeBytes(const std::filesystem::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void makeSqliteFile(const std::filesystem::path &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The handle is closed before the result is checked, so it is released even when the SQL
    // fails.
    if (code != SQLITE_OK)
        throw std::runtime_error("cannot make the SQLite fixture");
}

void makeWornDiary(const std::filesystem::path &diary, int count, int keepEvery,
                   const std::function<std::string(int)> &dateOf,
                   const std::function<std::string(int)> &bodyOf)
{
    // The same order is used for every entry's sort key and for the stored scheme, so the keys
    // match the scheme.
    constexpr auto order = store::DateOrder::MonthDayYear;
    store::createEmptyDiary(diary);
    store::Database database(diary);
    store::EntryTable table(database.connection());
    store::Transaction transaction(database.connection());
    std::vector<std::int64_t> keys;
    // Keys are kept in insertion order, so entry n's key is keys[n]; with count 10 and keepEvery
    // 3, entries 0, 3, 6 and 9 stay and the other six are removed.
    for (int n = 0; n < count; ++n)
        keys.push_back(table.insert(dateOf(n), store::dateSortKey(dateOf(n), order), bodyOf(n)));
    for (int n = 0; n < count; ++n)
        if (n % keepEvery != 0)
            table.remove(keys[std::size_t(n)]);
    table.storeSortScheme(store::sortScheme(order));
    transaction.commit();
}

int runUnprivileged(const std::function<int()> &check)
{
    // Flushing before fork stops buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Only a root process switches to the nobody ids; otherwise check runs as the current
        // user. A failed switch exits with 99 so it cannot pass for a result of check.
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(99);
        // 98 is the exit status when check throws; the exception's message goes to stderr.
        int result = 98;
        try {
            result = check();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        }
        // _exit keeps the atexit handlers and static destructors inherited from the parent from
        // running in the child.
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    // A crash, a signal or a failed wait all give -1; a normal exit carries only the low 8 bits of
    // check's result.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace store_test
