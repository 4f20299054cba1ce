/*
 * Replays an strace -xx log, line by line, into the list of FileCalls that changed one folder,
 * plus a list of changes it cannot replay. The constructor gives the starting names their inodes,
 * then readLine splits each line into a call name, its top-level arguments and its result, and
 * dispatches on the name. The shared state is a name-to-inode map and a descriptor table from fd
 * number to inode and position. open fills both, and later writes, seeks, syncs and renames read
 * them, so lines must be fed in log order. Failed calls and files outside the folder leave no
 * trace.
 */
#include "file_call_trace.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace store_test {

namespace {

// Arguments at the top level of "name(a, {b, c}, "d")": braces, brackets and strings nest.
std::vector<std::string> splitArguments(const std::string &text)
{
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            current += c;
            // An escaped character is copied with its backslash, so an escaped quote does not end
            // the string.
            if (c == '\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[' || c == '(')
            ++depth;
        else if (c == '}' || c == ']' || c == ')')
            --depth;
        // A comma ends an argument only outside all nesting, and the blank strace puts after it is
        // skipped: 'a, {b, c}, "d"' gives a, {b, c} and "d".
        if (c == ',' && depth == 0) {
            args.push_back(current);
            current.clear();
            if (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            continue;
        }
        current += c;
    }
    // The last argument has no comma after it; empty text gives no arguments at all.
    if (!current.empty())
        args.push_back(current);
    return args;
}

// strace's quoted string, every byte as \xNN under -xx, back to bytes.
std::string unquoted(const std::string &arg)
{
    std::string bytes;
    // The bytes lie between the opening quote at index 0 and the last quote; anything after that
    // quote is dropped.
    const std::size_t end = arg.rfind('"');
    for (std::size_t i = 1; i < end; ++i) {
        // A \xNN escape needs both hex digits before the closing quote; "\x61\x62" gives "ab", and
        // i skips three characters while the loop's own step skips the fourth.
        if (arg[i] == '\\' && i + 3 < end && arg[i + 1] == 'x') {
            bytes += char(std::strtol(arg.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else if (arg[i] == '\\' && i + 1 < end) {
            const char escaped = arg[++i];
            bytes += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            bytes += arg[i];
        }
    }
    return bytes;
}

bool hasFlag(const std::string &flags, const std::string &flag)
{
    // A flag must match a whole part of the |-joined list: "O_RDWR|O_TRUNC" holds O_TRUNC, but
    // "O_RDWR" does not.
    std::istringstream parts(flags);
    std::string part;
    while (std::getline(parts, part, '|')) {
        if (part == flag)
            return true;
    }
    return false;
}

} // namespace

FileCallTrace::FileCallTrace(const std::string &log, const std::filesystem::path &folder,
                             const std::vector<std::string> &initialNames)
    : m_folder(std::filesystem::absolute(folder).lexically_normal())
{
    // The starting names take inodes 0, 1 and so on, so m_nextInode then numbers the files the log
    // creates.
    for (const std::string &name : initialNames)
        m_names[name] = m_nextInode++;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        readLine(line);
}

std::string FileCallTrace::nameInFolder(const std::string &path) const
{
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    if (!file.is_absolute())
        return {};
    // Only a file directly in the folder has a name here. With the folder "/data/diary", the path
    // "/data/diary/a" gives "a". A file in a subfolder, the folder itself or a relative path gives
    // an empty string.
    return file.parent_path() == m_folder ? file.filename().string() : std::string();
}

bool FileCallTrace::namesTheFolder(const std::vector<std::string> &args) const
{
    for (const std::string &arg : args) {
        if (arg.empty() || arg[0] != '"')
            continue;
        const std::string path = unquoted(arg);
        if (!nameInFolder(path).empty()
            || std::filesystem::path(path).lexically_normal() == m_folder)
            return true;
    }
    return false;
}

const FileCallTrace::Descriptor *FileCallTrace::descriptor(const std::string &fd) const
{
    // The text is read as decimal. The table holds only descriptors opened on the folder or on a
    // file in it.
    const auto found = m_descriptors.find(std::strtol(fd.c_str(), nullptr, 10));
    return found == m_descriptors.end() ? nullptr : &found->second;
}

void FileCallTrace::open(const std::vector<std::string> &args, std::size_t pathArg, long result)
{
    // For openat the path is relative to args[0]; only AT_FDCWD is followed.
    if (pathArg > 0 && args[0] != "AT_FDCWD")
        m_unmodelled.push_back("open relative to a descriptor");
    const std::string path = unquoted(args[pathArg]);
    const std::string flags = pathArg + 1 < args.size() ? args[pathArg + 1] : "";
    // The folder's own descriptor gets inode -1, so a later fsync on it is recorded as SyncFolder.
    if (std::filesystem::path(path).lexically_normal() == m_folder) {
        m_descriptors[result] = Descriptor { -1, 0 };
        return;
    }
    const std::string name = nameInFolder(path);
    if (name.empty()) {
        // A relative path might lie in the folder, so it is reported; an absolute path elsewhere
        // is ignored.
        if (!path.empty() && path[0] != '/')
            m_unmodelled.push_back("open of the relative path " + path);
        return;
    }
    const auto found = m_names.find(name);
    int inode;
    // A name not yet seen is a new file: it takes the next inode and a Create call.
    if (found == m_names.end()) {
        inode = m_nextInode++;
        m_names[name] = inode;
        m_calls.push_back({ FileCall::Kind::Create, inode, name, {}, 0, {} });
    } else {
        inode = found->second;
        // An existing file opened with O_TRUNC is cut to size 0, which is the Truncate's offset.
        if (hasFlag(flags, "O_TRUNC"))
            m_calls.push_back({ FileCall::Kind::Truncate, inode, {}, {}, 0, {} });
    }
    // The call's result is the new descriptor number, and a number that is used again replaces the
    // old entry.
    m_descriptors[result] = Descriptor { inode, 0 };
}

void FileCallTrace::readLine(const std::string &tracedLine)
{
    // Under -f every line begins with the process id; one process's calls all share one
    // descriptor table here, which holds for a program that does not fork.
    const std::size_t callStart = tracedLine.find_first_not_of("0123456789 ");
    const std::string line = callStart == std::string::npos ? "" : tracedLine.substr(callStart);
    if (line.find("<unfinished ...>") != std::string::npos)
        return m_unmodelled.push_back("calls of several threads at once");
    // name(arguments)<blanks that align the results> = result
    const std::size_t open = line.find('(');
    // The last " = " separates the result from the call, and close is the last ')' before it, past
    // strace's padding.
    const std::size_t equals = line.rfind(" = ");
    if (open == std::string::npos || equals == std::string::npos || equals < open)
        return;
    const std::size_t close = line.find_last_of(')', equals);
    if (close == std::string::npos || close < open)
        return;
    const std::string call = line.substr(0, open);
    // Base 0 reads mmap's hex address as well as decimal results.
    const long result = std::strtol(line.c_str() + equals + 3, nullptr, 0);
    if (result < 0)
        return; // a failed call changed nothing
    const std::vector<std::string> args = splitArguments(line.substr(open + 1, close - open - 1));
    // A missing argument reads as an empty string instead of indexing past the end.
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    // The first argument is looked up as a descriptor for every call; only the descriptor calls
    // use fd.
    const Descriptor *fd = descriptor(arg(0));

    if (call == "openat") {
        this->open(args, 1, result);
    } else if (call == "open" || call == "creat") {
        this->open(args, 0, result);
    } else if (call == "close") {
        m_descriptors.erase(std::strtol(arg(0).c_str(), nullptr, 10));
    } else if (call == "write" || call == "pwrite64") {
        // Only the result's count of bytes reached the file, so a short write keeps just that
        // prefix.
        std::string bytes = unquoted(arg(1)).substr(0, std::size_t(result));
        // Writes to standard output mark how far the program had come between its disk calls.
        if (arg(0) == "1") {
            m_calls.push_back({ FileCall::Kind::Output, -1, {}, {}, 0, std::move(bytes) });
        } else if (fd && fd->inode >= 0) {
            const bool positioned = call == "pwrite64";
            const std::int64_t offset =
                positioned ? std::strtoll(arg(3).c_str(), nullptr, 10) : fd->position;
            m_calls.push_back(
                { FileCall::Kind::Write, fd->inode, {}, {}, offset, std::move(bytes) });
            // Only plain write moves the position. For example, "xy" written after a seek to 100
            // lands at 100 and leaves the position at 102, while pwrite64 uses its own offset.
            if (!positioned)
                m_descriptors[std::strtol(arg(0).c_str(), nullptr, 10)].position += result;
        }
    } else if (call == "lseek") {
        // lseek's result is the new position whatever the whence, so SEEK_CUR and SEEK_END need no
        // arithmetic here.
        if (fd)
            m_descriptors[std::strtol(arg(0).c_str(), nullptr, 10)].position = result;
    } else if (call == "ftruncate") {
        if (fd && fd->inode >= 0)
            m_calls.push_back({ FileCall::Kind::Truncate,
                                fd->inode,
                                {},
                                {},
                                std::strtoll(arg(1).c_str(), nullptr, 10),
                                {} });
    } else if (call == "fsync" || call == "fdatasync") {
        // Descriptors outside the folder are not in the table, so their syncs are dropped.
        if (fd && fd->inode >= 0)
            m_calls.push_back({ FileCall::Kind::SyncFile, fd->inode, {}, {}, 0, {} });
        else if (fd)
            m_calls.push_back({ FileCall::Kind::SyncFolder, -1, {}, {}, 0, {} });
    } else if (call == "rename" || call == "renameat" || call == "renameat2") {
        // renameat and renameat2 put directory descriptors at arguments 0 and 2, so their paths
        // are at 1 and 3.
        const bool at = call != "rename";
        const std::string from = nameInFolder(unquoted(arg(at ? 1 : 0)));
        const std::string to = nameInFolder(unquoted(arg(at ? 3 : 1)));
        // A rename across the folder's edge would add or remove a file that the replay cannot
        // model.
        if (from.empty() != to.empty())
            m_unmodelled.push_back("rename into or out of the folder");
        if (from.empty() || to.empty())
            return;
        if (!m_names.count(from))
            return m_unmodelled.push_back("rename of a file the trace did not see made");
        // The inode moves to the new name. A file renamed over another takes that name, and the
        // replaced inode is left with none. Descriptors still write to the moved inode.
        m_names[to] = m_names.at(from);
        m_names.erase(from);
        m_calls.push_back({ FileCall::Kind::Rename, m_names[to], from, to, 0, {} });
    } else if (call == "unlink" || call == "unlinkat") {
        // unlinkat's path follows its directory descriptor.
        const std::string name = nameInFolder(unquoted(arg(call == "unlink" ? 0 : 1)));
        if (name.empty())
            return;
        if (hasFlag(arg(2), "AT_REMOVEDIR"))
            m_unmodelled.push_back("rmdir in the folder");
        m_calls.push_back({ FileCall::Kind::Unlink, m_names[name], name, {}, 0, {} });
        m_names.erase(name);
    } else if (call == "dup" || call == "dup2" || call == "dup3"
               || (call == "fcntl" && arg(1).rfind("F_DUPFD", 0) == 0)) {
        // Writes through a copy would go unseen, since the table knows only the original number.
        if (fd)
            m_unmodelled.push_back(call + " of a descriptor in the folder");
    } else if (call == "mmap") {
        // mmap's fifth argument is the descriptor; a shared writable map changes the file without
        // any write call.
        const Descriptor *mapped = descriptor(arg(4));
        if (mapped && hasFlag(arg(2), "PROT_WRITE") && hasFlag(arg(3), "MAP_SHARED"))
            m_unmodelled.push_back("a shared writable map of a file in the folder");
    } else {
        static const std::set<std::string> writesByDescriptor = { "writev",          "pwritev",
                                                                  "pwritev2",        "fallocate",
                                                                  "copy_file_range", "sendfile" };
        static const std::set<std::string> changesByPath = { "truncate", "link",      "linkat",
                                                             "symlink",  "symlinkat", "mkdir",
                                                             "mkdirat",  "rmdir" };
        // These calls change data or names in ways the Kind values cannot express, so they are
        // only reported.
        if (writesByDescriptor.count(call) && fd)
            m_unmodelled.push_back(call + " on a file in the folder");
        if (changesByPath.count(call) && namesTheFolder(args))
            m_unmodelled.push_back(call + " in the folder");
    }
}

} // namespace store_test
