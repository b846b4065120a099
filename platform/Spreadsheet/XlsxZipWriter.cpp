/*
 * Lays a zip archive out front to back, counting the file position itself: local header and
 * deflate data for each entry, then a directory built from the remembered entries. Small parts are
 * compressed in one call. A streamed part goes through begin, its pieces in order, and end, which
 * goes back to fill the room left for the head and rewrites the header with the final sizes and
 * checksum. The body counters serve one streamed part at a time, so no other entry may come
 * between its begin and end.
 */
#include "platform/Spreadsheet/XlsxZipWriter.h"

#include <sched.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

#include "platform/Files/AtomicFile.h"

namespace platform::Spreadsheet {

namespace {

// In a 32-bit size or offset field this value means that the real one is in the zip64 extra field,
// so a value equal to it needs zip64 as well.
constexpr uint32_t kTooLarge = 0xFFFFFFFFu;

// Low byte first, cut to `bytes` bytes: 0x04034b50 in 4 bytes gives 50 4B 03 04.
void le(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// The MS-DOS time and date of now, in local time, as zip entries carry them.
void dosNow(uint16_t& time, uint16_t& date) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // Zip years count from 1980 (2024 is stored as 44); an earlier clock would go negative, so it
    // is held at 1980.
    const int year = std::max(1980, t.tm_year + 1900);
    time = uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    date = uint16_t(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

bool deflateInto(const std::string& data, int flush, std::string& out) {
    z_stream z{};
    // The negative window size gives raw deflate, without zlib's own header and trailer, which a
    // zip entry must not contain.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    size_t used = 0;
    int result = Z_OK;
    // A full output buffer may mean that more bytes are pending, so deflate is called again with a
    // larger one until it leaves room unused.
    do {
        if (used == out.size()) out.resize(out.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = uInt(out.size() - used);
        result = deflate(&z, flush);
        used = out.size() - z.avail_out;
    } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    deflateEnd(&z);
    out.resize(used);
    // After a sync flush Z_BUF_ERROR is no failure: the call before filled the buffer exactly and
    // nothing was left to do.
    return flush == Z_FINISH ? result == Z_STREAM_END : (result == Z_OK || result == Z_BUF_ERROR) && z.avail_in == 0;
}

}  // namespace

// Each piece is compressed with no history, so its back-references stay inside it and pieces can
// be made independently. Data too long for zlib's 32-bit count comes back with `ok` false.
DeflatedPiece deflatePiece(const std::string& data) {
    DeflatedPiece piece;
    if (data.size() > std::numeric_limits<uInt>::max()) return piece;
    piece.size = data.size();
    piece.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    piece.ok = deflateInto(data, Z_SYNC_FLUSH, piece.bytes);
    return piece;
}

int ZipWriter::processorCount() {
    cpu_set_t set;
    // Counts the processors this process may run on, which can be fewer than the machine has; the
    // fallback may report 0, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Keeps the first reason, since later failures tend to follow from it, and returns false so that
// callers can return its result directly.
bool ZipWriter::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

bool ZipWriter::put(const std::string& bytes) {
    if (!file_ || !file_->write(bytes.data(), bytes.size())) return fail(file_ ? file_->error() : "no file");
    offset_ += bytes.size();
    return true;
}

// Overwrites bytes already laid out; `offset_` stays as it is, as the archive does not grow. A
// short write continues from where it stopped.
bool ZipWriter::putAt(uint64_t at, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(file_->descriptor(), bytes.data() + done, bytes.size() - done, off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = std::string("the workbook could not be written: ") + std::strerror(errno);
            file_->markFailed(why);
            return fail(why);
        }
        done += size_t(n);
    }
    return true;
}

// The length depends only on the name and `zip64Local`, so a streamed entry's header can be
// written again over the first one without touching what follows.
std::string ZipWriter::localHeader(const Entry& e) const {
    std::string h;
    le(h, 0x04034b50, 4);
    le(h, e.zip64Local ? 45 : 20, 2);
    le(h, 0, 2);  // flags
    le(h, 8, 2);  // deflated
    le(h, time_, 2);
    le(h, date_, 2);
    le(h, e.crc, 4);
    le(h, e.zip64Local ? kTooLarge : e.compressed, 4);
    le(h, e.zip64Local ? kTooLarge : e.size, 4);
    le(h, e.name.size(), 2);
    // The extra field is 2 bytes of id, 2 of length and two 8-byte sizes, the uncompressed one
    // first.
    le(h, e.zip64Local ? 20 : 0, 2);
    h += e.name;
    if (e.zip64Local) {
        le(h, 0x0001, 2);
        le(h, 16, 2);
        le(h, e.size, 8);
        le(h, e.compressed, 8);
    }
    return h;
}

bool ZipWriter::addWholeEntry(const std::string& name, const std::string& data) {
    // The clock is read for the first entry only, so the whole archive carries one time.
    if (entries_.empty()) dosNow(time_, date_);
    Entry e;
    e.name = name;
    e.offset = offset_;
    e.size = data.size();
    e.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    std::string deflated;
    if (!deflateInto(data, Z_FINISH, deflated)) return fail("the workbook part " + name + " could not be compressed");
    e.compressed = deflated.size();
    entries_.push_back(e);
    return put(localHeader(e)) && put(deflated);
}

bool ZipWriter::beginStreamedEntry(const std::string& name, size_t headBytes) {
    // The head goes into a single stored block, whose length field has 16 bits.
    if (headBytes > 0xFFFF) return fail("the head of " + name + " is too long");
    if (entries_.empty()) dosNow(time_, date_);
    Entry e;
    e.name = name;
    e.offset = offset_;
    e.zip64Local = true;  // its sizes are filled in at the end, when they may be past 4 GB
    entries_.push_back(e);
    headBytes_ = headBytes;
    bodyCrc_ = 0;
    bodySize_ = bodyCompressed_ = 0;
    if (!put(localHeader(e))) return false;
    headAt_ = offset_;
    // The head's stored block: its 5-byte header and the head's bytes.
    return put(std::string(5 + headBytes, '\0'));
}

bool ZipWriter::appendPiece(const DeflatedPiece& piece) {
    if (!put(piece.bytes)) return false;
    // Joins the checksums without reading the bytes again; it depends on order, so pieces must be
    // appended in document order.
    bodyCrc_ = uint32_t(crc32_combine(bodyCrc_, piece.crc, z_off_t(piece.size)));
    bodySize_ += piece.size;
    bodyCompressed_ += piece.bytes.size();
    return true;
}

bool ZipWriter::endStreamedEntry(const std::string& head) {
    if (head.size() != headBytes_ || entries_.empty()) return fail("the sheet's head does not fit its room");
    // An empty final block (fixed codes) ends the deflate stream.
    if (!put(std::string("\x03\x00", 2))) return false;
    // A stored block carries its length and the complement of it: a 10-byte head starts with 00 0A
    // 00 F5 FF. Its size must equal the room kept, or it would leave a gap or run into the first
    // piece.
    std::string stored;
    le(stored, 0, 1);  // not final, stored
    le(stored, head.size(), 2);
    le(stored, ~uint16_t(head.size()) & 0xFFFF, 2);
    stored += head;
    if (!putAt(headAt_, stored)) return false;
    Entry& e = entries_.back();
    const uint32_t headCrc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(head.data()), uInt(head.size())));
    // The head was written last but stands first in the part, so its checksum is the left operand.
    e.crc = uint32_t(crc32_combine(headCrc, bodyCrc_, z_off_t(bodySize_)));
    e.size = head.size() + bodySize_;
    // The head with its 5-byte block header, the pieces, and the 2 bytes of the closing block.
    e.compressed = stored.size() + bodyCompressed_ + 2;
    return putAt(e.offset, localHeader(e));
}

bool ZipWriter::finish() {
    const uint64_t directoryAt = offset_;
    std::string d;
    for (const Entry& e : entries_) {
        // Unlike the local header, the directory's extra field holds just the values that do not
        // fit, in this fixed order. A 5 GB part that compresses to 300 MB near the start of the
        // file has 8 bytes there, and 12 with id and length.
        const bool bigSize = e.size >= kTooLarge, bigCompressed = e.compressed >= kTooLarge, bigOffset = e.offset >= kTooLarge;
        std::string extra;
        if (bigSize) le(extra, e.size, 8);
        if (bigCompressed) le(extra, e.compressed, 8);
        if (bigOffset) le(extra, e.offset, 8);
        const bool zip64 = !extra.empty();
        le(d, 0x02014b50, 4);
        le(d, zip64 || e.zip64Local ? 45 : 20, 2);  // made by (MS-DOS)
        le(d, zip64 || e.zip64Local ? 45 : 20, 2);
        le(d, 0, 2);
        le(d, 8, 2);
        le(d, time_, 2);
        le(d, date_, 2);
        le(d, e.crc, 4);
        le(d, bigCompressed ? kTooLarge : e.compressed, 4);
        le(d, bigSize ? kTooLarge : e.size, 4);
        le(d, e.name.size(), 2);
        le(d, zip64 ? extra.size() + 4 : 0, 2);
        le(d, 0, 2);  // comment
        le(d, 0, 2);  // disk
        le(d, 0, 2);  // internal attributes
        le(d, 0, 4);  // external attributes
        le(d, bigOffset ? kTooLarge : e.offset, 4);
        d += e.name;
        if (zip64) {
            le(d, 0x0001, 2);
            le(d, extra.size(), 2);
            d += extra;
        }
    }
    if (!put(d)) return false;
    const uint64_t count = entries_.size(), size = d.size();
    std::string end;
    if (count >= 0xFFFF || size >= kTooLarge || directoryAt >= kTooLarge) {
        // The directory has been written by now, so this is where the zip64 end record begins; the
        // locator after it points back here.
        const uint64_t record = offset_;
        le(end, 0x06064b50, 4);
        // The record's size without its signature and this field: 2 + 2 + 4 + 4 + 4 * 8.
        le(end, 44, 8);
        le(end, 45, 2);
        le(end, 45, 2);
        le(end, 0, 4);
        le(end, 0, 4);
        le(end, count, 8);
        le(end, count, 8);
        le(end, size, 8);
        le(end, directoryAt, 8);
        le(end, 0x07064b50, 4);
        le(end, 0, 4);
        le(end, record, 8);
        le(end, 1, 4);
    }
    le(end, 0x06054b50, 4);
    le(end, 0, 2);
    le(end, 0, 2);
    // Counts and sizes that do not fit are held at the field's maximum, which sends readers to the
    // zip64 record above.
    le(end, std::min<uint64_t>(count, 0xFFFF), 2);
    le(end, std::min<uint64_t>(count, 0xFFFF), 2);
    le(end, std::min<uint64_t>(size, kTooLarge), 4);
    le(end, std::min<uint64_t>(directoryAt, kTooLarge), 4);
    le(end, 0, 2);
    return put(end);
}

}  // namespace platform::Spreadsheet
