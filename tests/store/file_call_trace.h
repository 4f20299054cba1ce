#pragma once

#include "file_call.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace store_test {

// The calls that changed one folder during a run recorded by strace (-xx, so that every byte
// written is in the log). Files are inodes: a name may come to stand for another file, and a
// file written through an open descriptor keeps its writes across a rename.
class FileCallTrace
{
public:
    // initialNames are the files in folder before the run, inodes 0, 1, ... in their order.
    FileCallTrace(const std::string &log, const std::filesystem::path &folder,
                  const std::vector<std::string> &initialNames);

    const std::vector<FileCall> &calls() const { return m_calls; }
    // Calls that changed the folder in a way this reading cannot replay; a run with any of
    // them cannot be explored.
    const std::vector<std::string> &unmodelled() const { return m_unmodelled; }

private:
    struct Descriptor
    {
        int inode = -1; // -1: the folder itself
        std::int64_t position = 0;
    };

    void readLine(const std::string &tracedLine);
    void open(const std::vector<std::string> &args, std::size_t pathArg, long result);
    std::string nameInFolder(const std::string &path) const;
    bool namesTheFolder(const std::vector<std::string> &args) const;
    const Descriptor *descriptor(const std::string &fd) const;

    std::filesystem::path m_folder;
    std::map<std::string, int> m_names;
    std::map<long, Descriptor> m_descriptors;
    int m_nextInode = 0;
    std::vector<FileCall> m_calls;
    std::vector<std::string> m_unmodelled;
};

} // namespace store_test
