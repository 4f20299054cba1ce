#pragma once

#include "connection.h"

#include <chrono>
#include <filesystem>

namespace store {

// An open diary. Opening creates and changes nothing: the file must exist, be an SQLite
// database and hold the record source "Date Sort"; otherwise StoreError says which of these
// failed. A file that cannot be written opens for reading, and every store then fails with
// StoreErrorKind::ReadOnly.
class Database
{
public:
    static constexpr std::chrono::milliseconds DefaultBusyTimeout { 2000 };

    explicit Database(const std::filesystem::path &path,
                      std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    const std::filesystem::path &path() const { return m_connection.path(); }
    bool isReadOnly() const { return m_connection.isReadOnly(); }
    // How long a store waits for another process that holds the diary before failing Busy.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Throws ReadOnly when the diary cannot be written, before any write is tried.
    void ensureWritable() const;

    Connection &connection() { return m_connection; }

private:
    void checkRecordSource();

    Connection m_connection;
};

} // namespace store
