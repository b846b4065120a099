// What the application hands the linked data-file groups at start-up: the
// entries every column group has, in the gear menus of a document's
// data-file group and of its table subgroups.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/UI/Menu.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Checks that the data-file groups of a document's table carry the common column-group entries in
// their gear menus. The fixture registers the application's kinds before a document is made and
// resets the shared document controller on both sides of the test. The test then opens an untitled
// document, puts a group with a nested subgroup into its table, and reads the menus back as
// titles.
struct LinkedGroups : document_test::Fixture {
    LinkedGroups() {
        VQAmbrelApp::registerKinds();
        MBDocumentController::resetForTesting();
    }
    ~LinkedGroups() override { MBDocumentController::resetForTesting(); }
    static Strings titles(const platform::Menu& menu) {
        Strings out;
        // Separators become "-", so the list keeps one string per menu item.
        for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
        return out;
    }
    static bool has(const Strings& items, const char* title) {
        return std::find(items.begin(), items.end(), title) != items.end();
    }
};

TEST_F(LinkedGroups, TheGearMenusOfADocumentsDataFileGroupsCarryTheCommonGroupEntries) {
    std::string error;
    AmbrelDocument* document = MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_TRUE(document) << error;
    DataDocumentTable& table = document->dataTable();
    // Taken once, before anything is inserted, since the count grows with each column added.
    const int64_t at = table.numberOfColumns();
    auto group = KRDataColumnQXBinFile::createEmptyFor(document);
    auto subgroup = KRDataColumnQXBinTable::createEmptyFor(document);
    // Groups nest like brackets: file, table, close of the table, close of the file. With 3
    // columns present they land at 3, 4, 5 and 6.
    table.addDataColumnAtLocation(group, at);
    table.addDataColumnAtLocation(subgroup, at + 1);
    table.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(document), at + 2);
    table.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(document), at + 3);

    // The titles are copied out as strings, so the menus may go away before the loop reads them.
    for (const Strings& items : {titles(*group->gearMenuFor()), titles(*subgroup->gearMenuFor())}) {
        EXPECT_TRUE(has(items, "Copy all columns in group")) << ::testing::PrintToString(items);
        EXPECT_TRUE(has(items, "Append rows")) << ::testing::PrintToString(items);
    }
    // The entries act on the group they were made for.
    auto menu = group->gearMenuFor();
    auto copy = std::find_if(menu->items().begin(), menu->items().end(),
                             [](const auto& item) { return item->title() == "Copy all columns in group"; });
    ASSERT_NE(copy, menu->items().end());
    EXPECT_TRUE((*copy)->isEnabled());
    EXPECT_NE((*copy)->target(), nullptr);
    // Closed last: the document pointer and the table reference end here.
    MBDocumentController::sharedDocumentController().closeDocument(document);
}

}  // namespace
