#pragma once
// Reads the running game's globals by name, for a test that must know where
// the player's car is to drive it along the line with the keys. The symbols
// come from the binary's own table; the game is the test's child, so its
// memory may be read.
#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>

namespace e2e {

class GameMemory {
public:
    // False when the binary has no symbol table or the process is not mapped.
    bool attach(const std::string& binary, pid_t pid);
    // Copies `size` bytes at `offset` past the symbol; false when it cannot.
    bool read(const char* symbol, size_t offset, void* out, size_t size) const;
    template <class T>
    bool get(const char* symbol, T* out, size_t offset = 0) const {
        return read(symbol, offset, out, sizeof(T));
    }

private:
    pid_t pid_ = -1;
    unsigned long base_ = 0;
    std::map<std::string, unsigned long> symbols_;
};

}  // namespace e2e
