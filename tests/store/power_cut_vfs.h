#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace store_test {

// An SQLite file layer over the ordinary one that keeps, for every file of one folder, what
// the disk holds: the bytes as of the file's last sync, the writes and truncations since then,
// and which names the folder holds durably. The real files play the page cache; nothing is
// really synced. After a chosen number of writes, syncs, truncations and deletions the power
// goes: every later call fails, and diskAfterCut() gives the files as a disk could hold them,
// each unsynced sector dropped or kept, each unsynced name change undone or kept, at random.
//
// The store opens its connections through SQLite's default file layer, so this one is the
// default while it lives; the ordinary one is the default again afterwards. Close every
// connection before it goes.
class PowerCutVfs
{
public:
    // The files already in folder count as synced.
    PowerCutVfs(const std::filesystem::path &folder, std::uint64_t seed);
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs &) = delete;
    PowerCutVfs &operator=(const PowerCutVfs &) = delete;

    // The power goes just before the disk call after the first `calls` ones.
    void cutAfter(std::uint64_t calls) { m_cutAfter = calls; }
    bool isCut() const { return m_cut; }
    std::uint64_t diskCalls() const { return m_diskCalls; }
    // File name (in the folder) -> bytes, as the disk holds them after the cut.
    const std::map<std::string, std::string> &diskAfterCut() const { return m_diskAfterCut; }

    // The granularity at which a disk writes: a sector is written whole or not at all.
    static constexpr std::int64_t SectorSize = 512;

    struct Inode;
    struct File;

private:
    struct Name
    {
        std::shared_ptr<Inode> current;
        std::shared_ptr<Inode> durable;
    };

    static PowerCutVfs &of(sqlite3_vfs *vfs);
    static int open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags,
                    int *outFlags);
    static int remove(sqlite3_vfs *vfs, const char *name, int syncFolder);
    static int access(sqlite3_vfs *vfs, const char *name, int flags, int *result);
    static int fullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out);

    static int close(sqlite3_file *file);
    static int read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset);
    static int write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset);
    static int truncate(sqlite3_file *file, sqlite3_int64 size);
    static int sync(sqlite3_file *file, int flags);
    static int fileSize(sqlite3_file *file, sqlite3_int64 *size);
    static int lock(sqlite3_file *file, int level);
    static int unlock(sqlite3_file *file, int level);
    static int checkReservedLock(sqlite3_file *file, int *result);
    static int fileControl(sqlite3_file *file, int op, void *arg);
    static int sectorSize(sqlite3_file *file);
    static int deviceCharacteristics(sqlite3_file *file);

    // Counts one call that reaches the disk; false once the power is gone.
    bool diskCallAllowed();
    void cutPower();
    void syncFolder();
    std::string contentAfterCut(const Inode &inode);
    std::string nameInFolder(const char *path) const;

    std::filesystem::path m_folder;
    sqlite3_vfs *m_real;
    sqlite3_vfs m_vfs {};
    sqlite3_io_methods m_methods {};
    std::mt19937_64 m_random;
    std::map<std::string, Name> m_names;
    std::uint64_t m_cutAfter = UINT64_MAX;
    std::uint64_t m_diskCalls = 0;
    bool m_cut = false;
    std::map<std::string, std::string> m_diskAfterCut;
};

} // namespace store_test
