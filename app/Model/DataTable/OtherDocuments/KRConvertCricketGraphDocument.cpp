/*
 * Turns the bytes of a graph document into titled columns or lines of text, with masks for missing
 * rows. KRConvertCricketGraphDocument reads the whole file and hands it to
 * KRConvertCricketGraphBytes, which picks a layout from the first bytes. Bytes that fit no layout
 * give none, whereas a file that breaks off inside a column's data can still give the columns read
 * so far, with a note in `damage`. Block reads go through Bytes, whose has() is asked before raw
 * pointers are taken, so a new block type needs the same check.
 */
#include "platform/Files/SpecialFile.h"
#include "app/Model/DataTable/OtherDocuments/KRConvertCricketGraphDocument.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>

#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The file's bytes; reads outside them give 0, so a length read at the end
// of a damaged file cannot go further than the checks that follow it.
class Bytes {
public:
    // Holds only a view, so the caller's bytes have to outlive this object.
    explicit Bytes(std::string_view bytes) : b_(bytes) {}
    uint64_t size() const { return b_.size(); }
    // Subtracting after the first test keeps the check right for a huge `n`, where pos + n could
    // wrap round and pass.
    bool has(uint64_t pos, uint64_t n) const { return pos <= b_.size() && n <= b_.size() - pos; }
    uint8_t u8(uint64_t pos) const { return pos < b_.size() ? uint8_t(b_[pos]) : 0; }
    int8_t s8(uint64_t pos) const { return int8_t(u8(pos)); }
    uint16_t be16(uint64_t pos) const { return uint16_t(u8(pos) << 8 | u8(pos + 1)); }
    uint32_t be32(uint64_t pos) const { return uint32_t(be16(pos)) << 16 | be16(pos + 2); }
    // Unlike u8() this checks nothing: callers ask has() first, for example before passing ten
    // bytes to KRExtendedToDouble.
    const unsigned char* at(uint64_t pos) const { return reinterpret_cast<const unsigned char*>(b_.data()) + pos; }
    // The length is clipped at the end of the bytes, but substr throws when `pos` itself lies
    // beyond it.
    std::string_view view(uint64_t pos, uint64_t n) const { return b_.substr(size_t(pos), size_t(n)); }

private:
    std::string_view b_;
};

std::string latin1(std::string_view bytes) { return KROtherDocumentFile::fromSingleByte(bytes, "ISO-8859-1"); }

// Names in version III files are Mac OS Roman, else UTF-8, else empty.
std::string macRoman(std::string_view bytes) {
    std::string text = KROtherDocumentFile::fromSingleByte(bytes, "MACINTOSH");
    if (!text.empty() || bytes.empty()) return text;
    return KROtherDocumentFile::decodeText(bytes).value_or(std::string());
}

struct Field {
    std::string name;
    bool isText = false;
};

// The field records of the text and column forms from offset h; `data`
// becomes the first byte after the header.
std::vector<Field> readHeader(const Bytes& b, uint64_t h, uint64_t& data) {
    // A record is 't', a length byte, the name and 12 more bytes, with a 16-bit kind at offset 4
    // of those, where 1 means text. For a 3-byte name at h = 4 the name starts at 6, the kind is
    // at 13 and the next byte after the record is at 21; a tab there lets another record follow.
    std::vector<Field> fields;
    while (b.u8(h) == 't') {
        const int length = b.s8(h + 1);
        // A name needs at least one byte; a negative length is a damaged record.
        if (length < 1 || h + uint64_t(length) + 2 > b.size()) break;
        Field field;
        field.name = latin1(b.view(h + 2, uint64_t(length)));
        field.isText = b.be16(h + 2 + uint64_t(length) + 4) == 1;
        fields.push_back(std::move(field));
        h += 2 + uint64_t(length) + 12;
        if (b.u8(h) != '\t') break;
        ++h;
    }
    data = h + 1;
    return fields;
}

// Rows stay unsplit lines here and the field kinds are not used: the first line is the titles
// joined by tabs, the others are the stretches between carriage returns. A return at the very end
// adds no empty row, because `start` has then reached the size, while a last line without one is
// still taken.
KRImportedColumns textForm(const Bytes& b, uint64_t headerAt) {
    uint64_t data = 0;
    const std::vector<Field> fields = readHeader(b, headerAt, data);
    KRImportedColumns result;
    std::string titles;
    for (const Field& f : fields) {
        if (!result.headers.empty()) titles += '\t';
        titles += f.name;
        result.headers.push_back(f.name);
    }
    std::vector<std::string> lines{titles};
    for (uint64_t start = data; start < b.size();) {
        uint64_t end = start;
        while (end < b.size() && b.u8(end) != '\r') ++end;
        lines.push_back(latin1(b.view(start, end - start)));
        start = end + 1;
    }
    result.lines = std::move(lines);
    return result;
}

// Blocks follow the header in field order, each opening with a kind byte: 2 for an empty column, 3
// for values, and anything else ends the reading. `columns` and `masks` gain one entry per block
// together, so an index means the same column in both.
KRImportedColumns columnForm(const Bytes& b, uint64_t headerAt) {
    uint64_t p = 0;
    const std::vector<Field> fields = readHeader(b, headerAt, p);
    KRImportedColumns result;
    for (const Field& f : fields) result.headers.push_back(f.name);
    if (fields.empty()) return result;
    std::vector<KRImportedColumns::Content> columns;
    std::vector<std::vector<uint8_t>> masks;
    for (size_t k = 0; k < fields.size() && p + 1 < b.size(); ++k) {
        const bool text = fields[k].isText;
        const uint8_t kind = b.u8(p);
        if (kind == 2) {
            columns.push_back(text ? KRImportedColumns::Content(KRImportedColumns::Texts{})
                                   : KRImportedColumns::Content(KRImportedColumns::Numbers{}));
            masks.emplace_back();
            p += 1;
            continue;
        }
        if (kind != 3) break;
        KRImportedColumns::Texts texts;
        KRImportedColumns::Numbers numbers;
        std::vector<uint8_t> mask;
        // Values and mask grow together, one row at a time. The -1 only fills the place; the 0 in
        // the mask marks the row missing, since a real -1 gets a 1.
        auto missing = [&] {
            if (text) texts.emplace_back();
            else numbers.push_back(-1);
            mask.push_back(0);
        };
        // The block names its first filled row, counted from 1: a value of 3 puts two missing rows
        // ahead of it, and 0 or 1 puts none.
        const uint16_t first = b.be16(p + 1);
        for (uint16_t r = 1; r < first; ++r) missing();
        uint64_t q = p + 3;
        bool ended = false;
        while (!ended) {
            if (text) {
                const int length = b.s8(q);
                if (length < 0 || !b.has(q + 1, uint64_t(length) + 1)) break;
                texts.push_back(latin1(b.view(q + 1, uint64_t(length))));
                q += 1 + uint64_t(length);
            } else {
                // Ten bytes of number and the marker behind them; a value without its marker is
                // not taken. The text branch asks for one extra byte for the same reason.
                if (!b.has(q, 11)) break;
                numbers.push_back(KRExtendedToDouble(b.at(q)));
                q += 10;
            }
            mask.push_back(1);
            // The marker says what follows the value: 2 ends the block, 3 gives the row of the
            // next value, 4 adds one missing row, and anything else leads straight on to the next
            // value. With 4 rows held and row 7 named, rows 5 and 6 are added as missing, so the
            // next value becomes row 7. A row number not beyond those held adds nothing.
            const uint8_t marker = b.u8(q);
            q += 1;
            if (marker == 2) {
                ended = true;
            } else if (marker == 3) {
                const uint64_t row = b.be16(q);
                q += 2;
                // Rows are 1-based; those skipped are missing.
                while (mask.size() + 1 < row) missing();
            } else if (marker == 4) {
                missing();
            }
        }
        columns.push_back(text ? KRImportedColumns::Content(std::move(texts))
                               : KRImportedColumns::Content(std::move(numbers)));
        masks.push_back(std::move(mask));
        p = q;
        // The rows read before the break are kept, but `p` no longer marks the start of a block,
        // so later fields are not tried.
        if (!ended) {
            result.damage = "the values of \"" + fields[k].name + "\" run past the end of the file";
            break;
        }
    }
    result.columns = std::move(columns);
    result.masks = std::move(masks);
    // Titles of fields with no block are left out, so that each title has its column.
    result.headers.resize(result.columns.size());
    return result;
}

// The name-list form: only the names are known, and no values; nothing is
// inserted from it.
KRImportedColumns nameListForm() { return KRImportedColumns(); }

// Two bit patterns count as a missing value. They are compared as raw bytes because
// KRExtendedToDouble turns both into NaN, after which they could not be told from other NaNs,
// which stay unmasked.
bool isMissingPattern(const unsigned char* x) {
    const uint16_t e = uint16_t(x[0] << 8 | x[1]);
    uint64_t m = 0;
    for (int i = 2; i < 10; ++i) m = m << 8 | x[i];
    return e == 0x7FFF && (m == 0xC00C000000000000ULL || m == 0x400C000000000000ULL);
}

}  // namespace

// Reads a big-endian 80-bit extended number: a sign bit, 15 exponent bits and a 64-bit mantissa
// with its integer bit written out. For 2.5 the exponent is 16384 and `m` is 1.25 × 2^63, so ldexp
// scales by 2^-62 and gives 2.5. The caller guarantees ten readable bytes.
double KRExtendedToDouble(const unsigned char* x) {
    const uint16_t e = uint16_t(x[0] << 8 | x[1]);
    uint64_t m = 0;
    for (int i = 2; i < 10; ++i) m = m << 8 | x[i];
    const bool negative = (e & 0x8000) != 0;
    const int exponent = e & 0x7FFF;
    double value;
    if (exponent == 0x7FFF) {
        // Infinity when the fraction bits (below the integer bit) are 0, else NaN.
        value = (m & 0x7FFFFFFFFFFFFFFFULL) == 0 ? std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::quiet_NaN();
    } else {
        // m × 2^(exponent − 16383 − 63); ldexp rounds below the double range to 0 and above it to infinity.
        value = std::ldexp(double(m), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

// Finds the bytes FF FF, then the word "Column" after them; the first description lies 119 bytes
// past the start of that word. Each turn of the loop reads a 156-byte description, takes the data
// from `s`, works out `t`, where the 302-byte trailer starts, and steps over it. A file without
// either mark gives none, but one with both and no readable column gives an empty result.
std::optional<KRImportedColumns> KRConvertCricketGraphIII(std::string_view bytes) {
    const Bytes b(bytes);
    // Shorter input would make the unsigned subtraction below wrap to a huge bound.
    if (b.size() < 9) return std::nullopt;
    const uint64_t f = b.size() - 9;
    uint64_t start = 0;
    while (start < f && !(b.u8(start) == 0xFF && b.u8(start + 1) == 0xFF)) ++start;
    if (start >= f) return std::nullopt;
    const size_t column = bytes.substr(0, size_t(f) + 6).find("Column", size_t(start));
    if (column == std::string_view::npos || column >= f) return std::nullopt;
    constexpr uint64_t kRecord = 156, kTrailer = 302;
    KRImportedColumns result;
    result.binary = true;
    std::vector<uint16_t> order;
    for (uint64_t p = column + 119; p < f;) {
        // One byte may stand before a description. With 0D 30 the '0' (0x30) one place on moves
        // `p` by one; with 06 10 the 06 is in the list below and is skipped, leaving kind 0x10.
        if (b.u8(p) == '0') {
        } else if (p + 1 < f && b.u8(p + 1) == '0') {
            p += 1;
        } else {
            const uint8_t c = b.u8(p);
            if (c == 0x00 || c == 0x06 || c == 0x0D || c == 0x43 || c == 0x80 || c == 0xE5) p += 1;
        }
        // Anything but a column description ends the columns.
        const uint8_t kind = b.u8(p);
        if (kind != 0x00 && kind != 0x10 && kind != 0x30) break;
        if (!b.has(p, kRecord)) {
            result.damage = "a column description runs past the end of the file";
            break;
        }
        const uint8_t type = b.u8(p + 9);
        // Held in 64 bits, so that adding these 32-bit lengths to offsets cannot wrap.
        const uint64_t A = b.be32(p + 10), B = b.be32(p + 14), C = b.be32(p + 18), D = b.be32(p + 22);
        const uint64_t E = b.be32(p + 122);
        const std::string_view rawName = b.view(p + 37, 65);
        // Without a NUL, find gives npos and the minimum takes all 65 bytes.
        const std::string name = macRoman(rawName.substr(0, std::min(rawName.find('\0'), rawName.size())));
        const uint16_t place = b.be16(p + 154);
        const uint64_t s = p + kRecord;
        uint64_t t = 0;
        KRImportedColumns::Content content;
        std::vector<uint8_t> mask;
        if (type == 0x24 || type == 0x34) {
            // B counts the 4 bytes at `s` as well as the offset table: B = 20 means 4 offsets from
            // s + 4 and a text pool at s + 20. The test for small values keeps the subtraction
            // from wrapping below zero.
            const uint64_t n = B < 8 ? 0 : B / 4 - 1;
            const uint64_t pool = s + 4 + 4 * n;
            if (s + C + 1 > f || !b.has(s + 4, 4 * n) || !b.has(pool, C)) {
                result.damage = "a text column runs past the end of the file";
                break;
            }
            KRImportedColumns::Texts texts;
            for (uint64_t i = 0; i < n; ++i) {
                const uint64_t o = b.be32(s + 4 + 4 * i);
                // Offsets count from the start of the pool; 0, or one outside the pool, gives an
                // empty text, so the row count stays `n`.
                if (o == 0 || o >= C) {
                    texts.emplace_back();
                    continue;
                }
                const std::string_view rest = b.view(pool + o, C - o);
                texts.push_back(macRoman(rest.substr(0, std::min(rest.find('\0'), rest.size()))));
            }
            content = std::move(texts);
            t = pool + C + E + 2;
        } else if (type == 0x21 || type == 0x31 || type == 0x51 || type == 0x59 || type == 0x71) {
            const bool second = type >= 0x51;
            // A counts a leading ten-byte slot that is not a value: A = 50 gives 4 numbers, read
            // from s + 10.
            const uint64_t n = A < 20 ? 0 : A / 10 - 1;
            uint64_t end = s;
            if (A > 0 || second) end = s + 10;
            if (!b.has(end, 10 * n)) {
                result.damage = "a number column runs past the end of the file";
                break;
            }
            KRImportedColumns::Numbers numbers;
            for (uint64_t i = 0; i < n; ++i) {
                const unsigned char* x = b.at(end + 10 * i);
                numbers.push_back(KRExtendedToDouble(x));
                mask.push_back(isMissingPattern(x) ? 0 : 1);
            }
            end += 10 * n;
            content = std::move(numbers);
            // Types from 0x51 up have D + 8 further bytes behind the numbers, the others 2, and E
            // is added for both.
            t = second ? end + D + 8 + E : end + 2 + E;
        } else if (type == 0x10) {
            content = KRImportedColumns::Numbers{};
            t = s + 2 + E;
        } else if (type == 0x00) {
            content = KRImportedColumns::Texts{};
            t = s + 2 + E;
        } else {
            break;
        }
        // The trailer may start a byte or two early.
        if (t >= 1 && b.u8(t - 1) == 1 && b.u8(t) == '#') {
        } else if (t >= 1 && b.s8(t - 1) >= 2) {
            // Bytes are compared as signed, so 0x80 and above do not move `t`. With 05 07 just
            // before it, `t` goes back by two; with 00 07, by one.
            t -= (t >= 2 && b.s8(t - 2) >= 2) ? 2 : 1;
        }
        result.add(name, std::move(content), std::move(mask));
        order.push_back(place);
        p = t + kTrailer;
    }
    // The order numbers put the columns in place when they are 1..h, each once.
    const size_t h = order.size();
    // `at` maps a place to the index read, with `h` meaning still free. Order 2, 3, 1 fills it
    // with 2, 0, 1, so the third column read comes first. A repeated or out-of-range number makes
    // it invalid, and the columns stay in file order.
    std::vector<size_t> at(h, h);
    bool valid = true;
    for (size_t i = 0; i < h && valid; ++i) {
        valid = order[i] >= 1 && order[i] <= h && at[order[i] - 1] == h;
        if (valid) at[order[i] - 1] = i;
    }
    if (valid && h > 0) {
        KRImportedColumns sorted;
        sorted.binary = true;
        // `sorted` starts out fresh, so the damage note would be lost without this.
        sorted.damage = result.damage;
        for (size_t k = 0; k < h; ++k)
            sorted.add(result.headers[at[k]], std::move(result.columns[at[k]]), std::move(result.masks[at[k]]));
        return sorted;
    }
    return result;
}

std::optional<KRImportedColumns> KRConvertCricketGraphIII_151(std::string_view bytes) {
    // Records: 0xFF, a tag, a big-endian 32-bit length, that many bytes.
    const uint64_t size = bytes.size();
    const auto u = [&](uint64_t i) { return uint8_t(bytes[size_t(i)]); };
    uint64_t at = 0;
    // The size test comes first because size - 9 would wrap for short input. Together the two also
    // keep the six header bytes inside the input, as `u` checks nothing itself.
    while (size > 9 && at < size - 9 && u(at) == 0xFF) {
        if (u(at + 1) == 'F') return std::nullopt;
        const uint64_t length = uint64_t(u(at + 2)) << 24 | uint64_t(u(at + 3)) << 16 | uint64_t(u(at + 4)) << 8 | u(at + 5);
        // Six header bytes come on top of the length: a record of length 10 puts the next one 16
        // bytes on.
        at += length + 6;
    }
    VQMessageCenter::seriousErrorMessage("Could not parse the content as a Cricket Graph III file.");
    return std::nullopt;
}

// Writes the offset and then up to 50 bytes in hex; an offset at or past the end gives the heading
// lines only.
void DisplayTheNext20Bytes(std::string_view bytes, size_t offset, std::ostream& out) {
    char line[64];
    std::snprintf(line, sizeof line, "offset = %zu (0x%zx)\n", offset, offset);
    out << line << "  as bytes\n  ";
    for (size_t i = offset; i < bytes.size() && i < offset + 50; ++i) {
        // Without the uint8_t cast, a byte such as 0x80 could be sign-extended and print as
        // ffffff80.
        std::snprintf(line, sizeof line, " %x", unsigned(uint8_t(bytes[i])));
        out << line;
    }
    out << "\n";
}

void DisplayTheNext20Bytes(std::string_view bytes, size_t offset) { DisplayTheNext20Bytes(bytes, offset, std::cerr); }

// Recognises a file by its opening bytes. Files starting with two zero bytes must match one of two
// 16-byte openings in full, which is stricter than KRConvertCricketGraphBytes, where the two zeros
// are enough to choose version III.
bool KRIsCricketGraphBytes(std::string_view first, uint64_t fileSize) {
    if (fileSize < 32 || first.size() < 16) return false;
    static const unsigned char kIII[2][16] = {
        {0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0x02, 0x4E, 0, 0, 0, 0xDE},
        {0, 0, 0, 0x0D, 0, 0, 0, 0, 0, 0, 0x02, 0x4A, 0, 0, 0, 0xDE},
    };
    for (const auto& magic : kIII)
        if (std::memcmp(first.data(), magic, 16) == 0) return true;
    const auto u = [&](size_t i) { return uint8_t(first[i]); };
    return (u(0) == 0x00 && u(1) == 0x02 && u(2) == 0x2A && u(3) == 0x0D) || (u(0) == 0x2A && u(1) == 0x0D) ||
           (u(0) == 0x00 && u(1) == 0x03);
}

bool KRIsCricketGraphDocument(const std::string& path) {
    // A pipe would hold the open up for good.
    if (platform::isSpecialFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char first[32];
    // A file shorter than 32 bytes fails this read and is refused here.
    if (!in.read(first, sizeof first)) return false;
    in.seekg(0, std::ios::end);
    return KRIsCricketGraphBytes(std::string_view(first, sizeof first), uint64_t(in.tellg()));
}

// Reads past the end give 0, so empty input would look like 00 00; the size test on the first line
// prevents that. The test for 00 03 2A 0D has to come before the one for plain 00 03, which would
// otherwise take the column form as a name list.
std::optional<KRImportedColumns> KRConvertCricketGraphBytes(std::string_view bytes) {
    const Bytes b(bytes);
    if (b.u8(0) == 0x00 && b.u8(1) == 0x00 && b.size() >= 2) return KRConvertCricketGraphIII(bytes);
    if (b.u8(0) == 0x00 && b.u8(1) == 0x02 && b.u8(2) == 0x2A && b.u8(3) == 0x0D) return textForm(b, 4);
    if (b.u8(0) == 0x2A && b.u8(1) == 0x0D) return textForm(b, 2);
    if (b.u8(0) == 0x00 && b.u8(1) == 0x03 && b.u8(2) == 0x2A && b.u8(3) == 0x0D) return columnForm(b, 4);
    if (b.u8(0) == 0x00 && b.u8(1) == 0x03) return nameListForm();
    return std::nullopt;
}

std::optional<KRImportedColumns> KRConvertCricketGraphDocument(const std::string& path) {
    const std::optional<std::string> bytes = KROtherDocumentFile::readWhole(path);
    // A failed read returns without writing to the log here; only content of no known layout is
    // logged below.
    if (!bytes) return std::nullopt;
    auto result = KRConvertCricketGraphBytes(*bytes);
    if (!result) platform::SystemLog::write("\"" + path + "\" is not a cricket graph document");
    return result;
}
