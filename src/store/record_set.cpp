/*
 * Keeps a sorted in-memory copy of every record's key, sort key and date, a current position, and
 * a pending change (a mode plus an optional date and entry). Update writes through EntryTable
 * inside a Transaction and changes the vector only after commit, so a failed write leaves memory
 * as it was. Bodies are read on demand and cached by key. Sort keys newly derived at open wait in
 * m_rekeyedRows and are written by the next Update in its own transaction.
 */
#include "record_set.h"

#include "database.h"
#include "date_sort_key.h"
#include "store_error.h"
#include "transaction.h"

#include <algorithm>

namespace store {

namespace {

[[noreturn]] void raiseNoCurrentRecord()
{
    throw StoreError(StoreErrorKind::NoCurrentRecord, "No current record");
}

} // namespace

RecordSet::RecordSet(Database &database, DateOrder order)
    : m_database(database)
    , m_order(order)
    , m_table(database.connection())
    , m_rows(m_table.loadRows())
{
    // Only a scheme that differs from the current rules triggers rekeying.
    if (m_table.storedSortScheme() != sortScheme(m_order))
        rekeyDatesNewlyUnderstood();
}

void RecordSet::rekeyDatesNewlyUnderstood()
{
    // Each stored key stays as the rules of its writer made it: a diary written with day-first
    // dates keeps its order when it is read where dates are month first. Only a text that
    // those rules took for no date, and these rules read as one, gets a key. Opening changes
    // nothing on disk: the new keys are stored by the next Update.
    const auto firstUndated = std::lower_bound(m_rows.begin(), m_rows.end(),
                                               RecordRow { 0, NotADateSortKey, {} }, comesBefore);
    for (auto row = firstUndated; row != m_rows.end(); ++row) {
        // Rows after the undated ones may hold other keys, and those are left alone.
        if (row->sortKey != NotADateSortKey)
            continue;
        const std::int64_t key = dateSortKey(row->date, m_order);
        if (key == NotADateSortKey)
            continue;
        row->sortKey = key;
        m_rekeyedRows.push_back(*row);
    }
    // Rekeyed rows move forward among the dated ones, so a sort is needed only when some row
    // changed.
    if (!m_rekeyedRows.empty())
        std::sort(m_rows.begin(), m_rows.end(), comesBefore);
    // Set even when no row changed, so that the next Update still stores the current scheme's
    // name.
    m_sortKeysStale = true;
}

// A stored "3/4/2024" keyed 20240304 keeps that key when re-set to the same text under day-first
// rules; "4/3/2024", or a text stored as no date, is keyed by the current order.
std::int64_t RecordSet::sortKeyFor(const RecordRow &stored, std::string_view date) const
{
    // An unchanged date keeps the key it was stored with, whatever the locale says now.
    if (date == stored.date && stored.sortKey != NotADateSortKey)
        return stored.sortKey;
    return dateSortKey(date, m_order);
}

// Called inside Update's transaction before the record is written, so the new keys and the record
// commit or roll back together. The flag is cleared only by a successful Update, so a failed one
// writes them again next time.
void RecordSet::storeNewKeys()
{
    if (!m_sortKeysStale)
        return;
    m_table.rewriteSortKeys(m_rekeyedRows, sortScheme(m_order));
}

// False while an addition is pending, after Delete, and at -1 or at size().
bool RecordSet::hasStoredCurrent() const
{
    return m_mode != EditMode::Add && !m_currentDeleted && m_position >= 0
        && m_position < std::ptrdiff_t(m_rows.size());
}

const RecordRow &RecordSet::storedCurrent() const
{
    if (!hasStoredCurrent())
        raiseNoCurrentRecord();
    return m_rows[std::size_t(m_position)];
}

void RecordSet::dropPending()
{
    m_mode = EditMode::None;
    m_pendingDate.reset();
    m_pendingEntry.reset();
}

void RecordSet::AddNew()
{
    dropPending();
    m_mode = EditMode::Add;
}

void RecordSet::CancelUpdate()
{
    if (m_mode == EditMode::None)
        throw StoreError(StoreErrorKind::NothingPending,
                         "Update or CancelUpdate without AddNew or Edit");
    dropPending();
}

// During AddNew or an edit in progress this does nothing, so setting fields keeps Add.
// storedCurrent throws before the mode changes when no record is current.
void RecordSet::beginEdit()
{
    if (m_mode != EditMode::None)
        return;
    storedCurrent();
    m_mode = EditMode::Edit;
}

void RecordSet::setEntryDate(std::string_view date)
{
    beginEdit();
    m_pendingDate = std::string(date);
}

void RecordSet::setEntry(std::string_view entry)
{
    beginEdit();
    m_pendingEntry = std::string(entry);
}

const std::string &RecordSet::entryDate() const
{
    // A static object, because the field is returned by reference.
    static const std::string empty;
    if (m_pendingDate)
        return *m_pendingDate;
    if (m_mode == EditMode::Add)
        return empty;
    return storedCurrent().date;
}

const std::string &RecordSet::entry() const
{
    static const std::string empty;
    if (m_pendingEntry)
        return *m_pendingEntry;
    if (m_mode == EditMode::Add)
        return empty;
    const RecordRow &row = storedCurrent();
    // A body is read from disk once per key and then served from the cache.
    if (m_loadedKey != row.key) {
        auto stored = m_table.entry(row.key);
        if (!stored)
            throw StoreError(StoreErrorKind::NoCurrentRecord,
                             "The current record was deleted by another program");
        m_loadedEntry = std::move(*stored);
        m_loadedKey = row.key;
    }
    return m_loadedEntry;
}

// Each record's (sortKey, key) pair is unique, so lower_bound gives the place where row belongs.
std::size_t RecordSet::placeFor(const RecordRow &row) const
{
    return std::size_t(std::lower_bound(m_rows.begin(), m_rows.end(), row, comesBefore)
                       - m_rows.begin());
}

void RecordSet::Update()
{
    if (m_mode == EditMode::None)
        throw StoreError(StoreErrorKind::NothingPending,
                         "Update or CancelUpdate without AddNew or Edit");
    // Checked before any transaction starts.
    m_database.ensureWritable();
    try {
        if (m_mode == EditMode::Add)
            storeAddition();
        else
            storeEdit();
    } catch (const StoreError &error) {
        // Any other error passes through unchanged; an empty-date refusal is rethrown with a
        // readable message of the same kind.
        if (error.kind() != StoreErrorKind::EmptyDateRefused)
            throw;
        throw StoreError(StoreErrorKind::EmptyDateRefused,
                         "An entry cannot be stored without a date: the date is empty");
    }
    // Reached only on success; a throw above leaves the pending change and the stale keys for a
    // later Update.
    dropPending();
    m_sortKeysStale = false;
    m_rekeyedRows.clear();
}

void RecordSet::storeAddition()
{
    // An addition with no date is stored as '', which the table's CHECK refuses.
    RecordRow row { 0, 0, m_pendingDate.value_or(std::string()) };
    row.sortKey = dateSortKey(row.date, m_order);
    Transaction transaction(m_database.connection());
    storeNewKeys();
    row.key = m_table.insert(row.date, row.sortKey, m_pendingEntry.value_or(std::string()));
    transaction.commit();

    // With rows [A, B, C] and B current at index 1, a new row at place 0 or 1 moves the position
    // to 2, and one at place 3 leaves it at 1, so B stays current.
    const bool wasEmpty = m_rows.empty();
    const std::size_t place = placeFor(row);
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(place), std::move(row));
    // The record that was current before AddNew stays current; the first record of an empty
    // set becomes current, as there was none.
    if (wasEmpty)
        m_position = 0;
    else if (std::ptrdiff_t(place) <= m_position)
        ++m_position;
    // Read back from the vector, because row was moved into it.
    m_lastModified = m_rows[place].key;
}

void RecordSet::storeEdit()
{
    // storedCurrent throws when none is current, and the copy leaves the vector untouched until
    // the commit.
    const std::size_t index = std::size_t(m_position);
    RecordRow row = storedCurrent();
    if (m_pendingDate) {
        row.sortKey = sortKeyFor(row, *m_pendingDate);
        row.date = *m_pendingDate;
    }
    Transaction transaction(m_database.connection());
    storeNewKeys();
    if (!m_table.update(row.key, m_pendingDate, row.sortKey, m_pendingEntry))
        throw StoreError(StoreErrorKind::NoCurrentRecord,
                         "The current record was deleted by another program");
    transaction.commit();

    if (m_pendingEntry) {
        m_loadedEntry = *m_pendingEntry;
        m_loadedKey = row.key;
    }
    // Move the row to its new place without reloading: erase, then insert where it sorts.
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(index));
    const std::size_t place = placeFor(row);
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(place), std::move(row));
    m_position = std::ptrdiff_t(place);
    m_lastModified = m_rows[place].key;
}

void RecordSet::Delete()
{
    if (m_mode == EditMode::Add) {
        dropPending();
        return;
    }
    // Only a stored current record can be deleted; storedCurrent throws otherwise.
    const std::int64_t key = storedCurrent().key;
    m_database.ensureWritable();
    Transaction transaction(m_database.connection());
    m_table.remove(key);
    transaction.commit();

    dropPending();
    // After the erase, m_position names the next record, or size() when the last record was
    // deleted.
    m_rows.erase(m_rows.begin() + m_position);
    m_currentDeleted = true;
    if (m_lastModified == key)
        m_lastModified.reset();
    if (m_loadedKey == key)
        m_loadedKey = 0;
}

void RecordSet::MoveFirst()
{
    dropPending();
    if (m_rows.empty())
        raiseNoCurrentRecord();
    m_position = 0;
    m_currentDeleted = false;
}

void RecordSet::MoveLast()
{
    dropPending();
    if (m_rows.empty())
        raiseNoCurrentRecord();
    m_position = std::ptrdiff_t(m_rows.size()) - 1;
    m_currentDeleted = false;
}

void RecordSet::MoveNext()
{
    dropPending();
    // After Delete, MoveNext only clears the flag.
    if (m_currentDeleted) {
        // The position already names the record that followed the deleted one.
        m_currentDeleted = false;
        return;
    }
    // From the last record this moves to size(), which is EOF; one more call throws.
    if (isEOF())
        raiseNoCurrentRecord();
    ++m_position;
}

void RecordSet::MovePrevious()
{
    dropPending();
    // After Delete, the flag skips the BOF test; stepping back from the index of the following
    // record reaches the one before the deleted record, or -1 if the deleted record was first.
    if (!m_currentDeleted && isBOF())
        raiseNoCurrentRecord();
    m_currentDeleted = false;
    --m_position;
}

bool RecordSet::isBOF() const
{
    return m_rows.empty() || m_position < 0;
}

bool RecordSet::isEOF() const
{
    return m_rows.empty() || m_position >= std::ptrdiff_t(m_rows.size());
}

// Names the record that Update last stored; it is cleared when that record is deleted.
BookmarkBytes RecordSet::LastModified() const
{
    if (!m_lastModified)
        raiseNoCurrentRecord();
    return bookmarkForKey(*m_lastModified);
}

BookmarkBytes RecordSet::Bookmark() const
{
    return bookmarkForKey(storedCurrent().key);
}

// First binary-searches with the sort key read from disk; when another program changed the date,
// it falls back to a linear search and gives size() when the key is absent.
std::size_t RecordSet::indexOf(std::int64_t key, std::int64_t sortKey) const
{
    const std::size_t place = placeFor(RecordRow { key, sortKey, {} });
    if (place < m_rows.size() && m_rows[place].key == key)
        return place;
    // Another program changed the date since the rows were read: look the key up instead.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [key](const RecordRow &row) { return row.key == key; });
    return std::size_t(found - m_rows.begin());
}

// Looks only at the rows in memory and reads nothing from disk.
bool RecordSet::holdsBookmark(std::string_view bytes) const
{
    const auto key = keyForBookmark(bytes);
    return key && std::any_of(m_rows.begin(), m_rows.end(), [&](const RecordRow &row) {
               return row.key == *key;
           });
}

// The record is read from disk first, so a bookmark to a row deleted elsewhere, or to a row this
// record set does not hold, is refused; the body read here fills the cache.
void RecordSet::SetBookmark(std::string_view bytes)
{
    const auto key = keyForBookmark(bytes);
    auto stored = key ? m_table.record(*key) : std::nullopt;
    const std::size_t index = stored ? indexOf(*key, stored->sortKey) : m_rows.size();
    if (index == m_rows.size())
        throw StoreError(StoreErrorKind::InvalidBookmark, "Not a valid bookmark");
    dropPending();
    m_position = std::ptrdiff_t(index);
    m_currentDeleted = false;
    m_loadedEntry = std::move(stored->entry);
    m_loadedKey = *key;
}

} // namespace store
