// What a document file holds of its references: positions and names, which
// mean the same in the process that reads it, never the identity numbers of
// the process that wrote it. Checked on every document the program ships
// and on documents written now in both forms.
#include <gtest/gtest.h>

#include "app/Document/KRGraphListEntry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// The keys of an identity number that only copies inside the program carry:
// a column reference's "Serial", a command reference's "Serial Number".
void collectIdentityNumbers(const PL& list, const std::string& where, std::vector<std::string>& found) {
    if (list.isDictionary()) {
        if (list.contains("Serial")) found.push_back(where + " holds a column reference with \"Serial\"");
        if (list.contains("Serial Number") && (list.contains("Command") || list.contains("Location")))
            found.push_back(where + " holds a command reference with \"Serial Number\"");
        for (const auto& [key, value] : list.entries()) collectIdentityNumbers(value, where + "/" + key, found);
    } else if (list.isArray()) {
        for (size_t i = 0; i < list.size(); ++i)
            collectIdentityNumbers(list.asArray()[i], where + "[" + std::to_string(i) + "]", found);
    }
}

// Every property list a document file holds: a single file's content block,
// or a package's contents and graph files.
std::vector<std::pair<std::string, PL>> listsOf(const fs::path& document) {
    std::vector<std::pair<std::string, PL>> lists;
    if (fs::is_directory(document)) {
        for (const auto& entry : fs::recursive_directory_iterator(document))
            if (entry.path().extension() == ".plist")
                if (auto list = platform::PropertyListCodec::readFile(entry.path()))
                    lists.emplace_back(fs::relative(entry.path(), document).string(), *list);
        return lists;
    }
    auto file = VQDataFile::openFileName(document.string());
    if (!file) return lists;
    if (auto block = file->readDataBlock("plist"); block && block->size() > 0)
        if (auto list = platform::PropertyListCodec::fromData(block->data(), block->size()))
            lists.emplace_back("plist", *list);
    return lists;
}

std::vector<std::string> identityNumbersIn(const fs::path& document) {
    std::vector<std::string> found;
    const auto lists = listsOf(document);
    if (lists.empty()) found.push_back(document.string() + " has no readable lists");
    for (const auto& [name, list] : lists) collectIdentityNumbers(list, document.filename().string() + ":" + name, found);
    return found;
}

struct StoredForms : document_test::Fixture {};

}  // namespace

TEST_F(StoredForms, TheShippedDocumentsHoldNoIdentityNumbers) {
    int documents = 0;
    for (const auto& entry : fs::recursive_directory_iterator(document_test::examplesFolder())) {
        const fs::path p = entry.path();
        if (p.extension() != ".ambrls" && p.extension() != ".ambrl") continue;
        ++documents;
        for (const std::string& problem : identityNumbersIn(p)) ADD_FAILURE() << problem << " (run scripts/make-examples)";
    }
    EXPECT_GE(documents, 26) << "the examples and the gallery";
}

TEST_F(StoredForms, ADocumentWrittenNowHoldsPositionsInBothForms) {
    auto doc = example_templates::twoFlaggedGraphs();
    for (const char* file : {"doc.ambrl", "doc.ambrls"}) {
        SCOPED_TRACE(file);
        std::string error;
        ASSERT_TRUE(doc->writeToPath((folder / file).string(), &error)) << error;
        EXPECT_EQ(identityNumbersIn(folder / file), std::vector<std::string>());
    }
    // The program's own copies keep the reference with its identity number.
    std::vector<std::string> found;
    for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
        if (dynamic_cast<KRGraphEntry*>(doc->graphNumber(i)))
            collectIdentityNumbers(doc->graphNumber(i)->propertyList(false), "copy", found);
    EXPECT_FALSE(found.empty()) << "a copy inside the program carries identity numbers to remap";
    doc->disconnectBeforeClosing();
}
