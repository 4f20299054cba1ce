#pragma once

#include "bound_recordset.h"

#include "store/database.h"
#include "store/date_order.h"
#include "store/record_set.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace controls {

// A control bound to a field: how the data control reads, shows and checks its value.
struct FieldBinding
{
    std::function<QString()> value;
    std::function<void(const QString &)> show;
    std::function<bool()> changed; // since the value was last shown
};

// The data control: opens the diary named by DatabaseName on Refresh, keeps a record set over
// "Date Sort", shows the current record in the controls bound to "Entry Date" and "Entry",
// and writes them back. Its bar, along the bottom edge of its window, steps from record to
// record, stopping at the first and the last, and is shown only while DataBarOn is set.
class DataControl : public QWidget
{
    Q_OBJECT
public:
    DataControl(QWidget *parent, store::DateOrder dateOrder);
    ~DataControl() override;

    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    QString RecordSource() const { return QStringLiteral("Date Sort"); }

    // Opens the named diary with a new record set, its first record current; with the empty
    // name it lets go of the diary and holds no file open. Changes typed into the current
    // record are stored first.
    void Refresh();
    bool isOpen() const { return m_recordset.has_value(); }
    bool hasCurrentRecord() const;

    BoundRecordset &Recordset();

    // Writes the bound controls' values into the current record and stores it. On failure
    // the record stays current and unstored.
    void SaveCurrentRecord();

    bool DataBarOn() const { return !isHidden(); }
    void setDataBarOn(bool on) { setVisible(on); }

    void bindEntryDate(FieldBinding binding) { m_entryDate = std::move(binding); }
    void bindEntry(FieldBinding binding) { m_entry = std::move(binding); }

    // Shows the current record (or empty fields when there is none) in the bound controls;
    // DateOnly leaves the entry text as it stands.
    enum class ShownFields { All, DateOnly };
    void showCurrentRecord(ShownFields fields = ShownFields::All);
    // Puts what the bound controls changed into the current record; true when anything was.
    // With all, the date goes in unchanged too, so that there is a record to store; an
    // unchanged entry never does.
    bool collectChanges(bool all);
    // Whether the user changed the bound entry text since the record was shown.
    bool entryChanged() const { return m_entry.changed && m_entry.changed(); }

    // The bar's buttons, reachable for tests and keyboard users.
    QToolButton *firstButton() const { return m_first; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }

signals:
    // A new record set was opened: lists bound to the control fill their rows.
    void recordsetOpened();
    // A step of the bar failed; the text says why. The record stays as it was.
    void stepFailed(const QString &message);

private:
    enum class BarStep { First, Previous, Next, Last };
    void step(BarStep barStep);
    void stepWithinRecords(BoundRecordset &records, BarStep barStep);
    void close();

    store::DateOrder m_dateOrder;
    QString m_databaseName;
    std::unique_ptr<store::Database> m_database;
    std::unique_ptr<store::RecordSet> m_records;
    std::optional<BoundRecordset> m_recordset;
    FieldBinding m_entryDate;
    FieldBinding m_entry;
    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_caption;
};

// The order of day, month and year in the user's short dates.
store::DateOrder systemDateOrder();

} // namespace controls
