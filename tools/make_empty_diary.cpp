// Makes the empty diary that a new user starts with.
//
//   nevrin96-make-diary PATH               creates PATH; fails when anything is there
//   nevrin96-make-diary --if-missing PATH  the same, but leaves an existing file alone

#include "store/create_empty_diary.h"
#include "store/store_error.h"

#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

int usage()
{
    std::cerr << "usage: nevrin96-make-diary [--if-missing] PATH\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    bool ifMissing = false;
    const char *path = nullptr;
    if (argc == 2) {
        path = argv[1];
    } else if (argc == 3 && std::strcmp(argv[1], "--if-missing") == 0) {
        ifMissing = true;
        path = argv[2];
    } else {
        return usage();
    }

    std::error_code error;
    if (ifMissing
        && std::filesystem::symlink_status(path, error).type()
            != std::filesystem::file_type::not_found
        && !error)
        return 0;
    try {
        store::createEmptyDiary(path);
    } catch (const store::StoreError &storeError) {
        std::cerr << "nevrin96-make-diary: " << storeError.what() << '\n';
        return 1;
    }
    return 0;
}
