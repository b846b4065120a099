#pragma once
// The zip container of a workbook written as it goes: small parts deflated
// whole, and a sheet's part streamed from pieces deflated apart (on other
// threads) and joined into one deflate stream, each piece ending on a byte
// boundary (a sync flush) and the stream closed by an empty final block.
// The part's head is written last, uncompressed, into room kept for it, so
// that it can say what is only known at the end (the sheet's cell range).
// Sizes past 4 GB get the zip64 records.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace platform::Spreadsheet {

struct DeflatedPiece {
    std::string bytes;   // raw deflate data, not final, ending on a byte boundary
    uint32_t crc = 0;    // of the piece's own bytes
    uint64_t size = 0;   // their count
    bool ok = false;
};
// Fast compression: a workbook's XML is repetitive, and readers do not care.
DeflatedPiece deflatePiece(const std::string& data);

class ZipWriter {
public:
    static int processorCount();

    void open(AtomicFile& file) { file_ = &file; }
    bool addWholeEntry(const std::string& name, const std::string& data);
    // A part whose head of exactly `headBytes` bytes comes at the end.
    bool beginStreamedEntry(const std::string& name, size_t headBytes);
    bool appendPiece(const DeflatedPiece& piece);
    bool endStreamedEntry(const std::string& head);
    // The central directory and its end.
    bool finish();
    const std::string& error() const { return error_; }

private:
    struct Entry {
        std::string name;
        uint64_t offset = 0, compressed = 0, size = 0;
        uint32_t crc = 0;
        bool zip64Local = false;
    };
    bool put(const std::string& bytes);
    bool putAt(uint64_t at, const std::string& bytes);
    bool fail(const std::string& why);
    std::string localHeader(const Entry& entry) const;

    AtomicFile* file_ = nullptr;
    uint64_t offset_ = 0;
    std::vector<Entry> entries_;
    // The streamed part: where its head goes, and its body so far.
    uint64_t headAt_ = 0;
    size_t headBytes_ = 0;
    uint32_t bodyCrc_ = 0;
    uint64_t bodySize_ = 0, bodyCompressed_ = 0;
    uint16_t time_ = 0, date_ = 0;
    std::string error_;
};

}  // namespace platform::Spreadsheet
