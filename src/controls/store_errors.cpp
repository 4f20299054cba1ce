#include "store_errors.h"

namespace controls {

namespace {

runtime::ErrorNumber numberFor(store::StoreErrorKind kind)
{
    using runtime::ErrorNumber;
    using store::StoreErrorKind;
    switch (kind) {
    case StoreErrorKind::DatabaseNotFound:
        return ErrorNumber::DatabaseNotFound;
    case StoreErrorKind::NotADatabase:
        return ErrorNumber::NotADatabase;
    case StoreErrorKind::RecordSourceMissing:
        return ErrorNumber::RecordSourceMissing;
    case StoreErrorKind::ReadOnly:
        return ErrorNumber::ReadOnlyDatabase;
    case StoreErrorKind::Busy:
        return ErrorNumber::DatabaseBusy;
    case StoreErrorKind::DiskFull:
        return ErrorNumber::DiskFull;
    case StoreErrorKind::Io:
        return ErrorNumber::DiskIo;
    case StoreErrorKind::NothingPending:
        return ErrorNumber::NothingPending;
    case StoreErrorKind::NoCurrentRecord:
        return ErrorNumber::NoCurrentRecord;
    case StoreErrorKind::EmptyDateRefused:
        return ErrorNumber::EmptyFieldRefused;
    case StoreErrorKind::CompactTargetExists:
        return ErrorNumber::CompactTargetExists;
    case StoreErrorKind::InvalidBookmark:
        return ErrorNumber::InvalidBookmark;
    }
    return ErrorNumber::DiskIo;
}

// The words of a text, without case or punctuation: "No current record." and "no current
// record" say the same.
QString wordsOf(const QString &text)
{
    QString words;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            words.append(c.toLower());
        else if (!words.isEmpty() && !words.endsWith(QLatin1Char(' ')))
            words.append(QLatin1Char(' '));
    }
    return words.trimmed();
}

} // namespace

runtime::RunTimeError toRunTimeError(const store::StoreError &error)
{
    const runtime::ErrorNumber number = numberFor(error.kind());
    // The table's text says what failed in the user's words; the store's detail (which file,
    // what SQLite said) follows it, unless it only repeats those words.
    const QString detail = QString::fromUtf8(error.what());
    const QString text = runtime::errorText(number);
    const bool saysMore = !detail.isEmpty() && wordsOf(detail) != wordsOf(text);
    return runtime::RunTimeError(number, saysMore ? text + QStringLiteral("\n") + detail : text);
}

} // namespace controls
