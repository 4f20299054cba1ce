#include "data_control.h"

#include "store_errors.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QStringDecoder>
#include <QToolButton>

namespace controls {

namespace {

QToolButton *barButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

// An entry's bytes that are no UTF-8 (binary picture data, text some tool stored in its code
// page) are taken one character a byte: the rich text box hands such characters to its reader
// as the very bytes they came from.
QString entryText(const std::string &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = utf8.decode(view);
    return utf8.hasError() ? QString::fromLatin1(view) : text;
}

} // namespace

DataControl::DataControl(QWidget *parent, store::DateOrder dateOrder)
    : QWidget(parent)
    , m_dateOrder(dateOrder)
    , m_first(barButton(this, "first", QStringLiteral("|<"), tr("First entry")))
    , m_previous(barButton(this, "previous", QStringLiteral("<"), tr("Previous entry")))
    , m_next(barButton(this, "next", QStringLiteral(">"), tr("Next entry")))
    , m_last(barButton(this, "last", QStringLiteral(">|"), tr("Last entry")))
    , m_caption(new QLabel(QStringLiteral("Nevrin 96"), this))
{
    setObjectName(QStringLiteral("Data1"));
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);

    connect(m_first, &QToolButton::clicked, this, [this] { step(BarStep::First); });
    connect(m_previous, &QToolButton::clicked, this, [this] { step(BarStep::Previous); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(BarStep::Next); });
    connect(m_last, &QToolButton::clicked, this, [this] { step(BarStep::Last); });
    hide();
}

DataControl::~DataControl() = default;

void DataControl::close()
{
    m_recordset.reset();
    m_records.reset();
    m_database.reset();
}

void DataControl::Refresh()
{
    // Letting go of the diary is leaving its current record: what was typed into it is
    // stored first, as a step to another record would, and never dropped unseen.
    if (m_recordset)
        m_recordset->storeChangesBeforeMove();
    close();
    if (!m_databaseName.isEmpty()) {
        translatingStoreErrors([this] {
            m_database = std::make_unique<store::Database>(m_databaseName.toStdString());
            m_records = std::make_unique<store::RecordSet>(*m_database, m_dateOrder);
        });
        m_recordset.emplace(*this, *m_records);
    }
    showCurrentRecord();
    emit recordsetOpened();
}

BoundRecordset &DataControl::Recordset()
{
    if (!m_recordset)
        throw runtime::RunTimeError(runtime::ErrorNumber::ObjectNotSet);
    return *m_recordset;
}

void DataControl::SaveCurrentRecord()
{
    BoundRecordset &recordset = Recordset();
    collectChanges(true);
    translatingStoreErrors([&] { recordset.records().Update(); });
    showCurrentRecord();
}

bool DataControl::collectChanges(bool all)
{
    if (!m_records)
        return false;
    store::RecordSet &records = *m_records;
    if (!hasCurrentRecord()) {
        if (all)
            throw runtime::RunTimeError(runtime::ErrorNumber::NoCurrentRecord);
        return false;
    }
    bool any = false;
    translatingStoreErrors([&] {
        if (m_entryDate.value && (all || m_entryDate.changed())) {
            records.setEntryDate(toStd(m_entryDate.value()));
            any = true;
        }
        // An entry the user left alone is never written back: the field keeps its bytes, even
        // those that its text in the box would not reproduce. A new record's entry is empty.
        if (m_entry.value && m_entry.changed()) {
            records.setEntry(toStd(m_entry.value()));
            any = true;
        }
    });
    return any;
}

bool DataControl::hasCurrentRecord() const
{
    if (!m_records)
        return false;
    try {
        m_records->entryDate();
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

void DataControl::showCurrentRecord(ShownFields fields)
{
    QString date;
    QString entry;
    if (m_records) {
        try {
            date = QString::fromStdString(m_records->entryDate());
            entry = entryText(m_records->entry());
        } catch (const store::StoreError &error) {
            // No current record (an empty diary, past the end, just deleted): empty fields.
            if (error.kind() != store::StoreErrorKind::NoCurrentRecord)
                throw toRunTimeError(error);
        }
    }
    if (m_entryDate.show)
        m_entryDate.show(date);
    if (m_entry.show && fields == ShownFields::All)
        m_entry.show(entry);
}

void DataControl::step(BarStep barStep)
{
    if (!m_recordset)
        return;
    // The bar is the control's own: a step that cannot store the record being left says so
    // and stays on it, instead of ending the program.
    try {
        stepWithinRecords(*m_recordset, barStep);
    } catch (const runtime::RunTimeError &error) {
        emit stepFailed(error.text());
    }
}

// The bar never leaves the records for the blank places before the first and after the
// last: there is nothing to show there, and nothing typed there could be stored.
void DataControl::stepWithinRecords(BoundRecordset &records, BarStep barStep)
{
    const int count = records.RecordCount();
    if (count == 0)
        return;
    const std::ptrdiff_t position = records.AbsolutePosition();
    switch (barStep) {
    case BarStep::First:
        records.MoveFirst();
        break;
    case BarStep::Last:
        records.MoveLast();
        break;
    case BarStep::Previous:
        if (position == 0)
            return;
        if (!records.isBOF())
            records.MovePrevious();
        if (records.isBOF())
            records.MoveFirst();
        break;
    case BarStep::Next:
        if (position == count - 1)
            return;
        if (!records.isEOF())
            records.MoveNext();
        if (records.isEOF())
            records.MoveLast();
        break;
    }
}

store::DateOrder systemDateOrder()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype year = format.indexOf(QLatin1Char('y'));
    if (year >= 0 && year < month && year < day)
        return store::DateOrder::YearMonthDay;
    if (day >= 0 && day < month)
        return store::DateOrder::DayMonthYear;
    return store::DateOrder::MonthDayYear;
}

} // namespace controls
