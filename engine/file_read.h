// Whole files read through stdio. The engine reads its files with these, so
// the web build links no iostreams (their locale machinery is a sixth of the
// code a phone downloads before the title shows).
//
// Content files (the scene list, scene files, pictures, clips) are read only
// from regular files and only up to a limit each: a FIFO, a device or a
// folder in a file's place is named as such without ever blocking in open or
// read (it is opened non-blocking and looked at before a byte is read), and a
// file that never ends (a link to /dev/zero) or is huge is refused at its
// limit, not read into memory whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

// The whole file as text, of at most maxBytes. False when it cannot be used,
// with what is wrong in `why` (when given): "missing or unreadable", "a FIFO,
// not a file", "larger than 16 MB", ...; a read that fails part way leaves
// what was read before it.
bool readTextFile(const std::string& path, std::string& out, size_t maxBytes, std::string* why = nullptr);
// The same as bytes.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why = nullptr);

// "larger than 16 MB" (a limit in whole MB), or in bytes below one.
std::string largerThan(size_t maxBytes);

// Writes `bytes` to `path`, a regular file or a new one (never a FIFO or a
// device, and never blocking in open); what is left of a failed write is
// removed. False with what was wrong in `why`.
bool writeRegularFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why);

// An open regular file read by position, for formats read in pieces.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return f_ != nullptr; }
    // Why it is not open: "missing or unreadable", "a folder, not a file", ...
    const std::string& problem() const { return problem_; }
    // The size, or -1 when it is not open.
    std::int64_t size() const { return f_ ? size_ : -1; }
    // Up to n bytes from pos; how many were read.
    size_t readAt(std::int64_t pos, size_t n, void* to);
    // Up to n bytes from where the last read ended; how many were read.
    size_t read(size_t n, void* to);
    bool failed() const;

private:
    std::FILE* f_ = nullptr;
    std::int64_t size_ = -1;
    std::string problem_;
};

}  // namespace eng
