#pragma once

namespace store::schema {

// A diary is one SQLite file in rollback-journal mode:
//
//   "Date Sort"       the record source. "id" is the stable key (AUTOINCREMENT: a deleted
//                     record's key is never given again, so a bookmark can never name another
//                     record); "Entry Date" any text but '' ; "Entry" the RTF document;
//                     "Sort Key" the chronological key of the date (see dateSortKey),
//                     computed when the date is written and kept while it stays.
//   "Date Sort Order" covering index (sort key, id, date): the list of dates is read from it
//                     alone, a few MB, never from the table pages that hold the bodies.
//   "Diary Meta"      name/value pairs; "sort scheme" names the rules under which the
//                     stored sort keys were last checked.
//
// user_version is the schema version.
inline constexpr int Version = 1;

inline constexpr const char *CreateSql = R"sql(
CREATE TABLE "Date Sort" (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    "Entry Date" TEXT NOT NULL CHECK ("Entry Date" <> ''),
    "Entry" TEXT NOT NULL DEFAULT '',
    "Sort Key" INTEGER NOT NULL
);
CREATE INDEX "Date Sort Order" ON "Date Sort" ("Sort Key", id, "Entry Date");
CREATE TABLE "Diary Meta" (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

inline constexpr const char *RecordSourceName = "Date Sort";
inline constexpr const char *SortSchemeName = "sort scheme";

} // namespace store::schema
