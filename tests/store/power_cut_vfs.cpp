#include "power_cut_vfs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <vector>

namespace store_test {

struct PowerCutVfs::Inode
{
    struct Change
    {
        // A write holds one sector as the page cache held it after the write; a truncation
        // has no bytes and cuts the file at offset.
        std::int64_t offset = 0;
        std::string bytes;
        bool truncation = false;
    };

    std::string durable;
    std::vector<Change> pending;
};

// Laid out in the space SQLite gives a file handle, with the ordinary layer's handle after it.
struct PowerCutVfs::File
{
    sqlite3_file base;
    PowerCutVfs *owner;
    // Empty for a file outside the folder (or a nameless temporary one): passed through.
    std::shared_ptr<Inode> inode;
    // The ordinary layer syncs the folder at the first sync of a journal it created, so that
    // the journal cannot vanish while the database already holds what it protects.
    bool syncFolderAtFirstSync;

    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

namespace {

constexpr const char *LayerName = "nevrin-power-cut";

std::string fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

PowerCutVfs::File &fileOf(sqlite3_file *file)
{
    return *reinterpret_cast<PowerCutVfs::File *>(file);
}

// What the page cache holds of the file.
std::string wholeFile(sqlite3_file *real)
{
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    std::string bytes(std::size_t(size), '\0');
    if (size > 0)
        real->pMethods->xRead(real, bytes.data(), int(size), 0);
    return bytes;
}

void apply(const PowerCutVfs::Inode::Change &change, std::string &content)
{
    if (change.truncation) {
        content.resize(std::size_t(change.offset));
        return;
    }
    // An unsynced write past the end of what reached the disk leaves zeros before it.
    if (content.size() < std::size_t(change.offset))
        content.resize(std::size_t(change.offset), '\0');
    content.replace(std::size_t(change.offset), change.bytes.size(), change.bytes);
}

} // namespace

PowerCutVfs::PowerCutVfs(const std::filesystem::path &folder, std::uint64_t seed)
    : m_folder(std::filesystem::absolute(folder).lexically_normal())
    , m_real(sqlite3_vfs_find(nullptr))
    , m_random(seed)
{
    if (!m_real || sqlite3_vfs_find(LayerName))
        throw std::logic_error("one power-cut layer at a time, over the ordinary one");
    for (const auto &entry : std::filesystem::directory_iterator(m_folder)) {
        if (!entry.is_regular_file())
            continue;
        auto inode = std::make_shared<Inode>();
        inode->durable = fileBytes(entry.path());
        m_names[entry.path().filename().string()] = Name { inode, inode };
    }

    m_methods.iVersion = 1;
    m_methods.xClose = close;
    m_methods.xRead = read;
    m_methods.xWrite = write;
    m_methods.xTruncate = truncate;
    m_methods.xSync = sync;
    m_methods.xFileSize = fileSize;
    m_methods.xLock = lock;
    m_methods.xUnlock = unlock;
    m_methods.xCheckReservedLock = checkReservedLock;
    m_methods.xFileControl = fileControl;
    m_methods.xSectorSize = sectorSize;
    m_methods.xDeviceCharacteristics = deviceCharacteristics;

    // The ordinary layer's helpers (randomness, clock, sleep, libraries) read nothing of the
    // layer they are called through, so they serve this one unchanged.
    m_vfs = *m_real;
    m_vfs.iVersion = std::min(m_real->iVersion, 2);
    m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
    m_vfs.pNext = nullptr;
    m_vfs.zName = LayerName;
    m_vfs.pAppData = this;
    m_vfs.xOpen = open;
    m_vfs.xDelete = remove;
    m_vfs.xAccess = access;
    m_vfs.xFullPathname = fullPathname;
    sqlite3_vfs_register(&m_vfs, 1);
}

PowerCutVfs::~PowerCutVfs()
{
    sqlite3_vfs_register(m_real, 1);
    sqlite3_vfs_unregister(&m_vfs);
}

PowerCutVfs &PowerCutVfs::of(sqlite3_vfs *vfs)
{
    return *static_cast<PowerCutVfs *>(vfs->pAppData);
}

std::string PowerCutVfs::nameInFolder(const char *path) const
{
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    return file.parent_path() == m_folder ? file.filename().string() : std::string();
}

bool PowerCutVfs::diskCallAllowed()
{
    if (m_cut)
        return false;
    if (m_diskCalls >= m_cutAfter) {
        cutPower();
        return false;
    }
    ++m_diskCalls;
    return true;
}

void PowerCutVfs::syncFolder()
{
    for (auto it = m_names.begin(); it != m_names.end();) {
        it->second.durable = it->second.current;
        it = it->second.current ? std::next(it) : m_names.erase(it);
    }
}

std::string PowerCutVfs::contentAfterCut(const Inode &inode)
{
    // Whole files that reached the disk entirely or not at all are as likely after a cut as
    // a mixture, and they are the cases a mixture of many sectors almost never hits.
    enum class Fate { KeepAll, DropAll, EachSector };
    const auto roll = std::uniform_int_distribution<int>(0, 3)(m_random);
    const Fate fate = roll == 0 ? Fate::KeepAll : roll == 1 ? Fate::DropAll : Fate::EachSector;
    std::string content = inode.durable;
    for (const Inode::Change &change : inode.pending) {
        const bool kept = fate == Fate::KeepAll
            || (fate == Fate::EachSector && std::bernoulli_distribution(0.5)(m_random));
        if (kept)
            apply(change, content);
    }
    return content;
}

void PowerCutVfs::cutPower()
{
    m_cut = true;
    std::map<const Inode *, std::string> contents;
    for (const auto &[name, entry] : m_names) {
        // A name change that no folder sync made durable reached the disk or did not.
        const bool changeKept =
            entry.current == entry.durable || std::bernoulli_distribution(0.5)(m_random);
        const Inode *inode = changeKept ? entry.current.get() : entry.durable.get();
        if (!inode)
            continue;
        if (!contents.count(inode))
            contents[inode] = contentAfterCut(*inode);
        m_diskAfterCut[name] = contents[inode];
    }
}

int PowerCutVfs::open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags,
                      int *outFlags)
{
    PowerCutVfs &self = of(vfs);
    file->pMethods = nullptr;
    const std::string inFolder = name ? self.nameInFolder(name) : std::string();
    const auto found = self.m_names.find(inFolder);
    const bool creates = !inFolder.empty() && (flags & SQLITE_OPEN_CREATE)
        && (found == self.m_names.end() || !found->second.current);
    if (creates ? !self.diskCallAllowed() : self.m_cut)
        return SQLITE_CANTOPEN;

    File *handle = new (file) File { {}, &self, nullptr, false };
    const int code = self.m_real->xOpen(self.m_real, name, handle->real(), flags, outFlags);
    if (code != SQLITE_OK) {
        if (handle->real()->pMethods)
            handle->real()->pMethods->xClose(handle->real());
        handle->~File();
        file->pMethods = nullptr;
        return code;
    }
    handle->base.pMethods = &self.m_methods;
    if (inFolder.empty())
        return SQLITE_OK;
    Name &entry = self.m_names[inFolder];
    if (!entry.current) {
        entry.current = std::make_shared<Inode>();
        const int journals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
        handle->syncFolderAtFirstSync = (flags & journals) != 0;
    }
    handle->inode = entry.current;
    return SQLITE_OK;
}

int PowerCutVfs::remove(sqlite3_vfs *vfs, const char *name, int syncFolder)
{
    PowerCutVfs &self = of(vfs);
    const std::string inFolder = self.nameInFolder(name);
    if (inFolder.empty())
        return self.m_real->xDelete(self.m_real, name, syncFolder);
    if (!self.diskCallAllowed())
        return SQLITE_IOERR_DELETE;
    // The folder sync is modelled, not done.
    const int code = self.m_real->xDelete(self.m_real, name, 0);
    if (code == SQLITE_OK) {
        self.m_names[inFolder].current = nullptr;
        if (syncFolder)
            self.syncFolder();
    }
    return code;
}

int PowerCutVfs::access(sqlite3_vfs *vfs, const char *name, int flags, int *result)
{
    PowerCutVfs &self = of(vfs);
    if (self.m_cut)
        return SQLITE_IOERR_ACCESS;
    return self.m_real->xAccess(self.m_real, name, flags, result);
}

int PowerCutVfs::fullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    PowerCutVfs &self = of(vfs);
    return self.m_real->xFullPathname(self.m_real, name, size, out);
}

int PowerCutVfs::close(sqlite3_file *file)
{
    File &handle = fileOf(file);
    const int code = handle.real()->pMethods->xClose(handle.real());
    handle.~File();
    return code;
}

int PowerCutVfs::read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    File &handle = fileOf(file);
    if (handle.owner->m_cut)
        return SQLITE_IOERR_READ;
    return handle.real()->pMethods->xRead(handle.real(), buffer, amount, offset);
}

int PowerCutVfs::write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    File &handle = fileOf(file);
    sqlite3_file *real = handle.real();
    if (!handle.inode)
        return handle.owner->m_cut ? SQLITE_IOERR_WRITE
                                   : real->pMethods->xWrite(real, buffer, amount, offset);
    if (!handle.owner->diskCallAllowed())
        return SQLITE_IOERR_WRITE;
    const int code = real->pMethods->xWrite(real, buffer, amount, offset);
    if (code != SQLITE_OK)
        return code;
    // Each sector the write touched, whole, as it is now: a disk writes no less.
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    const std::int64_t end = offset + amount;
    for (std::int64_t sector = offset / SectorSize * SectorSize; sector < end;
         sector += SectorSize) {
        std::string bytes(std::size_t(std::min<std::int64_t>(SectorSize, size - sector)), '\0');
        real->pMethods->xRead(real, bytes.data(), int(bytes.size()), sector);
        handle.inode->pending.push_back({ sector, std::move(bytes), false });
    }
    return SQLITE_OK;
}

int PowerCutVfs::truncate(sqlite3_file *file, sqlite3_int64 size)
{
    File &handle = fileOf(file);
    sqlite3_file *real = handle.real();
    if (handle.inode ? !handle.owner->diskCallAllowed() : handle.owner->m_cut)
        return SQLITE_IOERR_TRUNCATE;
    const int code = real->pMethods->xTruncate(real, size);
    if (code == SQLITE_OK && handle.inode)
        handle.inode->pending.push_back({ size, {}, true });
    return code;
}

int PowerCutVfs::sync(sqlite3_file *file, int flags)
{
    File &handle = fileOf(file);
    if (!handle.inode)
        return handle.owner->m_cut ? SQLITE_IOERR_FSYNC
                                   : handle.real()->pMethods->xSync(handle.real(), flags);
    if (!handle.owner->diskCallAllowed())
        return SQLITE_IOERR_FSYNC;
    handle.inode->durable = wholeFile(handle.real());
    handle.inode->pending.clear();
    if (handle.syncFolderAtFirstSync) {
        handle.syncFolderAtFirstSync = false;
        handle.owner->syncFolder();
    }
    return SQLITE_OK;
}

int PowerCutVfs::fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    File &handle = fileOf(file);
    if (handle.owner->m_cut)
        return SQLITE_IOERR_FSTAT;
    return handle.real()->pMethods->xFileSize(handle.real(), size);
}

int PowerCutVfs::lock(sqlite3_file *file, int level)
{
    File &handle = fileOf(file);
    if (handle.owner->m_cut)
        return SQLITE_IOERR_LOCK;
    return handle.real()->pMethods->xLock(handle.real(), level);
}

int PowerCutVfs::unlock(sqlite3_file *file, int level)
{
    // Always let go, so that closing after the cut leaves no lock behind.
    File &handle = fileOf(file);
    return handle.real()->pMethods->xUnlock(handle.real(), level);
}

int PowerCutVfs::checkReservedLock(sqlite3_file *file, int *result)
{
    File &handle = fileOf(file);
    if (handle.owner->m_cut)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    return handle.real()->pMethods->xCheckReservedLock(handle.real(), result);
}

int PowerCutVfs::fileControl(sqlite3_file *file, int op, void *arg)
{
    File &handle = fileOf(file);
    // A size hint would grow the file behind the model's back.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)
        return SQLITE_NOTFOUND;
    return handle.real()->pMethods->xFileControl(handle.real(), op, arg);
}

int PowerCutVfs::sectorSize(sqlite3_file *file)
{
    File &handle = fileOf(file);
    return handle.real()->pMethods->xSectorSize(handle.real());
}

int PowerCutVfs::deviceCharacteristics(sqlite3_file *file)
{
    File &handle = fileOf(file);
    return handle.real()->pMethods->xDeviceCharacteristics(handle.real());
}

} // namespace store_test
