/*
 * Builds import converters in memory as property lists, so that tests can write them as short
 * entry lists and need no stored document. `item` makes one typed entry, `field` adds the defaults
 * of a column, `entries` puts them into sections, and `itemsOf` has the shared registry turn the
 * list into live items. `textsOf` goes the other way and unpacks a result column into plain
 * strings. `TempFolder` gives each test a directory of its own for input files.
 */
#pragma once
// Converters written as entry lists, files in a temporary folder, and the
// texts of the engine's packed columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace enginetest {

using PL = platform::PropertyList;
using Strings = std::vector<std::string>;
using Items = DataDocumentTable_ImportItemRegistry::Items;

inline PL item(const std::string& type, PL::Dictionary settings = {}) {
    // The type is added last, so by the rule for duplicate keys it replaces any "Type" among the
    // settings.
    settings.emplace_back("Type", PL::string(type));
    return PL::dictionary(std::move(settings));
}

// A tab-separated number or text field (unless `more` chooses another cut).
inline PL field(const std::string& type, const std::string& name, PL::Dictionary more = {}) {
    // Settings given first win: the dictionary keeps the last of duplicate keys.
    more.insert(more.begin(), {{"Name", PL::string(name)}, {"Choice", PL::integer(4)}});
    // With a "Choice" of 1 in `more`, the list reads Name, Choice 4, Choice 1, and the 1 is kept.
    return item(type, std::move(more));
}

// The five sections in order: header entries, termination block settings,
// record entries, mask entries.
inline PL entries(std::vector<PL> header, std::vector<PL> records, std::vector<PL> masks = {},
                  PL::Dictionary headerBlock = {}, PL::Dictionary terminate = {}, PL::Dictionary subHeader = {},
                  std::vector<PL> subHeaderEntries = {}, PL::Dictionary maskBlock = {}) {
    // All five block entries are written even when their sections are empty. An entry's section
    // follows from the block it stands behind, so this order must not change.
    PL::Array out{item("Header UI", std::move(headerBlock))};
    for (auto& h : header) out.push_back(h);
    out.push_back(item("Terminate UI", std::move(terminate)));
    out.push_back(item("Sub Header UI", std::move(subHeader)));
    for (auto& s : subHeaderEntries) out.push_back(s);
    out.push_back(item("Record UI"));
    for (auto& r : records) out.push_back(r);
    out.push_back(item("Mask UI", std::move(maskBlock)));
    for (auto& m : masks) out.push_back(m);
    return PL::array(std::move(out));
}

inline Items itemsOf(const PL& list) { return DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(list); }

inline Strings textsOf(const std::shared_ptr<VQCharacterArrayContainer>& bytes,
                       const std::shared_ptr<VQIntArrayContainer>& offsets) {
    Strings out;
    // The offsets hold one number more than there are texts, and text i starts at `o[i]`. Offsets
    // {0, 3, 4} over "ab", NUL, NUL give "ab" and "". Each text is read up to its NUL, so the
    // bytes must be terminated; fewer than two offsets give no texts.
    const int32_t* o = offsets->constIntPointer();
    for (int64_t i = 0; i + 1 < offsets->length(); ++i) out.emplace_back(bytes->constCharPointer() + o[i]);
    return out;
}
inline Strings textsOf(const DataDocumentTable_ImportColumnData& d) { return textsOf(d.utf8, d.utf8Offsets); }
inline Strings textsOf(const KRColumnDescription& d) { return textsOf(d.utf8.bytes, d.utf8.offsets); }

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ambrel-engine-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id may have left, so that the test
        // starts with an empty folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string write(const std::string& name, const std::string& text) {
        const auto path = folder_ / name;
        // Binary mode keeps line ends exactly as given. The stream is a temporary, so the file is
        // flushed and closed before the path is returned and can be read at once.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::filesystem::path folder_;
};

}  // namespace enginetest
