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

template<typename Move> void BoundRecordset::move(Move &&operation)
{
    storeChangesBeforeMove();
    translatingStoreErrors(std::forward<Move>(operation));
    m_control.showCurrentRecord();
}

void BoundRecordset::AddNew()
{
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
    move([&] {
        m_records.SetBookmark(
            std::string_view(bookmark.constData(), static_cast<size_t>(bookmark.size())));
    });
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
