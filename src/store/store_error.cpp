#include "store_error.h"

#include <sqlite3.h>

namespace store {

StoreError::StoreError(StoreErrorKind kind, const std::string &message)
    : std::runtime_error(message)
    , m_kind(kind)
{ }

StoreErrorKind kindForSqliteCode(int code)
{
    // The only CHECK constraint of the schema is the one on "Entry Date".
    if (code == SQLITE_CONSTRAINT_CHECK)
        return StoreErrorKind::EmptyDateRefused;
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return StoreErrorKind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreErrorKind::Busy;
    case SQLITE_FULL:
        return StoreErrorKind::DiskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StoreErrorKind::NotADatabase;
    default:
        return StoreErrorKind::Io;
    }
}

} // namespace store
