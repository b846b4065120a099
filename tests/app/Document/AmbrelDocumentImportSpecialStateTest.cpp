// The document keeps its own Import Special converters and the overwrite
// choices under "Special Import", and gets them back when it is read.
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {
// Checks that the import controller's state survives a save and a read into a second document, and
// that restoring from an empty or absent list leaves the controller with a converter. The
// controller is reached through the document's data table, so the tests change it there and let
// the document's own writing and reading carry the state.
struct ImportSpecialState : document_test::Fixture {};
}  // namespace

TEST_F(ImportSpecialState, LocalConvertersAndFlagsComeBackFromTheSavedDocument) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(doc->dataTable());
    auto& local = controller.documentConverter().localConverters();
    // A new document already has one local converter, which the test edits in place rather than
    // adding another.
    ASSERT_EQ(local.size(), 1u);
    local[0]->setName("runs");
    local[0]->setExtension("dat");
    controller.setShouldOverwriteTypes(false);
    const std::string path = (folder / "special.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;

    auto reopened = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(reopened->readFromPath(path, &error)) << error;
    auto& back = DataDocumentTable_Import::importSpecialControllerOf(reopened->dataTable());
    ASSERT_EQ(back.documentConverter().localConverters().size(), 1u);
    EXPECT_EQ(back.documentConverter().localConverters()[0]->name(), "runs");
    // local refers into the first document's controller, so doc has to stay alive until this
    // comparison.
    EXPECT_EQ(back.documentConverter().localConverters()[0]->uuid(), local[0]->uuid());
    // This flag was never touched; it shows that the two choices are stored apart and that only
    // the types flag changed.
    EXPECT_TRUE(back.shouldOverwriteNames());
    EXPECT_FALSE(back.shouldOverwriteTypes());
    EXPECT_TRUE(back.converterForEnding("dat"));
}

TEST_F(ImportSpecialState, AnEmptyStoredListStillLeavesOneLocalConverter) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(doc->dataTable());
    // The key is present but its list is empty, unlike the null state further down.
    auto state = platform::PropertyList::dictionary({{"Local Parsers", platform::PropertyList::array()}});
    controller.setFromPropertyList(&state);
    EXPECT_EQ(controller.documentConverter().localConverters().size(), 1u);
    controller.setFromPropertyList(nullptr);  // nothing stored changes nothing
    EXPECT_EQ(controller.documentConverter().localConverters().size(), 1u);
}
