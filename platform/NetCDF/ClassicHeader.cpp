// The header of a classic netCDF file (CDF-1, CDF-2 and CDF-5), checked
// before the library reads it: the library sizes its tables from the counts
// in the header and would try to allocate whatever a damaged file claims.
// Every count here is checked against the bytes that are left, so nothing a
// header asks for can be larger than the file.
#include <netcdf.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/NetCDF/NetCDF.h"

namespace platform::NetCDF {

namespace {

constexpr uint64_t kMaxName = NC_MAX_NAME;

class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, int version) : b_(bytes), version_(version) {}

    bool ok() const { return ok_; }
    bool ranOut() const { return ranOut_; }
    uint64_t left() const { return b_.size() - pos_; }
    bool need(uint64_t n) {
        if (ok_ && n > left()) ranOut_ = true;
        return ok_ = ok_ && n <= left();
    }
    uint64_t word(int width) {
        if (!need(uint64_t(width))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v = v << 8 | b_[pos_++];
        return v;
    }
    uint64_t u32() { return word(4); }
    // Counts of elements are 8 bytes wide in CDF-5.
    uint64_t count() { return word(version_ == 5 ? 8 : 4); }
    void skip(uint64_t n) {
        if (need(n)) pos_ += n;
    }
    void padded(uint64_t n) { skip(n > left() ? n : (n + 3) & ~uint64_t(3)); }
    // Names are read by the library into buffers of kMaxName + 1 bytes: a
    // longer one in a damaged header would run past them.
    void name() {
        const uint64_t n = count();
        if (ok_ && n > kMaxName) ok_ = false;
        padded(n);
    }
    void fail() { ok_ = false; }
    int version() const { return version_; }

private:
    const std::vector<uint8_t>& b_;
    int version_;
    uint64_t pos_ = 4;
    bool ok_ = true;
    bool ranOut_ = false;
};

// The byte size of a stored type; 0 for one the format version does not have.
uint64_t typeSize(uint64_t type, int version) {
    if (version != 5 && type > 6) return 0;
    switch (type) {
        case 1: case 2: case 7: return 1;   // byte, char, ubyte
        case 3: case 8: return 2;           // short, ushort
        case 4: case 5: case 9: return 4;   // int, float, uint
        case 6: case 10: case 11: return 8; // double, int64, uint64
        default: return 0;
    }
}

// A list tag and its element count; false for anything but the tag or ABSENT.
bool list(Reader& r, uint32_t tag, uint64_t& n) {
    const uint64_t t = r.u32();
    n = r.count();
    if (t == 0 && n == 0) return r.ok();
    return r.ok() && t == tag;
}

void attributes(Reader& r) {
    uint64_t n = 0;
    if (!list(r, 0x0C, n)) return r.fail();
    for (uint64_t i = 0; i < n && r.ok(); ++i) {
        r.name();
        const uint64_t size = typeSize(r.u32(), r.version());
        if (size == 0) return r.fail();
        const uint64_t values = r.count();
        r.padded(values > r.left() / size ? r.left() + 1 : values * size);
    }
}

}  // namespace

// The verdict on a header read from the first bytes of a file; `wholeFile`
// tells whether those bytes are all of it (running out of bytes is then damage).
HeaderCheck checkClassicHeader(const std::vector<uint8_t>& bytes, bool wholeFile) {
    if (bytes.size() < 4 || bytes[0] != 'C' || bytes[1] != 'D' || bytes[2] != 'F') return HeaderCheck::Damaged;
    const int version = bytes[3];
    if (version != 1 && version != 2 && version != 5) return HeaderCheck::Damaged;
    Reader r(bytes, version);
    auto verdict = [&r, wholeFile](bool sound) {
        if (sound && r.ok()) return HeaderCheck::Sound;
        return r.ranOut() && !wholeFile ? HeaderCheck::NeedMore : HeaderCheck::Damaged;
    };
    r.count();  // the number of records
    uint64_t dims = 0;
    if (!list(r, 0x0A, dims)) return verdict(false);
    for (uint64_t i = 0; i < dims && r.ok(); ++i) {
        r.name();
        r.count();
    }
    attributes(r);
    uint64_t vars = 0;
    if (!r.ok() || !list(r, 0x0B, vars)) return verdict(false);
    for (uint64_t i = 0; i < vars && r.ok(); ++i) {
        r.name();
        const uint64_t rank = r.count();
        for (uint64_t d = 0; d < rank && r.ok(); ++d)
            if (r.count() >= dims) return HeaderCheck::Damaged;
        attributes(r);
        if (r.ok() && typeSize(r.u32(), version) == 0) return verdict(false);
        r.count();                     // vsize (8 bytes wide in CDF-5 only)
        r.word(version == 1 ? 4 : 8);  // begin
    }
    return verdict(true);
}

}  // namespace platform::NetCDF
