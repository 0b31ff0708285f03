/*
 * attach() gathers two halves of an address, the symbol values that nm prints and the load address
 * found in /proc, and read() adds them to copy bytes out of the live process. A read fails until
 * both halves are there.
 */
#include "e2e/game_memory.h"

#include <sys/uio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/session.h"

namespace e2e {

bool GameMemory::attach(const std::string& binary, pid_t pid) {
    pid_ = pid;
    symbols_.clear();
    std::istringstream table(run("nm --defined-only '" + binary + "' 2>/dev/null"));
    std::string line;
    while (std::getline(table, line)) {
        unsigned long address = 0;
        char type = 0;
        char name[256];
        // A line without all three fields is skipped. The width 255 leaves room for the
        // terminator, and a repeated name keeps its last address.
        if (std::sscanf(line.c_str(), "%lx %c %255s", &address, &type, name) == 3) symbols_[name] = address;
    }
    // A position-independent binary's symbols count from the start of its
    // first mapping.
    std::error_code error;
    const std::string path = std::filesystem::canonical(binary, error).string();
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    base_ = 0;
    while (std::getline(maps, line)) {
        unsigned long start = 0, end = 0, offset = 0;
        char perms[8];
        int consumed = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %lx %*s %*s %n", &start, &end, perms, &offset, &consumed) < 4)
            continue;
        if (offset == 0 && consumed > 0 && line.substr(consumed) == path) {
            base_ = start;
            break;
        }
    }
    return !symbols_.empty() && base_ != 0;
}

bool GameMemory::read(const char* symbol, size_t offset, void* out, size_t size) const {
    const auto found = symbols_.find(symbol);
    if (found == symbols_.end() || base_ == 0) return false;
    iovec local = {out, size};
    // A base of 0x1000, a symbol at 0x40 and an offset of 8 give 0x1048.
    iovec remote = {reinterpret_cast<void*>(base_ + found->second + offset), size};
    // An error gives -1 and a partial copy a smaller count, so both return false.
    return process_vm_readv(pid_, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

}  // namespace e2e
