// Whole files read through stdio. The engine reads its files with these, so
// the web build links no iostreams (their locale machinery is a sixth of the
// code a phone downloads before the title shows).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

// The whole file as text. False when it cannot be opened; a read that fails
// part way leaves what was read before it.
bool readTextFile(const std::string& path, std::string& out);

// An open file read by position, for formats read in pieces.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return f_ != nullptr; }
    // The size, or -1 when it cannot be told (not a plain file).
    std::int64_t size();
    // Up to n bytes from pos; how many were read.
    size_t readAt(std::int64_t pos, size_t n, void* to);
    // Up to n bytes from where the last read ended; how many were read.
    size_t read(size_t n, void* to);
    bool failed() const;

private:
    std::FILE* f_ = nullptr;
};

}  // namespace eng
