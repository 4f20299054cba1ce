#pragma once

#include <stdexcept>
#include <string>

namespace store {

// What went wrong, for the layer above to turn into the program's numbered run-time errors.
enum class StoreErrorKind {
    DatabaseNotFound,
    NotADatabase, // also a damaged file: either way it cannot be read as a diary
    RecordSourceMissing,
    ReadOnly,
    Busy,
    DiskFull,
    Io,
    NothingPending, // Update with no addition or edit pending: run-time error 3020
    NoCurrentRecord,
    EmptyDateRefused,
    CompactTargetExists,
    InvalidBookmark,
};

class StoreError : public std::runtime_error
{
public:
    StoreError(StoreErrorKind kind, const std::string &message);

    StoreErrorKind kind() const { return m_kind; }

private:
    StoreErrorKind m_kind;
};

// The kind that an SQLite result code (primary or extended) stands for.
StoreErrorKind kindForSqliteCode(int code);

} // namespace store
