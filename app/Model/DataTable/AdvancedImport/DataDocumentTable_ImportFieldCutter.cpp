/*
 * Splits one line into a record's fields in a single left-to-right pass, with one separator tag
 * per field. forParsers decides up front whether a list of parsers can be handled this way and
 * builds the cutter; cut then walks the line and leaves string views in fields_, which field hands
 * out. The views point into the caller's line, so they must be used before that text goes away or
 * cut runs again.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportFieldCutter.h"

#include <bit>
#include <cstring>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"

namespace {

template <int Tag>
bool isSeparator(char c) {
    if constexpr (Tag == 4) return c == '\t';
    else if constexpr (Tag == 5) return c == ' ';
    else return c == '\t' || c == ',';
}

// The bytes of w equal to c: the lowest set bit marks the first of them
// (the bits above it may be wrong).
inline uint64_t bytesEqual(uint64_t w, char c) {
    const uint64_t x = w ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// Joining two masks is sound: wrong bits lie only above a true hit of the same mask, so the lowest
// bit of the union is still a real separator.
template <int Tag>
uint64_t separatorsIn(uint64_t w) {
    if constexpr (Tag == 4) return bytesEqual(w, '\t');
    else if constexpr (Tag == 5) return bytesEqual(w, ' ');
    else return bytesEqual(w, '\t') | bytesEqual(w, ',');
}

// Where the field from `from` ends: the first separator or the line's end;
// eight bytes at a time while they lie in the line.
template <int Tag>
int64_t separatorFrom(const char* text, int64_t from, int64_t size) {
    int64_t end = from;
    if constexpr (std::endian::native == std::endian::little)
        for (; end + 8 <= size; end += 8) {
            uint64_t w;
            std::memcpy(&w, text + end, 8);
            // In little-endian order the lowest byte is the earliest character: for "ab,cdefg" the
            // comma sets bit 23, and 23 / 8 gives offset 2.
            if (const uint64_t hit = separatorsIn<Tag>(w)) return end + std::countr_zero(hit) / 8;
        }
    for (; end < size; ++end)
        if (isSeparator<Tag>(text[end])) return end;
    return size;
}

}  // namespace

// fields_ takes its size from the already filled tags_, so tags_ must stay declared first.
DataDocumentTable_ImportFieldCutter::DataDocumentTable_ImportFieldCutter(std::vector<int> tags)
    : tags_(std::move(tags)), fields_(tags_.size()) {}

std::optional<DataDocumentTable_ImportFieldCutter> DataDocumentTable_ImportFieldCutter::forParsers(
    const std::vector<ParserPtr>& parsers) {
    std::vector<int> tags;
    for (const auto& p : parsers) {
        const auto* automatic = dynamic_cast<const DataDocumentTable_Parser_Automatic*>(p.get());
        if (!automatic || automatic->crossesLines() || !automatic->keepsFieldsAsCut()) return std::nullopt;
        const int tag = automatic->tag();
        if (tag != 1 && tag != 4 && tag != 5) return std::nullopt;
        tags.push_back(tag);
    }
    if (tags.empty()) return std::nullopt;
    return DataDocumentTable_ImportFieldCutter(std::move(tags));
}

int DataDocumentTable_ImportFieldCutter::cut(std::string_view line, int32_t& position) {
    const char* text = line.data();
    const int64_t size = int64_t(line.size());
    int64_t p = position;
    for (size_t i = 0; i < tags_.size(); ++i) {
        // A field that would start at the line's end is not read: "a,b" with three tags of 1
        // answers 2 and leaves the position at 3.
        if (p < 0 || p >= size) {
            position = ImportText::clampToCursor(p);
            return int(i);
        }
        int64_t end = p;
        if (text[p] == '\t') {
            fields_[i] = {};
        } else {
            while (p < size && text[p] == ' ') ++p;
            const int tag = tags_[i];
            // Only the local p has moved so far, so the caller's position is kept, but earlier
            // entries of fields_ are already overwritten.
            if (tag == 1 && p < size && text[p] == '"') return -1;
            end = tag == 4 ? separatorFrom<4>(text, p, size)
                           : tag == 5 ? separatorFrom<5>(text, p, size) : separatorFrom<1>(text, p, size);
            int64_t last = end;
            while (last > p && text[last - 1] == ' ') --last;
            fields_[i] = std::string_view(text + p, size_t(last - p));
        }
        p = ImportText::clampToCursor(end + (end >= size ? 0 : 1));
    }
    position = ImportText::clampToCursor(p);
    return int(tags_.size());
}
