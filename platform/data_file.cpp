#include "platform/data_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* dataFile = nullptr;

std::string dataPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\') c = '/';
    // ".\base\menu.inf" and "base/career.inf" name files alike; messages
    // should write them alike too.
    size_t start = 0;
    while (p.compare(start, 2, "./") == 0 && p.size() > start + 2) start += 2;
    return p.substr(start);
}

FILE* openDataFile(const char* path, const char* mode) {
    return std::fopen(dataPath(path).c_str(), mode);
}

bool readDataFile(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!path) return false;
    FILE* f = openDataFile(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

namespace {

// The save file's own links are followed, so the save replaces what they name
// and the links stay; empty (errno set) when the links go round in a loop.
std::string followLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char link[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
        if (n < 0) return std::string();
        link[n] = '\0';
        const size_t slash = p.rfind('/');
        if (link[0] == '/' || slash == std::string::npos)
            p = link;
        else
            p = p.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return std::string();
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// One line on standard error: the path whose step failed, and for a step
// on a link's target or the temporary file, the file being saved.
bool saveFailed(const std::string& name, const std::string& failed, int error) {
    if (failed == name)
        std::fprintf(stderr, "korvessa: cannot save %s: %s\n", name.c_str(), std::strerror(error));
    else
        std::fprintf(stderr, "korvessa: cannot save %s (for %s): %s\n", failed.c_str(), name.c_str(),
                     std::strerror(error));
    return false;
}

}  // namespace

bool replaceDataFile(const char* path, const void* data, size_t size) {
    const std::string name = dataPath(path);
    const std::string target = followLinks(name);
    if (target.empty()) return saveFailed(name, name, errno);
    // One fixed temporary name per file: a save killed part-way leaves at most
    // this one behind. Whatever stands there (a file, a link planted or left
    // by anything) is removed, never followed, or no save could succeed again.
    const std::string temp = target + ".tmp";
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) return saveFailed(name, temp, errno);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return saveFailed(name, temp, errno);
    // The new file keeps the permission bits of the one it replaces, so a
    // private save stays private; a first save gets 0644 under the umask.
    bool ok = true;
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = fchmod(fd, old.st_mode & 0777) == 0;
    ok = ok && writeAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return saveFailed(name, temp, error);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
        return saveFailed(name, target, error);
    }
    return true;
}
