// Gzip (and zlib) data from outside, read three ways: whole-buffer
// decompress(), InflateStream fed in uneven pieces, and GzipReader over a
// file. Besides not crashing, the three must agree: the same bytes when the
// data is sound, a failure from each when it is not; and an output limit
// must refuse exactly the data that decompresses past it.
#include "platform/Compression/Compression.h"
#include "platform/Compression/GzipReader.h"
#include "platform/Compression/InflateStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// $TMPDIR when set; otherwise memory-backed /dev/shm where there is one,
// since every input is written to a file and a disk makes the runs slow.
fs::path scratchBase() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return tmp;
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return "/tmp";
}

// More output than this is not compared (the pieces would only be slow).
constexpr size_t kMaxCompared = size_t(64) << 20;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Uneven but repeatable piece sizes, drawn from the input itself.
class Pieces {
public:
    Pieces(const uint8_t* data, size_t size) {
        state_ = 0x9E3779B97F4A7C15ull ^ size;
        for (size_t i = 0; i < size && i < 64; ++i) state_ = state_ * 31 + data[i];
        if (state_ == 0) state_ = 1;
    }
    size_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        static const size_t sizes[] = {1, 2, 3, 7, 64, 500, 4096, 16384};
        return sizes[state_ % (sizeof sizes / sizeof sizes[0])];
    }

private:
    uint64_t state_;
};

struct Outcome {
    bool ok = false;
    bool tooBig = false;
    std::vector<uint8_t> bytes;
};

Outcome inflateInPieces(const uint8_t* data, size_t size) {
    Outcome result;
    Pieces pieces(data, size);
    platform::InflateStream stream;
    std::vector<uint8_t> buffer;
    size_t pos = 0;
    while (true) {
        size_t give = std::min(pieces.next(), size - pos);
        size_t room = pieces.next();
        buffer.resize(room);
        platform::InflateStream::Step step = stream.inflate(data + pos, give, buffer.data(), room);
        if (step.consumed > give || step.produced > room) fail("InflateStream used more than it was given");
        pos += step.consumed;
        result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + step.produced);
        if (result.bytes.size() > kMaxCompared) {
            result.tooBig = true;
            return result;
        }
        if (stream.failed()) return result;
        if (pos == size && step.produced < room) {
            result.ok = !stream.inMember() && stream.atMemberEnd();
            return result;
        }
        if (step.consumed == 0 && step.produced == 0 && give > 0) return result; // stuck
    }
}

fs::path inputFile() {
    static const fs::path path = [] {
        fs::path base = scratchBase();
        std::string pattern = (base / "gzip_fuzz.XXXXXX").string();
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) fail("could not make the input file");
        ::close(fd);
        static struct Remover {
            fs::path p;
            ~Remover() {
                std::error_code e;
                fs::remove(p, e);
            }
        } remover{pattern};
        return fs::path(pattern);
    }();
    return path;
}

Outcome readWithGzipReader(const uint8_t* data, size_t size) {
    Outcome result;
    {
        std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) fail("could not write the input file");
    }
    // One reader for the whole run: each input also reopens it, and its
    // buffers are not made afresh every time.
    static platform::GzipReader reader;
    if (!reader.open(inputFile())) fail("GzipReader could not open the input file");
    Pieces pieces(data, size);
    std::vector<uint8_t> buffer;
    while (!reader.eof() && !reader.failed()) {
        size_t want = pieces.next();
        buffer.resize(want);
        size_t got = reader.read(buffer.data(), want);
        if (got > want) fail("GzipReader read more than asked");
        if (got < want && !reader.eof() && !reader.failed()) fail("GzipReader gave a short read mid-stream");
        result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + got);
        if (result.bytes.size() > kMaxCompared) {
            result.tooBig = true;
            return result;
        }
    }
    if (reader.failed() && reader.error().empty()) fail("GzipReader failed without saying why");
    if (reader.read(buffer.data(), 1) != 0) fail("GzipReader read past its end or its failure");
    result.ok = reader.eof() && !reader.failed();
    if (reader.compressedBytesRead() != static_cast<int64_t>(size)) {
        if (result.ok) fail("GzipReader ended before reading the whole file");
    }
    return result;
}

void compare(const std::optional<std::vector<uint8_t>>& whole, const Outcome& other, const char* who) {
    if (other.tooBig) return;
    if (whole.has_value() != other.ok) {
        std::fprintf(stderr, "decompress() %s, %s %s\n", whole ? "succeeded" : "failed", who,
                     other.ok ? "succeeded" : "failed");
        std::abort();
    }
    if (whole && *whole != other.bytes) {
        std::fprintf(stderr, "decompress() and %s give different bytes (%zu and %zu)\n", who,
                     whole->size(), other.bytes.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<std::vector<uint8_t>> whole = platform::Compression::decompress(data, size);
    if (whole && whole->size() > kMaxCompared) return 0;

    compare(whole, inflateInPieces(data, size), "InflateStream in pieces");
    compare(whole, readWithGzipReader(data, size), "GzipReader");

    // A limit refuses exactly the data that decompresses past it.
    if (whole) {
        size_t n = whole->size();
        auto atLimit = platform::Compression::decompress(data, size, n == 0 ? 1 : n);
        if (!atLimit || *atLimit != *whole) fail("decompress() refused data within its limit");
        if (n > 1) {
            auto belowLimit = platform::Compression::decompress(data, size, n - 1);
            if (belowLimit) fail("decompress() let data past its limit");
        }
    }
    return 0;
}
