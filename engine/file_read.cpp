/*
 * Wraps one stdio handle, opened in binary so that sizes and positions count real bytes. Its file
 * position is shared: size() and readAt() move the place where the next read() starts.
 */
#include "engine/file_read.h"

#include <sys/types.h>

namespace eng {

bool readTextFile(const std::string& path, std::string& out) {
    out.clear();
    FileReader in(path);
    if (!in.isOpen()) return false;
    char buf[65536];
    for (size_t n; (n = in.read(sizeof buf, buf)) > 0;) out.append(buf, n);
    return true;
}

FileReader::FileReader(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}

FileReader::~FileReader() {
    if (f_) std::fclose(f_);
}

std::int64_t FileReader::size() {
    if (!f_ || fseeko(f_, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(f_);
    // Back to byte 0, so a read() after size() starts with the whole file ahead.
    if (end < 0 || fseeko(f_, 0, SEEK_SET) != 0) return -1;
    return end;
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

}  // namespace eng
