#pragma once
// The entry table of a finished binary file opened for reading: the names in
// one sorted packed list and one packed record per entry (data offset, m, n,
// o, kind, text flag). Entry objects are made on demand and not kept, so a
// file with very many entries opens fast and costs little memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Support/DataStorage/VQBinaryFormat.h"
#include "shared/Support/DataStorage/VQDataFileBinaryEntry.h"
#include "shared/Utilities/VQUTF8StringList.h"

class VQDataFile_FastLookup {
public:
    // Records must be sorted by name (unsigned bytes).
    explicit VQDataFile_FastLookup(const std::vector<VQBinaryFormat::EntryRecord>& sorted);

    std::shared_ptr<VQDataFileBinaryEntry> entryForName(std::string_view name) const;
    int64_t howManyEntries() const { return names_->count(); }
    std::vector<std::string> allNames() const;
    std::vector<std::string> variablesWithPrefix(std::string_view prefix) const;
    std::string_view nameAt(int64_t i) const;
    std::shared_ptr<VQDataFileBinaryEntry> entryAt(int64_t i) const;

private:
    static constexpr size_t kRecordSize = 8 + 4 * 3 + 2;
    std::shared_ptr<VQUTF8StringList> names_;  // sorted, the i-th name belongs to the i-th record
    std::vector<uint8_t> buffer_;              // packed records
};
