// The scratch pad's import: into the document in front, or into a new
// document that holds nothing but the imported columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/KRScratchImport.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

struct ScratchImport : ::testing::Test {
    ScratchImport() {
        VQMessageCenter::resetForTesting();
        VQDataFileFormats::registerAll();
        KRVariableKinds::registerBuiltIn();
        platform::Settings::resetForTesting();
        dir = fs::temp_directory_path() / ("ambrel-scratch-import-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
        MBDocumentController::resetForTesting();
        KRAmbrelScratch::resetForTesting();
    }
    ~ScratchImport() override {
        KRAmbrelScratch::setImportDestination(nullptr);
        KRAmbrelScratch::resetForTesting();
        MBDocumentController::resetForTesting();
        platform::RunLoop::main().drain();
        if (oldData)
            ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        platform::Settings::resetForTesting();
        fs::remove_all(dir);
    }
    static std::vector<std::string> columnNames(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (!c->isRowNumberColumn()) out.push_back(c->name().value_or(""));
        return out;
    }
    fs::path dir;
    std::optional<std::string> oldData;
};

}  // namespace

TEST_F(ScratchImport, WithoutADocumentANewOneHoldsOnlyTheImportedColumns) {
    AmbrelDocument* front = nullptr;
    KRScratchImport::install([&] { return front; });
    KRAmbrelScratch& pad = KRAmbrelScratch::shared();
    pad.appendSingleLine("a\tb");
    pad.appendSingleLine("1\t2");
    pad.appendSingleLine("3\t4");
    pad.import();
    const auto documents = MBDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), 1u);
    AmbrelDocument& made = *documents.front();
    EXPECT_EQ(columnNames(made), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(made.undoManager());
    made.undoManager()->undo();
    EXPECT_TRUE(columnNames(made).empty()) << "the import is the only step to undo";
    EXPECT_FALSE(made.undoManager()->canUndo());

    // A document in front takes the text itself.
    front = &made;
    pad.import();
    EXPECT_EQ(MBDocumentController::sharedDocumentController().documents().size(), 1u);
    EXPECT_EQ(columnNames(made).size(), 2u);
}
