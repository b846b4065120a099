#pragma once
// Reads a gzip file (or zlib data) as its decompressed bytes, member after
// member when several gzip members are concatenated. Data that is not
// compressed is an error, as is a file cut short inside a member.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Compression/InflateStream.h"

namespace platform {

class GzipReader {
public:
    GzipReader() = default;
    ~GzipReader();
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    // False (with error()) when the file cannot be opened. Closes a file that
    // was open before.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Up to n decompressed bytes; 0 at the end or after an error. Fewer than
    // n bytes only at the end or on an error.
    size_t read(void* buffer, size_t n);
    // The whole remaining content; false on error.
    bool readAll(std::vector<uint8_t>& out);

    bool eof() const { return eof_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    int64_t compressedBytesRead() const { return compressedRead_; }
    int64_t compressedLength() const { return compressedLength_; }

private:
    void fail(std::string text);

    std::FILE* file_ = nullptr;
    InflateStream inflater_;
    std::vector<uint8_t> input_;
    size_t inputStart_ = 0;
    size_t inputEnd_ = 0;
    bool fileDone_ = false;
    bool eof_ = false;
    bool failed_ = false;
    std::string error_;
    int64_t compressedRead_ = 0;
    int64_t compressedLength_ = 0;
};

}  // namespace platform
