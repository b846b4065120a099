/*
 * Splits sorted entry records into two parallel stores, a packed name list and a byte buffer with
 * 22 bytes per entry. A lookup searches the names for an index, then decodes the record at that
 * index into a new entry object. The constructor keeps the order it is given and does not sort,
 * and both searches depend on that order.
 */
#include "shared/Support/DataStorage/VQDataFile_FastLookup.h"

#include <algorithm>
#include <cstring>

VQDataFile_FastLookup::VQDataFile_FastLookup(const std::vector<VQBinaryFormat::EntryRecord>& sorted) {
    int64_t total = 0;
    for (const auto& e : sorted) total += int64_t(e.name.size()) + 1;
    auto names = VQMutableUTF8StringList::initWithCapacity(total, int64_t(sorted.size()) + 1);
    buffer_.resize(sorted.size() * kRecordSize);
    uint8_t* rec = buffer_.data();
    for (const auto& e : sorted) {
        names->append(std::string_view(e.name));
        VQBinaryFormat::store64(rec, e.dataOffset);
        VQBinaryFormat::store32(rec + 8, int32_t(e.m));
        VQBinaryFormat::store32(rec + 12, int32_t(e.n));
        VQBinaryFormat::store32(rec + 16, int32_t(e.o));
        rec[20] = uint8_t(e.kind);
        rec[21] = e.isText ? 1 : 0;
        rec += kRecordSize;
    }
    names_ = names->compactListAllowSharing();
}

std::string_view VQDataFile_FastLookup::nameAt(int64_t i) const { return names_->viewAtIndex(i); }

std::shared_ptr<VQDataFileBinaryEntry> VQDataFile_FastLookup::entryAt(int64_t i) const {
    // Record i starts at byte i * 22, so entry 3 starts at byte 66. The index is used unchecked
    // and must lie in [0, howManyEntries()).
    const uint8_t* rec = buffer_.data() + size_t(i) * kRecordSize;
    return std::make_shared<VQDataFileBinaryEntry>(
        uint64_t(VQBinaryFormat::load64(rec, false)), rec[20], rec[21] != 0,
        uint32_t(VQBinaryFormat::load32(rec + 8, false)), uint32_t(VQBinaryFormat::load32(rec + 12, false)),
        uint32_t(VQBinaryFormat::load32(rec + 16, false)));
}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFile_FastLookup::entryForName(std::string_view name) const {
    if (name.empty()) return nullptr;
    const int64_t i = names_->findExactMatchInSorted(name);
    return i == VQUTF8StringList::kNotFound ? nullptr : entryAt(i);
}

std::vector<std::string> VQDataFile_FastLookup::allNames() const {
    std::vector<std::string> out;
    out.reserve(size_t(howManyEntries()));
    for (int64_t i = 0; i < howManyEntries(); ++i) out.emplace_back(nameAt(i));
    return out;
}

std::vector<std::string> VQDataFile_FastLookup::variablesWithPrefix(std::string_view prefix) const {
    std::vector<std::string> out;
    if (prefix.empty()) return allNames();
    int64_t i = names_->findFirstPrefixInSorted(prefix);
    if (i == VQUTF8StringList::kNotFound) return out;
    // Sorting puts names with a common prefix side by side, so the walk can end at the first
    // mismatch: among a, ab, abc, b the prefix "ab" gives ab and abc.
    for (; i < howManyEntries() && nameAt(i).substr(0, prefix.size()) == prefix; ++i) out.emplace_back(nameAt(i));
    return out;
}
