/*
 * Cuts one text line into fields that are views of the line, with no copying, so the fields hold
 * only while that line's bytes do. The static forParsers decides whether a list of parsers can be
 * replaced by plain tags at all. If so, cut walks each line once, one field per tag, from a cursor
 * the caller passes in and gets back.
 */
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportFieldCutter.h"

#include "app/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"

namespace {

// Where the field from `from` ends: the first separator or the line's end.
template <int Tag>
int64_t separatorFrom(const char* text, int64_t from, int64_t size) {
    // Tag 4 ends a field at tabs only, tag 5 at spaces only, and the remaining tag at a tab or a
    // comma.
    for (int64_t end = from; end < size; ++end) {
        const char c = text[end];
        if constexpr (Tag == 4) {
            if (c == '\t') return end;
        } else if constexpr (Tag == 5) {
            if (c == ' ') return end;
        } else {
            if (c == '\t' || c == ',') return end;
        }
    }
    return size;
}

}  // namespace

DataDocumentTable_ImportFieldCutter::DataDocumentTable_ImportFieldCutter(std::vector<int> tags)
    : tags_(std::move(tags)), fields_(tags_.size()) {}

std::optional<DataDocumentTable_ImportFieldCutter> DataDocumentTable_ImportFieldCutter::forParsers(
    const std::vector<ParserPtr>& parsers) {
    std::vector<int> tags;
    for (const auto& p : parsers) {
        const auto* automatic = dynamic_cast<const DataDocumentTable_Parser_Automatic*>(p.get());
        // One unsuitable parser rejects the whole list, since cut has no way to hand a single
        // column to another parser.
        if (!automatic || automatic->crossesLines() || !automatic->keepsFieldsAsCut()) return std::nullopt;
        const int tag = automatic->tag();
        if (tag != 1 && tag != 4 && tag != 5) return std::nullopt;
        tags.push_back(tag);
    }
    if (tags.empty()) return std::nullopt;
    return DataDocumentTable_ImportFieldCutter(std::move(tags));
}

// Returns how many fields were cut, fewer than the tags when the line runs out; fields_ beyond
// that count keep older views. A quote opening a tag 1 field gives -1 and leaves position as it
// came. With "a, b" and two tags of 1, the fields are "a" and "b", position ends at 4 and the
// result is 2.
int DataDocumentTable_ImportFieldCutter::cut(std::string_view line, int32_t& position) {
    const char* text = line.data();
    const int64_t size = int64_t(line.size());
    int64_t p = position;
    for (size_t i = 0; i < tags_.size(); ++i) {
        if (p < 0 || p >= size) {
            position = ImportText::clampToCursor(p);
            return int(i);
        }
        int64_t end = p;
        // A tab right at the cursor is an empty field under each tag, even tag 5; end stays at p,
        // so just that tab is consumed below.
        if (text[p] == '\t') {
            fields_[i] = {};
        } else {
            while (p < size && text[p] == ' ') ++p;
            const int tag = tags_[i];
            if (tag == 1 && p < size && text[p] == '"') return -1;
            end = tag == 4 ? separatorFrom<4>(text, p, size)
                           : tag == 5 ? separatorFrom<5>(text, p, size) : separatorFrom<1>(text, p, size);
            int64_t last = end;
            while (last > p && text[last - 1] == ' ') --last;
            fields_[i] = std::string_view(text + p, size_t(last - p));
        }
        // Steps over the separator but not past the line's end. After "a," the cursor equals the
        // size, so the next column counts as missing, not as empty.
        p = ImportText::clampToCursor(end + (end >= size ? 0 : 1));
    }
    position = ImportText::clampToCursor(p);
    return int(tags_.size());
}
