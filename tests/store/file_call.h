#pragma once

#include <cstdint>
#include <string>

namespace store_test {

// One call of a recorded run that changes what a folder holds, or a line the program wrote
// to its standard output (which says how far it had come).
struct FileCall
{
    enum class Kind { Create, Write, Truncate, SyncFile, Rename, Unlink, SyncFolder, Output };

    Kind kind = Kind::Write;
    // The file written, truncated, synced or created.
    int inode = -1;
    // Create, Unlink: the name; Rename: from name to newName.
    std::string name;
    std::string newName;
    // Write: where; Truncate: the new size.
    std::int64_t offset = 0;
    // Write: the bytes; Output: the text.
    std::string bytes;

    bool changesData() const { return kind == Kind::Write || kind == Kind::Truncate; }
    bool changesNames() const
    {
        return kind == Kind::Create || kind == Kind::Rename || kind == Kind::Unlink;
    }
};

} // namespace store_test
