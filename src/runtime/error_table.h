#pragma once

#include <QString>

namespace runtime {

// Every run-time error the program can raise, with its number. The numbers follow the
// numbering users of the old diary may still know from its message boxes; texts are in
// errorText().
enum class ErrorNumber : int {
    InvalidArgument = 5, // "Invalid procedure call or argument"
    Overflow = 6,
    TypeMismatch = 13,
    FileNotFound = 53,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    ObjectNotSet = 91, // no diary open behind the data control
    SettingsAccess = 335, // the settings file cannot be read or written
    ObjectNotLoaded = 364, // a window used after it was unloaded
    CancelSelected = 32755, // a common dialog closed with Cancel
    NoCurrentRecord = 3021,
    InvalidBookmark = 3159, // "Not a valid bookmark."
    DatabaseNotFound = 3024,
    ReadOnlyDatabase = 3027,
    DiskIo = 3043,
    RecordSourceMissing = 3078,
    CompactTargetExists = 3204,
    DatabaseBusy = 3260,
    EmptyFieldRefused = 3315,
    NotADatabase = 3343,
    NothingPending = 3020, // Update with no pending AddNew or edit
    PrintFailed = 482,
};

// The message text that belongs to a number; the one table of texts.
QString errorText(ErrorNumber number);

} // namespace runtime
