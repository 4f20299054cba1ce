/*
 * Maps each ErrorNumber to the message text shown for it, the only place these texts are kept. A
 * switch has one case per enumerator, and any value outside them, such as one made by casting an
 * unlisted int, falls through to a generic text.
 */
#include "error_table.h"

namespace runtime {

QString errorText(ErrorNumber number)
{
    // The switch has no default, so a new enumerator added without its own case gets the generic
    // text below.
    switch (number) {
    case ErrorNumber::InvalidArgument:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumber::Overflow:
        return QStringLiteral("Overflow");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("File not found");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disk full");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("Path not found");
    case ErrorNumber::ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrorNumber::SettingsAccess:
        return QStringLiteral("Could not access the settings file");
    case ErrorNumber::ObjectNotLoaded:
        return QStringLiteral("Object was unloaded");
    case ErrorNumber::CancelSelected:
        return QStringLiteral("Cancel was selected.");
    case ErrorNumber::InvalidBookmark:
        return QStringLiteral("Not a valid bookmark.");
    case ErrorNumber::NoCurrentRecord:
        return QStringLiteral("No current record.");
    // The database-error texts here name the diary file rather than a generic database.
    case ErrorNumber::DatabaseNotFound:
        return QStringLiteral("Couldn't find the diary file.");
    case ErrorNumber::ReadOnlyDatabase:
        return QStringLiteral("Couldn't update; the diary file is read-only.");
    case ErrorNumber::DiskIo:
        return QStringLiteral("Disk or file error while writing the diary.");
    case ErrorNumber::RecordSourceMissing:
        return QStringLiteral("The diary file holds no record source 'Date Sort'.");
    case ErrorNumber::CompactTargetExists:
        return QStringLiteral("The destination file already exists.");
    case ErrorNumber::DatabaseBusy:
        return QStringLiteral("The diary file is in use by another program.");
    case ErrorNumber::EmptyFieldRefused:
        return QStringLiteral("Field 'Entry Date' can't be a zero-length string.");
    case ErrorNumber::NotADatabase:
        return QStringLiteral("Unrecognized database format.");
    case ErrorNumber::NothingPending:
        return QStringLiteral("Update without AddNew or Edit.");
    case ErrorNumber::PrintFailed:
        return QStringLiteral("Printer error");
    }
    // Reached only for a number with no case above, for example ErrorNumber(999).
    return QStringLiteral("Application-defined or object-defined error");
}

} // namespace runtime
