// The scratch pad's import: into the document in front, or into a new
// document that holds nothing but the imported columns.
#include <gtest/gtest.h>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/KRScratchImport.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Windows/DocumentController/ControllerTestSupport.h"

namespace {

// The pad is one shared object for the whole process, so it is reset before and after each test;
// otherwise lines appended by one test would still be there in the next.
struct ScratchImport : controller_test::Fixture {
    ScratchImport() : Fixture("ambrel-scratch-import-") { KRAmbrelScratch::resetForTesting(); }
    ~ScratchImport() override {
        // The callback a test installs captures a local of its body, already gone when this
        // destructor runs.
        KRAmbrelScratch::setImportDestination(nullptr);
        KRAmbrelScratch::resetForTesting();
    }
    // A column without a name gives an empty string, so the size of the result still counts it.
    static std::vector<std::string> columnNames(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (!c->isRowNumberColumn()) out.push_back(c->name().value_or(""));
        return out;
    }
};

}  // namespace

TEST_F(ScratchImport, WithoutADocumentANewOneHoldsOnlyTheImportedColumns) {
    AmbrelDocument* front = nullptr;
    // Captured by reference: setting `front` later changes the answer without a second install.
    KRScratchImport::install([&] { return front; });
    KRAmbrelScratch& pad = KRAmbrelScratch::shared();
    pad.appendSingleLine("a\tb");
    pad.appendSingleLine("1\t2");
    pad.appendSingleLine("3\t4");
    pad.import();
    const auto documents = MBDocumentController::sharedDocumentController().documents();
    // Must stop the test here, since `front()` on an empty list is undefined.
    ASSERT_EQ(documents.size(), 1u);
    AmbrelDocument& made = *documents.front();
    EXPECT_EQ(columnNames(made), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(made.undoManager());
    made.undoManager()->undo();
    EXPECT_TRUE(columnNames(made).empty()) << "the import is the only step to undo";
    EXPECT_FALSE(made.undoManager()->canUndo());

    // A document in front takes the text itself.
    front = &made;
    // Nothing is appended again: the pad still holds its three lines, and the undo left no
    // columns, so two are expected.
    pad.import();
    EXPECT_EQ(MBDocumentController::sharedDocumentController().documents().size(), 1u);
    EXPECT_EQ(columnNames(made).size(), 2u);
}
