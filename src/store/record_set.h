#pragma once

#include "bookmark.h"
#include "date_order.h"
#include "edit_mode.h"
#include "entry_table.h"
#include "record_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Database;

// The records of "Date Sort" in chronological order, with one current record, after the
// record sets of the old database engine (hence the member names). Only keys, sort keys and
// dates are held; a body is read when its record becomes current and is asked for.
//
// Moving to another record, AddNew and SetBookmark drop changes that no Update stored.
// The database must outlive the record set.
class RecordSet
{
public:
    // Reads the rows and makes the first record current. order is the locale's order of
    // short dates, which decides where an ambiguous date such as 3/4/2024 sorts when it is
    // written; a stored record keeps the place it was given then.
    RecordSet(Database &database, DateOrder order);

    // Starts a new empty record, which is current until Update stores it or it is dropped;
    // then the record that was current before is current again.
    void AddNew();
    // Stores the pending addition or edit in one transaction synced to the disk. On failure
    // the record stays current and pending, so that a later Update can store it.
    void Update();
    void CancelUpdate();
    // Deletes the current record; afterwards there is no current record until a move, and
    // MoveNext makes the record that followed it current. During AddNew it drops the new
    // record and deletes nothing stored.
    void Delete();

    void MoveFirst();
    void MoveLast();
    // Past the last record: EOF and no current record; one more MoveNext fails.
    void MoveNext();
    void MovePrevious();
    bool isBOF() const;
    bool isEOF() const;

    BookmarkBytes LastModified() const;
    BookmarkBytes Bookmark() const;
    void SetBookmark(std::string_view bytes);
    // Whether the bookmark names one of the records read or stored through this record set.
    bool holdsBookmark(std::string_view bytes) const;
    // Index of the stored current record; -1 when none is current (a new record pending, the
    // current one deleted, before the first or after the last).
    std::ptrdiff_t AbsolutePosition() const { return hasStoredCurrent() ? m_position : -1; }
    std::size_t RecordCount() const { return m_rows.size(); }

    EditMode editMode() const { return m_mode; }
    // Fields of the current record, with pending changes.
    const std::string &entryDate() const;
    const std::string &entry() const;
    // Setting a field of a stored record starts an edit.
    void setEntryDate(std::string_view date);
    void setEntry(std::string_view entry);

    // The list of dates: every stored record, in order.
    const std::vector<RecordRow> &rows() const { return m_rows; }

private:
    bool hasStoredCurrent() const;
    const RecordRow &storedCurrent() const;
    void beginEdit();
    void dropPending();
    void storeAddition();
    void storeEdit();
    void rekeyDatesNewlyUnderstood();
    std::int64_t sortKeyFor(const RecordRow &stored, std::string_view date) const;
    void storeNewKeys();
    std::size_t placeFor(const RecordRow &row) const;
    std::size_t indexOf(std::int64_t key, std::int64_t sortKey) const;

    Database &m_database;
    DateOrder m_order;
    mutable EntryTable m_table; // reading a body is no change to the record set
    std::vector<RecordRow> m_rows;
    // Index of the current record; -1 before the first, size() after the last. After Delete
    // it is the index of the record that followed the deleted one.
    std::ptrdiff_t m_position = 0;
    bool m_currentDeleted = false;
    EditMode m_mode = EditMode::None;
    std::optional<std::string> m_pendingDate;
    std::optional<std::string> m_pendingEntry;
    std::optional<std::int64_t> m_lastModified;
    // The diary was last opened for writing under other rules; the next Update stores the
    // keys these rules gave to dates the old ones did not read, and the rules' name.
    bool m_sortKeysStale = false;
    std::vector<RecordRow> m_rekeyedRows;
    mutable std::int64_t m_loadedKey = 0;
    mutable std::string m_loadedEntry;
};

} // namespace store
