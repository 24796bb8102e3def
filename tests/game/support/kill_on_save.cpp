// Preloaded (LD_PRELOAD) into the game by the kill test: counts the renames
// that land on the save file and SIGKILLs the process right after the Nth one
// returned, so the file is left exactly as that save made it.
//   ESCAPE_KILL_SAVE=FILE   the save file (renames onto anything else pass untouched)
//   ESCAPE_KILL_AT=N        die right after the Nth rename onto it; unset: only count
//   ESCAPE_KILL_COUNT=FILE  holds the number of such renames so far, rewritten after each
// The store saves with std::rename, which is libc's rename(); renameat() is
// caught too, so a store that moves to it is still counted.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* savePath = nullptr;
const char* countPath = nullptr;
long killAt = 0;
long renames = 0;

__attribute__((constructor)) void readSettings() {
    savePath = std::getenv("ESCAPE_KILL_SAVE");
    countPath = std::getenv("ESCAPE_KILL_COUNT");
    if (const char* at = std::getenv("ESCAPE_KILL_AT")) killAt = std::strtol(at, nullptr, 10);
}

// By the file, not the spelling: the store may name the path differently.
bool landedOnSave(int dirfd, const char* to) {
    struct stat dest, save;
    return savePath && ::fstatat(dirfd, to, &dest, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::stat(savePath, &save) == 0 && dest.st_dev == save.st_dev && dest.st_ino == save.st_ino;
}

void counted() {
    ++renames;
    if (countPath) {
        int fd = ::open(countPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char text[32];
            int n = std::snprintf(text, sizeof text, "%ld\n", renames);
            if (::write(fd, text, static_cast<size_t>(n)) != n) {}
            ::close(fd);
        }
    }
    if (renames == killAt) ::kill(::getpid(), SIGKILL);
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    int r = real(from, to);
    if (r == 0 && landedOnSave(AT_FDCWD, to)) counted();
    return r;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    int r = real(fromDir, from, toDir, to);
    if (r == 0 && landedOnSave(toDir, to)) counted();
    return r;
}
