// Text blocks of several graphs survive a save and a reopening in both file
// forms; the RTF a package holds for a block is what pandoc reads as its text.
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/UI/TextView.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct TextBlocks : document_test::Fixture {
    // The texts of the text blocks of every graph, in list order.
    static std::vector<std::string> textsOf(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (const auto& entry : doc.listOfAllGraphs())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
                for (const auto& command : graph->drawing()->commandList())
                    if (auto* block = dynamic_cast<KRTextBlockController*>(command.get()))
                        out.push_back(block->containingView()->plainText());
        return out;
    }
    static KRTextBlockController* blockOf(DataDocumentDrawingGraph& graph) {
        for (const auto& command : graph.commandList())
            if (auto* block = dynamic_cast<KRTextBlockController*>(command.get())) return block;
        return nullptr;
    }
    static std::vector<DataDocumentDrawing*> graphsOf(AmbrelDocument& doc) {
        std::vector<DataDocumentDrawing*> out;
        for (const auto& entry : doc.listOfAllGraphs())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
                out.push_back(graph->drawing());
        return out;
    }
    void addBlock(DataDocumentDrawingGraph& graph, const std::string& text, int n) {
        const fs::path file = folder / ("note" + std::to_string(n) + ".rtf");
        std::ofstream(file) << KRTextBlockFiles::rtfForPlainText(text);
        ASSERT_TRUE(graph.addTextBlockFromFile(file, nullptr));
    }
};

TEST_F(TextBlocks, SeveralBlocksReopenInPackagesAndSingleFiles) {
    const std::vector<std::string> texts = {"First graph, first note", "First graph, second note",
                                            "Second graph: {braces} and \\backslash"};
    for (const char* name : {"notes.ambrl", "notes.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = AmbrelDocument::makeEmpty(false);
        auto* one = dynamic_cast<DataDocumentDrawingGraph*>(doc->createGraphAfter(nullptr)->drawing());
        ASSERT_TRUE(one);
        addBlock(*one, texts[0], 0);
        addBlock(*one, texts[1], 1);
        auto* two = dynamic_cast<DataDocumentDrawingGraph*>(doc->createGraphAfter(nullptr)->drawing());
        ASSERT_TRUE(two);
        addBlock(*two, texts[2], 2);
        // One block edited in its row before the save.
        for (const auto& command : one->commandList())
            if (auto* block = dynamic_cast<KRTextBlockController*>(command.get())) {
                block->containingView();
                break;
            }

        const fs::path path = folder / name;
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        EXPECT_EQ(textsOf(*doc), texts);
        auto reopened = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(reopened->readFromPath(path.string(), &error)) << error;
        EXPECT_EQ(textsOf(*reopened), texts);
        // Saved again from the reopened document, still whole.
        const fs::path again = folder / (std::string("again-") + name);
        ASSERT_TRUE(reopened->writeToPath(again.string(), &error)) << error;
        auto third = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(third->readFromPath(again.string(), &error)) << error;
        EXPECT_EQ(textsOf(*third), texts);
    }
}

TEST_F(TextBlocks, APackagesTextFilesAreRTFThatPandocReads) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->createGraphAfter(nullptr)->drawing());
    ASSERT_TRUE(graph);
    addBlock(*graph, "Measured on the second day", 0);
    addBlock(*graph, "Calibrated {again}", 1);
    const fs::path path = folder / "pandoc.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    const std::pair<const char*, const char*> files[] = {{"Text 1.rtfd", "Measured on the second day"},
                                                         {"Text 2.rtfd", "Calibrated {again}"}};
    for (const auto& [file, text] : files) {
        const fs::path rtf = path / "Text" / file / "TXT.rtf";
        ASSERT_TRUE(fs::is_regular_file(rtf)) << rtf;
        const auto result = ambrel_test::run("/usr/bin/pandoc -f rtf -t plain --wrap=none '" + rtf.string() + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output, std::string(text) + "\n");
    }
}

// Each style a note's row can give a selected word, the size like the
// note's own and RTF's 12 points among them: one undo step that takes it
// back, and the word so styled in a saved document read again (both file
// forms), the rest of the text as it was.
TEST_F(TextBlocks, StyleEditsUndoAndReadBackFromSavedDocuments) {
    using platform::TextStyle;
    struct Case {
        const char* what;
        std::function<void(platform::TextView&)> edit;
        TextStyle word;
    };
    const std::vector<Case> cases = {
        {"bold", [](platform::TextView& v) { v.toggleTrait(platform::TextTrait::Bold); }, {.bold = true}},
        {"12 points", [](platform::TextView& v) { v.setSelectionSize(12); }, {.size = 12}},
        {"the note's own 13 points", [](platform::TextView& v) { v.setSelectionSize(13); }, {.size = 13}},
        {"24 points", [](platform::TextView& v) { v.setSelectionSize(24); }, {.size = 24}},
        {"Helvetica, the font table's first", [](platform::TextView& v) { v.setSelectionFamily("Helvetica"); },
         {.family = "Helvetica"}},
        {"Courier", [](platform::TextView& v) { v.setSelectionFamily("Courier"); }, {.family = "Courier"}},
        {"black, the ink's colour", [](platform::TextView& v) { v.setSelectionColor(0x000000); }, {.color = 0}},
        {"red", [](platform::TextView& v) { v.setSelectionColor(0xCC0000); }, {.color = 0xCC0000}},
        {"italic at 12 points in red",
         [](platform::TextView& v) {
             v.toggleTrait(platform::TextTrait::Italic);
             v.setSelectionSize(12);
             v.setSelectionColor(0xCC0000);
         },
         {.italic = true, .size = 12, .color = 0xCC0000}},
    };
    const platform::StyledText::Runs plain{{13, {}}};
    for (const Case& c : cases) {
        for (const char* name : {"styled.ambrl", "styled.ambrls"}) {
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            auto doc = AmbrelDocument::makeEmpty(false);
            auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->createGraphAfter(nullptr)->drawing());
            ASSERT_TRUE(graph);
            addBlock(*graph, "one two three", 0);
            auto* block = blockOf(*graph);
            ASSERT_TRUE(block);
            block->containingListView();
            platform::TextView* text = block->rowTextView();
            ASSERT_TRUE(text);
            const size_t steps = doc->undoManager()->undoCount();
            text->setSelectedRange({4, 3});
            c.edit(*text);
            text->endEditing();
            EXPECT_EQ(doc->undoManager()->undoCount(), steps + 1) << "one edit, one step";
            const platform::StyledText::Runs styled{{4, {}}, {3, c.word}, {6, {}}};
            EXPECT_EQ(text->runs(), styled);

            const fs::path path = folder / name;
            std::string error;
            ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
            auto reopened = AmbrelDocument::makeEmpty(false);
            ASSERT_TRUE(reopened->readFromPath(path.string(), &error)) << error;
            KRTextBlockController* read = nullptr;
            for (DataDocumentDrawing* drawing : graphsOf(*reopened))
                if (auto* again = dynamic_cast<DataDocumentDrawingGraph*>(drawing); again && !read) read = blockOf(*again);
            ASSERT_TRUE(read);
            read->containingListView();
            ASSERT_TRUE(read->rowTextView());
            EXPECT_EQ(read->rowTextView()->string(), "one two three");
            EXPECT_EQ(read->rowTextView()->runs(), styled) << read->view()->rtf();

            doc->undoManager()->undo();
            EXPECT_EQ(text->runs(), plain) << "undo takes the style back";
            doc->undoManager()->redo();
            EXPECT_EQ(text->runs(), styled);
        }
    }
}

}  // namespace
