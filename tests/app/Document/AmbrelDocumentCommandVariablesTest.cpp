// "Extract as Variable": a command's offered number becomes a variable at
// the end of the definitions list that follows the command, with undo, and
// is saved and read back with the document.
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct CommandVariablesTest : document_test::Fixture {
    static DataDrawingCommand* mainAxis(AmbrelDocument& doc) {
        auto* graph = dynamic_cast<KRGraphEntry*>(doc.graphNumber(0));
        return graph && graph->drawing() ? graph->drawing()->commandList()[2].get() : nullptr;
    }
    static std::shared_ptr<platform::MenuItem> extractItem(DataDrawingCommand& command, const std::string& name) {
        auto menu = command.gearMenuFor();
        const int at = menu->indexOfItemWithTitle("Extract as Variable");
        if (at < 0) return nullptr;
        auto submenu = menu->itemAtIndex(at)->submenu();
        const int item = submenu ? submenu->indexOfItemWithTitle(name) : -1;
        return item < 0 ? nullptr : submenu->itemAtIndex(item);
    }
};

}  // namespace

TEST_F(CommandVariablesTest, AnOfferedNumberBecomesAVariableThatFollowsTheCommand) {
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDrawingCommand* axis = mainAxis(*doc);
    ASSERT_TRUE(axis);
    axis->objectWithName("Crop X")->setFromPropertyList(platform::PropertyList::string("2,7"));
    auto item = extractItem(*axis, "X Max");
    ASSERT_TRUE(item);
    const size_t before = doc->definitions().size();
    item->choose();
    ASSERT_EQ(doc->definitions().size(), before + 1);
    auto* made = dynamic_cast<KRParameterNumberFromCommand*>(doc->definitions().back().get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "X Max");
    EXPECT_EQ(made->valueName(), "X Max");
    EXPECT_EQ(made->selectedCommand(), axis);
    EXPECT_EQ(made->valueOfVariable(), 7);
    EXPECT_TRUE(made->isValid());
    EXPECT_EQ(doc->valueForParameter("X Max").value_or(0), 7);
    EXPECT_EQ(doc->documentUndoManager()->undoActionName(), "Add Number from Command");
    // The variable follows the command.
    axis->objectWithName("Crop X")->setFromPropertyList(platform::PropertyList::string("2,9"));
    axis->thisControllerChanged();
    EXPECT_EQ(made->valueOfVariable(), 9);
    // A second one of the same value gets a name of its own.
    extractItem(*axis, "X Max")->choose();
    EXPECT_EQ(doc->definitions().back()->name(), "X Max2");
    doc->documentUndoManager()->undo();
    doc->documentUndoManager()->undo();
    EXPECT_EQ(doc->definitions().size(), before);
    doc->documentUndoManager()->redo();
    ASSERT_EQ(doc->definitions().size(), before + 1);
    // The redo makes the variable again from its stored form: it finds its command.
    made = dynamic_cast<KRParameterNumberFromCommand*>(doc->definitions().back().get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "X Max");
    EXPECT_EQ(made->selectedCommand(), axis);
    EXPECT_EQ(made->valueOfVariable(), 9);

    // Saved and read back: the variable finds its command again.
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->definitions().size(), before + 1);
    auto* read = dynamic_cast<KRParameterNumberFromCommand*>(back->definitions().back().get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->selectedCommand(), mainAxis(*back));
    EXPECT_EQ(read->valueOfVariable(), 9);

    // A read-only document makes nothing.
    doc->banChanges();
    EXPECT_FALSE(axis->contextMenuExtractVariable(1));
}
