// Cut, copy, paste and delete of definitions, and "MBParameterClipboard"
// between documents, damaged payloads included.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;
using platform::PropertyList;

namespace {

// Runs cut, copy, paste, delete and group on live documents and judges them by what is left: the
// names in the definitions list, the undo name, the beep count and the shown messages. The general
// pasteboard and the beep counter are shared by all documents in the process, so the constructor
// resets both before a test begins. Most tests fill the pasteboard from one document, or with raw
// bytes, and then paste into a second one whose undo history starts empty.
struct Clipboard : Fixture {
    Clipboard() {
        platform::Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
    }
    static std::vector<std::string> names(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (const auto& v : doc.definitions()) out.push_back(v->name());
        return out;
    }
    static void select(AmbrelDocument& doc, const std::vector<int64_t>& places) {
        // Replaces the selection. Places are zero-based and not range-checked, and entries are
        // selected in the order given, so a test can select against the list's order.
        auto& list = doc.definedObjectsController();
        list.deselectAll();
        for (int64_t p : places) list.selectEntry(list.controllers()[size_t(p)]);
    }
    static std::unique_ptr<AmbrelDocument> withVariables(const std::vector<std::string>& names) {
        auto doc = AmbrelDocument::makeEmpty(false);
        for (const auto& n : names) doc->createNumberVariable(n, nullptr);
        // Drops whatever the setup put on the undo stack, so the first undo() in a test takes back
        // the tested action and not a variable made here.
        doc->undoManager()->removeAllActions();
        return doc;
    }
    static void putPayload(const std::vector<uint8_t>& bytes) {
        auto pasteboard = platform::Pasteboard::generalPasteboard();
        // The type is declared before its data is set. The bytes go on as given, with no check,
        // which lets a test offer a damaged payload.
        pasteboard->declareTypes({AmbrelDocument::kParameterClipboardType});
        pasteboard->setDataForType(bytes, AmbrelDocument::kParameterClipboardType);
    }
};

}  // namespace

TEST_F(Clipboard, CopiedDefinitionsPasteAtTheEndOfAnotherDocumentInOrderAndUndoAsOne) {
    auto from = withVariables({"a", "b", "c"});
    // "c" is selected before "a", yet the paste gives x, a, c: the order comes from the source's
    // list, not from the selection, and the unselected "b" stays behind.
    select(*from, {2, 0});
    from->copySelection();
    auto to = withVariables({"x"});
    to->paste();
    EXPECT_EQ(names(*to), (std::vector<std::string>{"x", "a", "c"}));
    EXPECT_EQ(to->undoManager()->undoActionName(), "Paste");
    to->undo();
    EXPECT_EQ(names(*to), std::vector<std::string>{"x"});
    EXPECT_EQ(platform::Application::beepCount(), 0);
}

TEST_F(Clipboard, ALockedDefinitionStopsCutAndDeleteWithABeepEach) {
    auto doc = withVariables({"a", "b", "c"});
    doc->variableNumber(1)->setLocked(true);
    // Only "b" is locked, but the unlocked "a" must stay as well: one locked entry refuses the
    // whole action.
    select(*doc, {0, 1});
    doc->cutSelection();
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(names(*doc).size(), 3u);
    // The refused cut must not have copied anything either, otherwise it would replace the user's
    // clipboard without removing the entries.
    EXPECT_FALSE(platform::Pasteboard::generalPasteboard()->hasPayloadForType(AmbrelDocument::kParameterClipboardType));
    doc->deleteSelectedEntries();
    // The counter adds up over the test, so 2 means one beep for the cut and one for the delete.
    EXPECT_EQ(platform::Application::beepCount(), 2);
    EXPECT_EQ(names(*doc).size(), 3u);
    // Without the lock, cutting three entries in any selection order removes all of them in one step.
    doc->variableNumber(1)->setLocked(false);
    select(*doc, {2, 0, 1});
    doc->cutSelection();
    EXPECT_TRUE(names(*doc).empty());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Cut");
    doc->undo();
    // All three return to their old places, although they were selected as c, a, b.
    EXPECT_EQ(names(*doc), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Clipboard, DamagedPayloadsPasteWhatTheyCanAndBeepForTheRest) {
    auto source = withVariables({"good"});
    select(*source, {0});
    source->putSelectedParametersOnClipboard();
    // A genuine payload is taken apart here because the "mixed" case needs one readable entry
    // among the damaged ones. The assertion on the size guards the later front().
    const auto copied = platform::Pasteboard::generalPasteboard()->dataForType(AmbrelDocument::kParameterClipboardType);
    ASSERT_TRUE(copied);
    const auto entries = AmbrelDocument::parameterClipboardEntries(*copied);
    ASSERT_TRUE(entries && entries->size() == 1u);
    // This has the shape of an entry, a dictionary with a type, but names a kind that cannot be
    // made. It must be reported just like a payload that is no list.
    PropertyList unknown = PropertyList::dictionary();
    unknown.set("Type", PropertyList::string("No Such Kind"));
    struct Case {
        std::string label;
        PropertyList payload;
        std::vector<std::string> pasted;
        int beeps;
        std::vector<std::string> said;  // the messages of the paste
    };
    // Beeps and messages count per paste, not per bad element: "mixed" holds two unreadable
    // elements, 3 and "x", and still gives one beep and one message. An empty list is valid, so it
    // pastes nothing in silence.
    const Case cases[] = {
        {"not a list", PropertyList::string("text"), {}, 1, {"The copied definitions could not be read"}},
        {"mixed",
         PropertyList::array({PropertyList::integer(3), entries->front(), PropertyList::string("x")}),
         {"good"},
         1,
         {"Some of the copied definitions could not be read"}},
        {"unknown type", PropertyList::array({unknown}), {}, 1, {"The copied definitions could not be read"}},
        {"empty list", PropertyList::array(), {}, 0, {}},
    };
    for (const Case& c : cases) {
        // Beeps and messages are cleared for each case, so the expected numbers do not depend on
        // the cases before it.
        platform::Application::resetForTesting();
        app_test::clearMessages();
        auto doc = AmbrelDocument::makeEmpty(false);
        putPayload(platform::PropertyListCodec::toBinary(c.payload));
        doc->paste();
        EXPECT_EQ(names(*doc), c.pasted) << c.label;
        EXPECT_EQ(platform::Application::beepCount(), c.beeps) << c.label;
        EXPECT_EQ(app_test::messages(), c.said) << c.label;
    }
    // Bytes that are no property list at all.
    platform::Application::resetForTesting();
    auto doc = AmbrelDocument::makeEmpty(false);
    putPayload({'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3});
    doc->paste();
    EXPECT_TRUE(names(*doc).empty());
    EXPECT_EQ(platform::Application::beepCount(), 1);
    // Starting from 9 shows that the count is written even when the result is nullopt; a value of
    // 0 at the start would prove nothing.
    size_t skipped = 9;
    EXPECT_EQ(AmbrelDocument::parameterClipboardEntries({}, &skipped), std::nullopt);
    EXPECT_EQ(skipped, 0u);
}

TEST_F(Clipboard, AReadOnlyDocumentTakesNoPasteAndAnEmptyPasteboardBeeps) {
    auto source = withVariables({"a"});
    select(*source, {0});
    source->copySelection();
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->banChanges();
    doc->paste();
    EXPECT_TRUE(names(*doc).empty());
    doc->allowChangesAgain();
    platform::Pasteboard::generalPasteboard()->clearContents();
    doc->paste();
    // This total covers both pastes: the empty pasteboard beeps, while the read-only document
    // refuses silently.
    EXPECT_EQ(platform::Application::beepCount(), 1);
}

TEST_F(Clipboard, ACoordinateOfTheContextMenuIsCopiedWithoutItsParentheses) {
    auto doc = AmbrelDocument::makeEmpty(false);
    struct Case {
        std::string title, copied;
    };
    // What is kept is the text inside the second pair of parentheses, exactly as written: "(x1,y1)
    // = (3,-4e-2)" gives "3,-4e-2", with the exponent untouched. The third title has letters of
    // more than one byte in UTF-8 before the values, which would expose an offset counted in
    // characters.
    for (const Case& c : {Case{"(x,y) = (1.5,2)", "1.5,2"}, Case{"(x1,y1) = (3,-4e-2)", "3,-4e-2"},
                         Case{"(\u0394x,\u0394y) = (0.5,-1)", "0.5,-1"}}) {
        doc->copyCoordinate(c.title);
        EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), c.copied)
            << c.title;
        EXPECT_EQ(platform::Pasteboard::generalPasteboard()->types().size(), 1u);
    }
    // Cleared first, so that a coordinate left by the loop cannot pass for a result of the
    // incomplete title.
    platform::Pasteboard::generalPasteboard()->clearContents();
    doc->copyCoordinate("(x");
    EXPECT_FALSE(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType));
}

TEST_F(Clipboard, GroupWithColumnsSelectedAndTheTableVisibleGroupsOnlyTheColumns) {
    auto doc = withVariables({"a", "b"});
    select(*doc, {0, 1});
    doc->dataTable().insertColumnsAt({KRDataColumnSpecified::createFromListForDocument({"1"}, doc.get())}, 1, false);
    doc->dataTable().selectColumnNumbers({1});
    const size_t columns = doc->dataTable().allColumns().size();
    // Definitions and a column are both selected. The first argument tells whether the table is
    // visible, and while it is, the columns win and the definitions stay at two.
    doc->group(true, true);
    EXPECT_EQ(doc->dataTable().allColumns().size(), columns + 2);  // the group's two markers
    EXPECT_EQ(names(*doc).size(), 2u);
    // With the table hidden the definitions are grouped instead.
    doc->group(false, true);
    // Two definitions plus the two entries the grouping adds make 4.
    EXPECT_EQ(doc->howManyVariables(), 4);
}

TEST_F(Clipboard, TheDefinitionsListKeepsLockedVariablesAndAnnouncesRemovedParameters) {
    auto doc = withVariables({"a", "b"});
    auto& list = doc->definedObjectsController();
    ASSERT_NE(list.delegate(), nullptr);
    doc->variableNumber(1)->setLocked(true);
    // The delegate is asked directly, without removing anything. One locked variable among the two
    // refuses the whole request.
    EXPECT_FALSE(list.delegate()->canRemoveEntriesFromController(list.controllers(), list));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    doc->variableNumber(1)->setLocked(false);
    EXPECT_TRUE(list.delegate()->canRemoveEntriesFromController(list.controllers(), list));
    std::vector<const void*> removed;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, "MBRemovedParameter", nullptr, [&](const platform::Notification& n) { removed.push_back(n.object); });
    // The address is taken before the deletion and afterwards only compared, never dereferenced,
    // because the parameter may be gone by then.
    const void* first = doc->variableNumber(0);
    doc->deleteParameterNumber(0);
    EXPECT_EQ(removed, std::vector<const void*>{first});
    // The observer writes to a local vector through a reference, so it has to be removed before
    // the test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    doc->banChanges();
    // The remaining variable is not locked, so this refusal comes from the ban on changes alone.
    EXPECT_FALSE(list.delegate()->canRemoveEntriesFromController(list.controllers(), list));
}

// File names go to the current graph before texts go to the table; a picture
// becomes an anchored image; what the graph cannot take only beeps.
TEST_F(Clipboard, FileNamesAndPicturesPasteIntoTheCurrentGraph) {
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocumentDrawing* graph = doc->currentGraph();
    ASSERT_NE(graph, nullptr);
    // Counts are compared with this start value, so the test does not depend on what a new graph
    // already contains.
    const size_t start = graph->commandList().size();
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ambrel-paste-" + std::to_string(::getpid()) + ".png");
    const auto png = *platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(8, 6));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the paste reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({KRDrawingView::kFileNamesType, platform::Pasteboard::kStringType});
    pasteboard->setPropertyListForType(PropertyList::array({PropertyList::string(file.string())}),
                                       KRDrawingView::kFileNamesType);
    pasteboard->setStringForType(file.string(), platform::Pasteboard::kStringType);
    doc->paste();
    ASSERT_EQ(graph->commandList().size(), start + 1);
    EXPECT_EQ(graph->commandList().back()->type(), "Anchored Image");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Paste");
    doc->undo();
    EXPECT_EQ(graph->commandList().size(), start);

    // Now the picture's bytes are offered without any file. The undo above brought the graph back
    // to its start, so one more command is expected again.
    pasteboard->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType});
    pasteboard->setDataForType(png, KRAnchoredImageCommand::kPNGPasteboardType);
    doc->paste();
    ASSERT_EQ(graph->commandList().size(), start + 1);
    EXPECT_EQ(graph->commandList().back()->type(), "Anchored Image");

    pasteboard->declareTypes({KRDrawingView::kFileNamesType});
    pasteboard->setPropertyListForType(PropertyList::array({PropertyList::string("/nowhere/notes.txt")}),
                                       KRDrawingView::kFileNamesType);
    doc->paste();
    EXPECT_EQ(graph->commandList().size(), start + 1);
    // The only beep of the whole test: both picture pastes before it were silent, and the refused
    // file left the second picture in place.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    std::filesystem::remove(file);
}
