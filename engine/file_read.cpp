#include "engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

// What a file that is not a regular one is, for a message: "a FIFO, not a file".
std::string notAFile(mode_t mode) {
    const char* what = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode)  ? "a device"
                       : S_ISSOCK(mode)                  ? "a socket"
                                                         : "no regular file";
    return std::string(what) + ", not a file";
}

template <class Buffer>
bool readWhole(const std::string& path, Buffer& out, size_t maxBytes, std::string* why) {
    auto bad = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    out.clear();
    FileReader in(path);
    if (!in.isOpen()) return bad(in.problem());
    if (static_cast<std::uint64_t>(in.size()) > maxBytes) return bad(largerThan(maxBytes));
    out.resize(static_cast<size_t>(in.size()));
    size_t got = out.empty() ? 0 : in.read(out.size(), out.data());
    out.resize(got);
    // A file that grows while it is read (or says it is empty, as /proc
    // files do) is read on only up to the limit.
    char buf[65536];
    for (size_t n; (n = in.read(sizeof buf, buf)) > 0;) {
        if (n > maxBytes - out.size()) return out.clear(), bad(largerThan(maxBytes));
        out.insert(out.end(), buf, buf + n);
    }
    return true;
}

}  // namespace

std::string largerThan(size_t maxBytes) {
    if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0) return "larger than " + std::to_string(maxBytes >> 20) + " MB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

bool readTextFile(const std::string& path, std::string& out, size_t maxBytes, std::string* why) {
    return readWhole(path, out, maxBytes, why);
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why) {
    return readWhole(path, out, maxBytes, why);
}

FileReader::FileReader(const std::string& path) {
    // Non-blocking: a FIFO opened to read would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem_ = "missing or unreadable";
        return;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        problem_ = known ? notAFile(st.st_mode) : "missing or unreadable";
        ::close(fd);
        return;
    }
    f_ = ::fdopen(fd, "rb");
    if (!f_) {
        ::close(fd);
        problem_ = "missing or unreadable";
        return;
    }
    size_ = st.st_size;
}

FileReader::~FileReader() {
    if (f_) std::fclose(f_);
}

size_t FileReader::readAt(std::int64_t pos, size_t n, void* to) {
    if (!f_ || pos < 0) return 0;
    // Drops the end-of-file or error mark of an earlier read, so failed() then tells of this one.
    std::clearerr(f_);
    if (fseeko(f_, static_cast<off_t>(pos), SEEK_SET) != 0) return 0;
    return std::fread(to, 1, n, f_);
}

size_t FileReader::read(size_t n, void* to) { return f_ ? std::fread(to, 1, n, f_) : 0; }

bool FileReader::failed() const { return !f_ || std::ferror(f_); }

bool writeRegularFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    // Non-blocking, and looked at before anything is written: a FIFO would
    // wait for a reader, a device is not ours to write pictures into.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd < 0) {
        const int err = errno;
        why = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) ? notAFile(st.st_mode)
                                                                                            : std::strerror(err);
        return false;
    }
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        why = known ? notAFile(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return false;
    }
    bool written = ::ftruncate(fd, 0) == 0;
    int err = written ? 0 : errno;
    for (size_t at = 0; written && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            written = false;
            break;
        }
        at += size_t(n);
    }
    if (::close(fd) != 0 && written) {
        err = errno;
        written = false;
    }
    if (written) return true;
    why = err ? std::strerror(err) : "cut short";
    ::unlink(path.c_str());  // what was left is no whole file
    return false;
}

}  // namespace eng
