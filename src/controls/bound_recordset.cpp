#include "bound_recordset.h"

#include "data_control.h"
#include "store_errors.h"

namespace controls {

namespace {

QByteArray toBytes(const std::string &bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

BoundRecordset::BoundRecordset(DataControl &control, store::RecordSet &records)
    : m_control(control)
    , m_records(records)
{ }

void BoundRecordset::storeChangesBeforeMove()
{
    // A new record the user wrote nothing into is dropped rather than stored as an empty
    // entry; anything typed is kept.
    if (m_records.editMode() == store::EditMode::Add && !m_control.entryChanged()) {
        m_records.CancelUpdate();
        return;
    }
    const bool changed = m_control.collectChanges(false);
    if (changed || m_records.editMode() != store::EditMode::None)
        translatingStoreErrors([this] { m_records.Update(); });
}

bool BoundRecordset::typedWithoutRecord() const
{
    return !m_control.hasCurrentRecord() && m_control.entryChanged();
}

template<typename Move> void BoundRecordset::move(Move &&operation)
{
    // Text typed where no record is current belongs to nothing that could be stored: moving
    // on would drop it unseen.
    if (typedWithoutRecord())
        throw runtime::RunTimeError(runtime::ErrorNumber::NoCurrentRecord);
    storeChangesBeforeMove();
    try {
        translatingStoreErrors(std::forward<Move>(operation));
    } catch (const runtime::RunTimeError &) {
        // The record left may have been stored or dropped by now: the controls show the
        // record that is current, so that a later save cannot write into the wrong one.
        m_control.showCurrentRecord();
        throw;
    }
    m_control.showCurrentRecord();
}

void BoundRecordset::AddNew()
{
    if (typedWithoutRecord()) {
        // What was typed where no record was current becomes the new record's text, so that
        // a save can store it at last.
        translatingStoreErrors([this] { m_records.AddNew(); });
        m_control.showCurrentRecord(DataControl::ShownFields::DateOnly);
        return;
    }
    move([this] { m_records.AddNew(); });
}

void BoundRecordset::Update()
{
    m_control.collectChanges(false);
    translatingStoreErrors([this] { m_records.Update(); });
    m_control.showCurrentRecord();
}

void BoundRecordset::Delete()
{
    translatingStoreErrors([this] { m_records.Delete(); });
    m_control.showCurrentRecord();
}

void BoundRecordset::MoveFirst()
{
    move([this] { m_records.MoveFirst(); });
}

void BoundRecordset::MoveLast()
{
    move([this] { m_records.MoveLast(); });
}

void BoundRecordset::MoveNext()
{
    move([this] { m_records.MoveNext(); });
}

void BoundRecordset::MovePrevious()
{
    move([this] { m_records.MovePrevious(); });
}

QByteArray BoundRecordset::LastModified() const
{
    return toBytes(translatingStoreErrors([this] { return m_records.LastModified(); }));
}

QByteArray BoundRecordset::Bookmark() const
{
    return toBytes(translatingStoreErrors([this] { return m_records.Bookmark(); }));
}

void BoundRecordset::setBookmark(const QByteArray &bookmark)
{
    const std::string_view bytes(bookmark.constData(), static_cast<size_t>(bookmark.size()));
    // Checked before the record being left is stored: a bookmark of a deleted record then
    // changes nothing at all.
    if (!m_records.holdsBookmark(bytes))
        throw runtime::RunTimeError(runtime::ErrorNumber::InvalidBookmark);
    move([&] { m_records.SetBookmark(bytes); });
}

std::ptrdiff_t BoundRecordset::AbsolutePosition() const
{
    return m_records.AbsolutePosition();
}

bool BoundRecordset::isBOF() const
{
    return m_records.isBOF();
}

bool BoundRecordset::isEOF() const
{
    return m_records.isEOF();
}

int BoundRecordset::RecordCount() const
{
    return static_cast<int>(m_records.RecordCount());
}

} // namespace controls
