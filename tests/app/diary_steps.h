#pragma once

#include "app_fixture.h"

#include "store/database.h"
#include "store/record_set.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

// Steps a user takes in the diary window, shared by the tests that need them done first.

// Types text into the editor as a user would: the box then holds a change not yet stored.
inline void typeEntry(windows::Main &main, const QString &text)
{
    main.Entry->setPlainText(text);
    main.Entry->document()->setModified(true);
}

// Begins a new entry with the given date and rich text, and stores it.
inline void storeEntry(AppFixture &f, windows::Main &main, const QString &date, const QString &rtf)
{
    f.handle([&] { main.newEntry(); });
    main.entrydate->setText(date);
    main.Entry->setTextRtf(rtf);
    main.Entry->document()->setModified(true);
    f.handle([&] { main.mnuSaveEntry_Click(); });
}

inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct StoredEntry
{
    std::string date;
    std::string entry;
};

// What the diary file holds, read through a connection of its own.
inline std::vector<StoredEntry> storedEntries(const QString &path)
{
    store::Database database(path.toStdString());
    store::RecordSet records(database, store::DateOrder::MonthDayYear);
    std::vector<StoredEntry> entries;
    for (const store::RecordRow &row : records.rows()) {
        records.SetBookmark(store::bookmarkForKey(row.key));
        entries.push_back({ records.entryDate(), records.entry() });
    }
    return entries;
}

inline QString plainTextOf(const std::string &rtf)
{
    controls::RichTextBox box(nullptr);
    box.setTextRtf(QString::fromStdString(rtf));
    return box.toPlainText();
}
