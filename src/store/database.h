#pragma once

#include "connection.h"
#include "diary_lock.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace store {

// An open diary. Opening creates and changes nothing: the file must exist, be an SQLite
// database and hold the record source "Date Sort"; otherwise StoreError says which of these
// failed. A file that cannot be written opens for reading, and every store then fails with
// StoreErrorKind::ReadOnly. An open diary holds its DiaryLock shared, so that no compaction
// replaces the file under it.
class Database
{
public:
    static constexpr std::chrono::milliseconds DefaultBusyTimeout { 2000 };

    explicit Database(const std::filesystem::path &path,
                      std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    // Opens the diary that the caller already holds exclusively, taking no lock of its own.
    Database(const std::filesystem::path &path, const DiaryLock &heldExclusively,
             std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    const std::filesystem::path &path() const { return m_connection.path(); }
    bool isReadOnly() const { return m_connection.isReadOnly(); }
    // How long a store waits for another process that holds the diary before failing Busy.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Throws ReadOnly when the diary cannot be written, before any write is tried.
    void ensureWritable() const;

    Connection &connection() { return m_connection; }

private:
    void prepare(std::chrono::milliseconds busyTimeout);
    void checkRecordSource();

    // Declared first, so that it is released only after the connection has closed.
    std::optional<DiaryLock> m_lock;
    Connection m_connection;
};

} // namespace store
