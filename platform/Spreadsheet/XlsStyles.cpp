#include "platform/Spreadsheet/XlsStyles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <iconv.h>

#include "platform/Spreadsheet/CompoundFile.h"

namespace platform::Spreadsheet {

namespace {

enum : uint16_t {
    kBOF = 0x0809, kEOF = 0x000A, kFont = 0x0031, kFormat = 0x041E, kXF = 0x00E0, kPalette = 0x0092,
    kBoundSheet = 0x0085, kRow = 0x0208, kColInfo = 0x007D, kDefColWidth = 0x0055, kDefaultRowHeight = 0x0225,
    kMulRK = 0x00BD, kMulBlank = 0x00BE, kFormula = 0x0006, kString = 0x0207, kContinue = 0x003C,
    kCodePage = 0x0042,
};

// The two versions of the workbook stream read here: BIFF8 (1997 on), whose
// texts are unicode strings, and BIFF5/BIFF7 (1993 to 1996), whose texts are
// bytes of the workbook's code page with a length before them.
struct Biff {
    bool biff8 = true;
    int codePage = 1252;
};

// The records that start with a row, a column and the cell's format.
bool isCellRecord(uint16_t type) {
    switch (type) {
    case 0x0203: case 0x027E: case 0x00FD: case 0x0204: case 0x0201: case 0x0205: case 0x0006: case 0x00D6:
        return true;
    default:
        return false;
    }
}

struct Record {
    uint16_t type;
    std::string_view data;
    uint16_t u16(size_t at) const {
        if (at + 2 > data.size()) return 0;
        uint16_t v;
        std::memcpy(&v, data.data() + at, 2);
        return v;
    }
    uint32_t u32(size_t at) const {
        if (at + 4 > data.size()) return 0;
        uint32_t v;
        std::memcpy(&v, data.data() + at, 4);
        return v;
    }
    uint8_t u8(size_t at) const { return at < data.size() ? uint8_t(data[at]) : 0; }
};

// The records from `at` to the end of their substream (or of the bytes).
template <class F>
void eachRecord(std::string_view stream, size_t at, F&& f) {
    while (at + 4 <= stream.size()) {
        uint16_t type, length;
        std::memcpy(&type, stream.data() + at, 2);
        std::memcpy(&length, stream.data() + at + 2, 2);
        if (at + 4 + length > stream.size()) return;
        const Record r{type, stream.substr(at + 4, length)};
        at += 4 + size_t(length);
        if (r.type == kEOF || !f(r)) return;
    }
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A BIFF8 unicode string of `count` characters whose option byte is at
// `at`: single bytes (Latin-1) or UTF-16 units, as UTF-8. Surrogate pairs
// and characters cut off by the record's end are dropped.
std::string unicodeString(const Record& r, size_t at, size_t count) {
    const uint8_t options = r.u8(at++);
    if (options & 0x08) at += 2;  // rich-text run count
    if (options & 0x04) at += 4;  // phonetic block size
    std::string out;
    const bool wide = options & 0x01;
    for (size_t i = 0; i < count; ++i) {
        const size_t p = at + (wide ? 2 * i : i);
        if (p + (wide ? 2 : 1) > r.data.size()) break;
        const uint32_t c = wide ? r.u16(p) : r.u8(p);
        if (c >= 0xD800 && c < 0xE000) continue;
        appendUtf8(out, c);
    }
    return out;
}

// Bytes of a Windows or Mac code page as UTF-8, through the system's
// converter; bytes it cannot convert (or a code page it does not know) are
// read as Windows-1252 would be, with Latin-1 where that has no character.
std::string eightBitText(std::string_view bytes, int codePage) {
    std::string name = codePage == 10000 || codePage == 32768 ? "MACINTOSH"
                       : codePage == 367                      ? "ASCII"
                       : codePage == 32769                    ? "CP1252"
                                                              : "CP" + std::to_string(codePage);
    if (iconv_t cd = iconv_open("UTF-8", name.c_str()); cd != iconv_t(-1)) {
        std::string out(bytes.size() * 4, '\0');
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size(), outLeft = out.size();
        char* to = out.data();
        const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
        iconv_close(cd);
        if (done != size_t(-1) && inLeft == 0) {
            out.resize(out.size() - outLeft);
            return out;
        }
    }
    static constexpr uint16_t k1252[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
        0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    std::string out;
    for (unsigned char c : bytes) appendUtf8(out, c >= 0x80 && c < 0xA0 ? k1252[c - 0x80] : c);
    return out;
}

// A BIFF5 byte string of `count` bytes at `at`, cut at the record's end.
std::string byteString(const Record& r, size_t at, size_t count, const Biff& biff) {
    if (at > r.data.size()) return {};
    return eightBitText(r.data.substr(at, std::min(count, r.data.size() - at)), biff.codePage);
}

// A text of the record: BIFF8's unicode string or BIFF5's byte string.
std::string recordText(const Record& r, size_t at, size_t count, const Biff& biff) {
    return biff.biff8 ? unicodeString(r, at, count) : byteString(r, at, count, biff);
}

Font fontOf(const Record& r, const Biff& biff) {
    Font f;
    f.size = r.u16(0) / 20;
    f.italic = r.u16(2) & 0x02;
    f.strikeOut = r.u16(2) & 0x08;
    f.color = r.u16(4);
    f.bold = r.u16(6) >= 700;
    f.underline = r.u8(10) != 0;
    f.name = recordText(r, 15, r.u8(14), biff);
    return f;
}

// The BIFF5 cell format: number format and alignment where BIFF8 has them,
// the fill and the lines packed otherwise.
Format oldFormatOf(const Record& r) {
    Format f;
    const int font = r.u16(0);
    f.font = font < 4 ? font : font - 1;
    f.numFormat = r.u16(2);
    f.alignH = r.u8(6) & 0x07;
    f.alignV = (r.u8(6) >> 4) & 0x07;
    const uint32_t fill = r.u32(8), lines = r.u32(12);
    f.patternForeground = int(fill & 0x7F);
    f.patternBackground = int((fill >> 7) & 0x7F);
    f.fillPattern = int((fill >> 16) & 0x3F);
    f.bottom = {int((fill >> 22) & 0x07), int((fill >> 25) & 0x7F)};
    f.top = {int(lines & 0x07), int((lines >> 9) & 0x7F)};
    f.left = {int((lines >> 3) & 0x07), int((lines >> 16) & 0x7F)};
    f.right = {int((lines >> 6) & 0x07), int((lines >> 23) & 0x7F)};
    return f;
}

Format formatOf(const Record& r) {
    Format f;
    const int font = r.u16(0);
    f.font = font < 4 ? font : font - 1;  // font index 4 is never written
    f.numFormat = r.u16(2);
    f.alignH = r.u8(6) & 0x07;
    f.alignV = (r.u8(6) >> 4) & 0x07;
    const uint16_t lines = r.u16(10), sideColors = r.u16(12), patternColors = r.u16(18);
    const uint32_t more = r.u32(14);
    f.left = {lines & 0x0F, sideColors & 0x7F};
    f.right = {(lines >> 4) & 0x0F, (sideColors >> 7) & 0x7F};
    f.top = {(lines >> 8) & 0x0F, int(more & 0x7F)};
    f.bottom = {(lines >> 12) & 0x0F, int((more >> 7) & 0x7F)};
    f.fillPattern = int((more >> 26) & 0x3F);
    f.patternForeground = patternColors & 0x7F;
    f.patternBackground = (patternColors >> 7) & 0x7F;
    return f;
}

// The stored results of a sheet's formula cells. A text result follows its
// FORMULA record in a STRING record (after any shared or array formula
// record), its characters continued in CONTINUE records.
class FormulaResults {
public:
    FormulaResults(std::vector<XlsStyles::FormulaResult>& out, const Biff& biff) : out_(out), biff_(biff) {}

    // Whether the record was one of the formula's.
    bool take(const Record& r) {
        if (r.type == kFormula) {
            formula(r);
            return true;
        }
        if (r.type == kString && pending_ && !biff_.biff8) {
            out_.back().text = byteString(r, 2, r.u16(0), biff_);
            pending_ = false;
            return true;
        }
        if (r.type == kString && pending_) {
            remaining_ = r.u16(0);
            append(r, 2);
            return true;
        }
        if (r.type == kContinue && pending_ && remaining_ > 0) {
            append(r, 0);
            return true;
        }
        // Any other cell ends the wait for a text.
        if (isCellRecord(r.type) || r.type == kMulRK || r.type == kMulBlank) pending_ = false;
        return false;
    }

private:
    void formula(const Record& r) {
        pending_ = false;
        if (r.data.size() < 14) return;
        XlsStyles::FormulaResult f;
        f.row = r.u16(0);
        f.column = r.u16(2);
        f.format = r.u16(4);
        if (r.u16(12) != 0xFFFF) {
            std::memcpy(&f.number, r.data.data() + 6, 8);
            f.type = std::isfinite(f.number) ? CellType::Number : CellType::Error;
        } else {
            switch (r.u8(6)) {
            case 0: f.type = CellType::Text; pending_ = true; break;  // its text comes next
            case 1: f.type = CellType::Boolean; f.number = r.u8(8) != 0; break;
            case 2: f.type = CellType::Error; f.number = r.u8(8); break;
            case 3: f.type = CellType::Text; break;  // the empty text
            default: f.type = CellType::Error; f.number = -1; break;
            }
        }
        out_.push_back(std::move(f));
    }
    void append(const Record& r, size_t at) {
        const std::string piece = unicodeString(r, at, remaining_);
        const uint8_t options = r.u8(at);
        const size_t header = 1 + ((options & 0x08) ? 2 : 0) + ((options & 0x04) ? 4 : 0);
        const size_t stored = (r.data.size() > at + header ? r.data.size() - at - header : 0) / ((options & 0x01) ? 2 : 1);
        remaining_ -= std::min(remaining_, stored);
        out_.back().text += piece;
        if (remaining_ == 0) pending_ = false;
    }

    std::vector<XlsStyles::FormulaResult>& out_;
    Biff biff_;
    bool pending_ = false;
    size_t remaining_ = 0;
};

// `budget`: the bytes all sheets may still read, so that many sheets
// naming one long substream cost no more than a few passes over the stream.
void readSheet(std::string_view stream, size_t at, XlsStyles::SheetStyles& sheet, size_t& budget, const Biff& biff) {
    bool first = true;
    FormulaResults formulas(sheet.formulas, biff);
    eachRecord(stream, at, [&](const Record& r) {
        if (budget < r.data.size() + 4) return false;
        budget -= r.data.size() + 4;
        if (first) {
            first = false;
            return r.type == kBOF;
        }
        if (formulas.take(r) && r.type != kFormula) return true;
        if (isCellRecord(r.type) && r.data.size() >= 6) {
            sheet.cells.push_back({r.u16(0), r.u16(2), r.u16(4)});
        } else if (r.type == kMulRK && r.data.size() >= 6) {
            for (size_t i = 0; 4 + 6 * i + 6 <= r.data.size(); ++i)
                sheet.cells.push_back({r.u16(0), r.u16(2) + int(i), r.u16(4 + 6 * i)});
        } else if (r.type == kMulBlank && r.data.size() >= 6) {
            for (size_t i = 0; 4 + 2 * i + 4 <= r.data.size(); ++i)
                sheet.cells.push_back({r.u16(0), r.u16(2) + int(i), r.u16(4 + 2 * i)});
        } else if (r.type == kRow && r.data.size() >= 8) {
            sheet.rowHeights.emplace_back(r.u16(0), (r.u16(6) & 0x7FFF) / 20.0);
        } else if (r.type == kColInfo && r.data.size() >= 6) {
            sheet.columnWidths.push_back({r.u16(0), r.u16(2), r.u16(4) / 256.0});
        } else if (r.type == kDefColWidth && r.data.size() >= 2) {
            sheet.defaultColumnWidth = r.u16(0);
        } else if (r.type == kDefaultRowHeight && r.data.size() >= 4) {
            sheet.defaultRowHeight = (r.u16(2) & 0x7FFF) / 20.0;
        }
        return true;
    });
}

}  // namespace

std::string xlsErrorText(int code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#ERROR";
    }
}

std::optional<XlsStyles> readXlsStyles(std::string_view stream) {
    XlsStyles styles;
    std::vector<uint32_t> sheetStarts;
    std::vector<std::array<uint8_t, 3>> palette;
    bool first = true, known = false;
    Biff biff;
    eachRecord(stream, 0, [&](const Record& r) {
        if (first) {
            first = false;
            known = r.type == kBOF && (r.u16(0) == 0x0600 || r.u16(0) == 0x0500) && r.u16(2) == 0x0005;
            biff.biff8 = r.u16(0) == 0x0600;
            return known;
        }
        switch (r.type) {
        case kCodePage:
            // 1200 (UTF-16) belongs to BIFF8, whose texts say their own encoding.
            if (r.u16(0) != 1200) biff.codePage = r.u16(0);
            break;
        case kFont: styles.fonts.push_back(fontOf(r, biff)); break;
        case kXF: styles.formats.push_back(biff.biff8 ? formatOf(r) : oldFormatOf(r)); break;
        case kFormat:
            if (biff.biff8)
                styles.custom.emplace_back(r.u16(0), unicodeString(r, 4, r.u16(2)));
            else
                styles.custom.emplace_back(r.u16(0), byteString(r, 3, r.u8(2), biff));
            break;
        case kBoundSheet: sheetStarts.push_back(r.u32(0)); break;
        case kPalette:
            palette.clear();
            for (size_t i = 0; i < r.u16(0) && 2 + 4 * i + 3 <= r.data.size(); ++i)
                palette.push_back({r.u8(2 + 4 * i), r.u8(3 + 4 * i), r.u8(4 + 4 * i)});
            break;
        default: break;
        }
        return true;
    });
    if (!known) return std::nullopt;
    // A palette of the workbook's own replaces the standard colours from index 8 on.
    auto recolor = [&](int& value) {
        if (value >= 8 && size_t(value - 8) < palette.size()) {
            const auto& c = palette[size_t(value - 8)];
            value = packColor(c[0], c[1], c[2]);
        }
    };
    for (Font& f : styles.fonts) recolor(f.color);
    for (Format& f : styles.formats)
        for (int* v : {&f.left.color, &f.right.color, &f.top.color, &f.bottom.color, &f.patternForeground,
                       &f.patternBackground})
            recolor(*v);
    size_t budget = 4 * stream.size();
    for (uint32_t at : sheetStarts) readSheet(stream, at, styles.sheets.emplace_back(), budget, biff);
    return styles;
}

namespace {

// A worksheet file of the versions 2 to 4: the file is its one stream, the
// BOF record first. Its cell formats name number formats by their place
// among the FORMAT records, which are given the custom ids 164 on; what is
// read here is what the formulas' stored results need: those results, the
// formats of their cells and the number formats.
std::optional<XlsStyles> readEarlyWorksheet(std::string_view stream) {
    int version = 0;
    Biff biff{false, 1252};
    XlsStyles styles;
    XlsStyles::SheetStyles& sheet = styles.sheets.emplace_back();
    bool pending = false;
    eachRecord(stream, 0, [&](const Record& r) {
        if (version == 0) {
            // A worksheet (kind 0x0010); a workbook of version 4 holds sheets of its own, not read here.
            version = r.type == 0x0009 ? 2 : r.type == 0x0209 ? 3 : r.type == 0x0409 ? 4 : -1;
            if (version > 2 && r.u16(2) != 0x0010) version = -1;
            return version > 0;
        }
        const size_t resultAt = version == 2 ? 7 : 6;
        switch (r.type) {
        case kCodePage: biff.codePage = r.u16(0); break;
        case 0x001E:  // FORMAT of versions 2 and 3: a byte string
            styles.custom.emplace_back(164 + int(styles.custom.size()), byteString(r, 1, r.u8(0), biff));
            break;
        case 0x041E:  // FORMAT of version 4: two unused bytes, then the string
            styles.custom.emplace_back(164 + int(styles.custom.size()), byteString(r, 3, r.u8(2), biff));
            break;
        case 0x0043: case 0x0243: case 0x0443: {  // XF: the number format's place
            Format f;
            f.numFormat = 164 + uint32_t(r.type == 0x0043 ? r.u8(2) & 0x3F : r.u8(1));
            styles.formats.push_back(f);
            break;
        }
        case 0x0006: case 0x0206: case 0x0406: {
            pending = false;
            if ((r.type == 0x0006) != (version == 2) || r.data.size() < resultAt + 8) break;
            XlsStyles::FormulaResult f;
            f.row = r.u16(0);
            f.column = r.u16(2);
            f.format = version == 2 ? r.u8(4) & 0x3F : r.u16(4);
            if (r.u16(resultAt + 6) != 0xFFFF) {
                std::memcpy(&f.number, r.data.data() + resultAt, 8);
                f.type = std::isfinite(f.number) ? CellType::Number : CellType::Error;
            } else {
                switch (r.u8(resultAt)) {
                case 0: f.type = CellType::Text; pending = true; break;
                case 1: f.type = CellType::Boolean; f.number = r.u8(resultAt + 2) != 0; break;
                case 2: f.type = CellType::Error; f.number = r.u8(resultAt + 2); break;
                default: f.type = CellType::Error; f.number = -1; break;
                }
            }
            sheet.cells.push_back({f.row, f.column, f.format});
            sheet.formulas.push_back(std::move(f));
            break;
        }
        case 0x0007:  // STRING of version 2: a one-byte length
        case 0x0207:
            if (pending)
                sheet.formulas.back().text = r.type == 0x0007 ? byteString(r, 1, r.u8(0), biff)
                                                              : byteString(r, 2, r.u16(0), biff);
            pending = false;
            break;
        default: break;
        }
        return true;
    });
    if (version <= 0) return std::nullopt;
    return styles;
}

}  // namespace

bool isEarlyWorksheet(std::string_view file) {
    if (file.size() < 8) return false;
    const unsigned type = uint8_t(file[0]) | uint8_t(file[1]) << 8, length = uint8_t(file[2]) | uint8_t(file[3]) << 8;
    return (type == 0x0009 || type == 0x0209 || type == 0x0409) && length >= 4 && length <= 16;
}

std::optional<XlsStyles> readXlsFileStyles(std::string_view file) {
    if (isEarlyWorksheet(file)) return readEarlyWorksheet(file);
    std::optional<std::string> stream = compoundFileStream(file, "Workbook");
    if (!stream) stream = compoundFileStream(file, "Book");
    if (!stream) return std::nullopt;
    return readXlsStyles(*stream);
}

}  // namespace platform::Spreadsheet
