/*
 * Pulls decompressed bytes from a file by reading fixed blocks into input_ and pushing them
 * through an InflateStream. The unread part of the block lies between inputStart_ and inputEnd_,
 * and it carries over from one read to the next. End and failure are sticky: once eof_ or failed_
 * is set, read returns 0 until open or close clears them.
 */
#include "platform/Compression/GzipReader.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
constexpr size_t kInputBlock = 256 * 1024;
}

GzipReader::~GzipReader() { close(); }

bool GzipReader::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        fail("Could not open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // An unknown size is reported as 0 and does not stop the file from opening.
    compressedLength_ = ec ? 0 : static_cast<int64_t>(size);
    input_.assign(kInputBlock, 0);
    return true;
}

void GzipReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    inflater_.reset();
    input_.clear();
    inputStart_ = inputEnd_ = 0;
    fileDone_ = eof_ = failed_ = false;
    error_.clear();
    compressedRead_ = compressedLength_ = 0;
}

void GzipReader::fail(std::string text) {
    failed_ = true;
    error_ = std::move(text);
}

size_t GzipReader::read(void* buffer, size_t n) {
    if (!file_ || failed_ || eof_) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t produced = 0;
    while (produced < n) {
        // A new block is fetched only when the old one is used up, so compressedRead_ runs ahead
        // of what has been decompressed by up to a block.
        if (inputStart_ == inputEnd_ && !fileDone_) {
            inputStart_ = 0;
            inputEnd_ = std::fread(input_.data(), 1, input_.size(), file_);
            compressedRead_ += static_cast<int64_t>(inputEnd_);
            // A short fread is either an error or the end of the file. A file of exactly 256 KB
            // needs a second fread, returning 0, to show its end.
            if (inputEnd_ < input_.size()) {
                if (std::ferror(file_)) {
                    fail("Could not read the compressed file");
                    break;
                }
                fileDone_ = true;
            }
        }
        auto step = inflater_.inflate(input_.data() + inputStart_, inputEnd_ - inputStart_,
                                      out + produced, n - produced);
        inputStart_ += step.consumed;
        produced += step.produced;
        if (inflater_.failed()) {
            fail(inflater_.error());
            break;
        }
        // If the output fills exactly at the end of the data, eof_ stays false until the next read
        // finds nothing more.
        if (inputStart_ == inputEnd_ && fileDone_) {
            // All input given; the decompressor may still hold output.
            if (produced < n && step.produced == 0) {
                if (inflater_.inMember() || !inflater_.atMemberEnd()) {
                    fail(compressedRead_ == 0 ? "The file is empty"
                                              : "The compressed file ends in the middle of its data");
                } else {
                    eof_ = true;
                }
                break;
            }
        } else if (step.consumed == 0 && step.produced == 0) {
            fail("Decompression made no progress");
            break;
        }
    }
    return produced;
}

// Appends to out, which keeps the bytes decoded before an error.
bool GzipReader::readAll(std::vector<uint8_t>& out) {
    std::vector<uint8_t> buffer(kInputBlock);
    while (!eof_ && !failed_) {
        size_t n = read(buffer.data(), buffer.size());
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        // Without an open file, read returns 0 and sets no flag; this break ends the loop.
        if (n == 0 && !eof_ && !failed_) break;
    }
    return !failed_ && file_ != nullptr;
}

}  // namespace platform
