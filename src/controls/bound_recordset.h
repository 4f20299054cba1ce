#pragma once

#include "store/record_set.h"

#include <QByteArray>
#include <QString>

namespace controls {

class DataControl;

// The data control's record set as its callers use it: the engine's record set, with every
// failure raised as a numbered run-time error and the bound controls kept in step. Changes
// typed into the bound controls belong to the current record: Update stores them, and a
// move stores them before it leaves the record. A move whose record being left cannot be
// stored fails and changes nothing.
class BoundRecordset
{
public:
    BoundRecordset(DataControl &control, store::RecordSet &records);

    void AddNew();
    void Update();
    void Delete();
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    QByteArray LastModified() const;
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray &bookmark);
    bool isBOF() const;
    bool isEOF() const;
    int RecordCount() const;
    std::ptrdiff_t AbsolutePosition() const;

    store::RecordSet &records() { return m_records; }

    // Stores what the bound controls changed in the record being left.
    void storeChangesBeforeMove();

private:
    template<typename Move> void move(Move &&operation);
    bool typedWithoutRecord() const;

    DataControl &m_control;
    store::RecordSet &m_records;
};

} // namespace controls
