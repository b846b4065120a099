// The Import Special sheet's Import and Save buttons in a document: the
// sheet's files go through its converter in the background, the document
// refuses changes meanwhile, and the columns arrive through the main run
// loop; an abort leaves the table as it was.
#include <fstream>

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportBackground.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "platform/UI/Button.h"
#include "platform/UI/SavePanel.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace ambrel_document_import_special_import_test_file {

using namespace enginetest;

struct ImportSpecialImport : document_test::Fixture {
    ImportSpecialImport()
        : doc(AmbrelDocument::makeEmpty(false)),
          controller(DataDocumentTable_Import::importSpecialControllerOf(doc->dataTable())),
          background(DataDocumentTable_ImportBackground::of(doc->dataTable())) {}
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    // The sheet opens on the files with the document's converter made of a
    // number field and a text field.
    void openSheet(const std::vector<std::string>& files) {
        auto converter = controller.documentConverter().localConverters().front();
        converter->setEntries(entries({}, {field("Number", "x"), field("Text", "t")}));
        controller.setCurrentConverter(converter, false);
        controller.popTheQuestionWithFiles(files);
        ASSERT_TRUE(controller.isSheetOpen());
    }
    void runUntilDone() {
        for (int i = 0; i < 4000 && background.isRunning(); ++i)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
        ASSERT_FALSE(background.isRunning());
    }
    static std::string manyLines() {
        std::string many;
        for (int i = 0; i < 40000; ++i) many += std::to_string(i) + "\tv\n";
        return many;
    }
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentTable_Import& controller;
    DataDocumentTable_ImportBackground& background;
};

TEST_F(ImportSpecialImport, TheImportButtonBringsEveryFileIntoTheTableThroughTheRunLoop) {
    openSheet({write("a.txt", "1\tone\n2\ttwo\n"), write("b.txt", "3\tthree\n")});
    controller.includeFileNameColumn().setState(platform::Button::kOn);
    const auto before = columnNames(*doc);
    controller.importButton().click();
    EXPECT_FALSE(controller.isSheetOpen());
    EXPECT_TRUE(background.isRunning());
    EXPECT_TRUE(doc->isReadOnly());  // the table cannot change under the import
    EXPECT_FALSE(controller.hitImport());  // one import at a time
    runUntilDone();
    EXPECT_FALSE(doc->isReadOnly());
    auto names = before;
    for (const char* added : {"x", "t", "File Name"}) names.push_back(added);
    ASSERT_EQ(columnNames(*doc), names);
    auto& table = doc->dataTable();
    const int64_t first = table.numberOfColumns() - 3;
    EXPECT_EQ(cells(table.columnNumber(first)), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(cells(table.columnNumber(first + 1)), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(cells(table.columnNumber(first + 2)), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_TRUE(controller.allFiles().empty());
    EXPECT_FALSE(controller.fileHandle());
    // The import is one step of the document's undo, closed, as the Edit menu offers it.
    platform::UndoManager& undo = *doc->documentUndoManager();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Import");
    undo.undo();
    EXPECT_EQ(columnNames(*doc), before);
}

TEST_F(ImportSpecialImport, AnAbortLeavesTheTableAsItWasAndTheFilesListed) {
    openSheet({write("big1.txt", manyLines()), write("big2.txt", manyLines())});
    const auto files = controller.allFiles();
    const auto before = columnNames(*doc);
    // The jobs wait for the read lock, so the abort comes before any file is read.
    std::unique_lock<std::mutex> reads(*background.readLock());
    ASSERT_TRUE(controller.hitImport());
    background.updateProgress();  // nothing done yet: the import looks long
    ASSERT_TRUE(background.progressSheet().isShown());
    background.progressSheet().abortButton().click();
    reads.unlock();
    EXPECT_FALSE(background.isRunning());
    EXPECT_FALSE(background.progressSheet().isShown());
    EXPECT_FALSE(doc->isReadOnly());
    for (int i = 0; i < 100; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    EXPECT_EQ(columnNames(*doc), before);
    EXPECT_EQ(controller.allFiles(), files);
    // The same files import when asked again.
    ASSERT_TRUE(controller.hitImport());
    runUntilDone();
    EXPECT_EQ(doc->dataTable().columnNumber(doc->dataTable().numberOfColumns() - 1)->howManyEntries(), 80000);
}

TEST_F(ImportSpecialImport, TheSaveButtonWritesTheFilesIntoTheDataFileChosen) {
    openSheet({write("a.txt", "1\tp\n2\tq\n")});
    controller.saveDataFileButton().click();
    auto panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    panel->userChooses((folder / "out").string());
    runUntilDone();
    auto file = VQDataFile::openFileName((folder / "out.qxtable").string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readRawString("SeqInfo_Var_1N").value_or(""), "x");
    EXPECT_EQ(file->readNumber("Var_0_R")->doubleValue(), 2);
}

TEST_F(ImportSpecialImport, NothingStartsWithoutFiles) {
    EXPECT_FALSE(controller.hitImport());
    EXPECT_FALSE(controller.hitSaveDataFile());
    EXPECT_FALSE(background.isRunning());
    EXPECT_FALSE(platform::SavePanel::shownSheet());
}

}  // namespace ambrel_document_import_special_import_test_file
