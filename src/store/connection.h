#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

struct sqlite3;

namespace store {

// Owns one sqlite3 handle. It never creates a file: a diary is made only by createEmptyDiary.
class Connection
{
public:
    // Opens an existing file for reading and writing; a file that cannot be written opens
    // read-only instead (SQLite's own fallback), so that reading still works.
    explicit Connection(const std::filesystem::path &path);
    ~Connection();

    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void execute(const char *sql);
    void setBusyTimeout(std::chrono::milliseconds timeout);
    bool isReadOnly() const;

    // Throws the StoreError that an SQLite result code stands for, with the library's detail.
    [[noreturn]] void raise(int code, std::string_view action) const;

    sqlite3 *handle() const { return m_handle; }
    const std::filesystem::path &path() const { return m_path; }

private:
    void close() noexcept;

    std::filesystem::path m_path;
    sqlite3 *m_handle = nullptr;
};

} // namespace store
