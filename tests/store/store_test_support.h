#pragma once

#include "store/store_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace store_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path file(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Every file in a folder with its bytes, to show that something left the disk untouched.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshot(const std::filesystem::path &folder);
// Makes the folder hold exactly the files of the snapshot.
void restore(const std::filesystem::path &folder, const FolderSnapshot &files);

std::string readBytes(const std::filesystem::path &file);
void writeBytes(const std::filesystem::path &file, const std::string &bytes);

// Makes an SQLite database that is no diary, with the given SQL run in it.
void makeSqliteFile(const std::filesystem::path &file, const char *sql);

// Makes a diary of count entries, entry n with the date and body given for it, and deletes
// all but every keepEvery-th again, so that a compaction has room to win. One transaction:
// the syncs of separate stores would only slow the tests.
void makeWornDiary(const std::filesystem::path &diary, int count, int keepEvery,
                   const std::function<std::string(int)> &dateOf,
                   const std::function<std::string(int)> &bodyOf);

// Runs check as an unprivileged user (root ignores file modes, so read-only files and
// folders only bite that way) in a child process; the child's exit status is check's result.
// Gives the child's exit status, or -1 when it did not exit normally.
int runUnprivileged(const std::function<int()> &check);

// The kind of the StoreError that f throws; a test failure when it throws none.
template<typename F> store::StoreErrorKind kindThrownBy(F &&f)
{
    try {
        f();
    } catch (const store::StoreError &error) {
        return error.kind();
    }
    ADD_FAILURE() << "no StoreError thrown";
    return store::StoreErrorKind::Io;
}

} // namespace store_test
