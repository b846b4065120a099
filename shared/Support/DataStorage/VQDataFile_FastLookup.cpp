#include "shared/Support/DataStorage/VQDataFile_FastLookup.h"

#include <algorithm>
#include <cstring>

VQDataFile_FastLookup::VQDataFile_FastLookup(const std::vector<VQBinaryFormat::EntryRecord>& sorted) {
    size_t total = 0;
    for (const auto& e : sorted) total += e.name.size() + 1;
    names_.reserve(total);
    offsets_.reserve(sorted.size() + 1);
    buffer_.resize(sorted.size() * kRecordSize);
    uint8_t* rec = buffer_.data();
    for (const auto& e : sorted) {
        offsets_.push_back(int64_t(names_.size()));
        names_.insert(names_.end(), e.name.begin(), e.name.end());
        names_.push_back(0);
        VQBinaryFormat::store64(rec, e.dataOffset);
        VQBinaryFormat::store32(rec + 8, int32_t(e.m));
        VQBinaryFormat::store32(rec + 12, int32_t(e.n));
        VQBinaryFormat::store32(rec + 16, int32_t(e.o));
        rec[20] = uint8_t(e.kind);
        rec[21] = e.isText ? 1 : 0;
        rec += kRecordSize;
    }
    offsets_.push_back(int64_t(names_.size()));
}

std::string_view VQDataFile_FastLookup::nameAt(int64_t i) const {
    return std::string_view(names_.data() + offsets_[size_t(i)], size_t(offsets_[size_t(i) + 1] - offsets_[size_t(i)] - 1));
}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFile_FastLookup::entryAt(int64_t i) const {
    const uint8_t* rec = buffer_.data() + size_t(i) * kRecordSize;
    return std::make_shared<VQDataFileBinaryEntry>(
        uint64_t(VQBinaryFormat::load64(rec, false)), rec[20], rec[21] != 0,
        uint32_t(VQBinaryFormat::load32(rec + 8, false)), uint32_t(VQBinaryFormat::load32(rec + 12, false)),
        uint32_t(VQBinaryFormat::load32(rec + 16, false)));
}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFile_FastLookup::entryForName(std::string_view name) const {
    int64_t lo = 0, hi = howManyEntries();
    while (lo < hi) {  // first index whose name is not below the key
        int64_t mid = lo + (hi - lo) / 2;
        if (nameAt(mid) < name) lo = mid + 1;
        else hi = mid;
    }
    if (lo < howManyEntries() && nameAt(lo) == name) return entryAt(lo);
    return nullptr;
}

std::vector<std::string> VQDataFile_FastLookup::allNames() const {
    std::vector<std::string> out;
    out.reserve(size_t(howManyEntries()));
    for (int64_t i = 0; i < howManyEntries(); ++i) out.emplace_back(nameAt(i));
    return out;
}

std::vector<std::string> VQDataFile_FastLookup::variablesWithPrefix(std::string_view prefix) const {
    int64_t lo = 0, hi = howManyEntries();
    while (lo < hi) {
        int64_t mid = lo + (hi - lo) / 2;
        if (nameAt(mid) < prefix) lo = mid + 1;
        else hi = mid;
    }
    std::vector<std::string> out;
    for (int64_t i = lo; i < howManyEntries() && nameAt(i).substr(0, prefix.size()) == prefix; ++i)
        out.emplace_back(nameAt(i));
    return out;
}
