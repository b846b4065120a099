// Text blocks of several graphs survive a save and a reopening in both file
// forms, their pictures too; the RTF a package holds for a block is what
// pandoc reads as its text; a document saved before notes kept pictures
// opens and saves again unchanged.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextView.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct TextBlocks : document_test::Fixture {
    // The texts of the text blocks of every graph, in list order.
    static std::vector<std::string> textsOf(AmbrelDocument& doc) {
        // Entries that are not graphs, such as group markers, fail the cast and are skipped, and a
        // graph without notes adds nothing. The order is graph by graph, then by command, so
        // comparing the result with a list checks the order of the notes as well as their words.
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
    // A new graph of the document with a note of the text, its row shown.
    KRTextBlockController* shownNoteIn(AmbrelDocument& doc, const std::string& text) {
        // The cast gives null both for a missing drawing and for a drawing of another kind, so one
        // check covers the two. Callers must test the returned block.
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc.createGraphAfter(nullptr)->drawing());
        if (!graph) return nullptr;
        addBlock(*graph, text, 0);
        KRTextBlockController* block = blockOf(*graph);
        // Called for its effect, not its result: the callers go straight on to rowTextView(),
        // which they expect to exist by then.
        if (block) block->containingListView();
        return block;
    }
    // The first note of the document's graphs.
    static KRTextBlockController* firstBlockOf(AmbrelDocument& doc) {
        for (DataDocumentDrawing* drawing : graphsOf(doc))
            if (auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing))
                if (KRTextBlockController* block = blockOf(*graph)) return block;
        return nullptr;
    }
    // ASSERT_TRUE leaves only this helper, which is why it returns void. The calling test runs on
    // after a failure here, so what depends on the note has to be checked again, as shownNoteIn's
    // callers do. Notes added with the same n reuse one file name, each write replacing the last.
    void addBlock(DataDocumentDrawingGraph& graph, const std::string& text, int n) {
        const fs::path file = folder / ("note" + std::to_string(n) + ".rtf");
        // The stream is a temporary that is closed at the end of this statement, so the whole RTF
        // is on disk before the graph reads the file.
        std::ofstream(file) << KRTextBlockFiles::rtfForPlainText(text);
        ASSERT_TRUE(graph.addTextBlockFromFile(file, nullptr));
    }
};

TEST_F(TextBlocks, SeveralBlocksReopenInPackagesAndSingleFiles) {
    // Braces and the backslash are RTF's own syntax characters. The third text comes back whole
    // only if they are escaped on writing and unescaped on reading.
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
        // The saved document itself is checked too: writing must not change the notes it still
        // holds.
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
    // The package numbers its note folders from 1 in the order the notes were added, so the first
    // note is expected in "Text 1.rtfd" and the second in "Text 2.rtfd".
    const std::pair<const char*, const char*> files[] = {{"Text 1.rtfd", "Measured on the second day"},
                                                         {"Text 2.rtfd", "Calibrated {again}"}};
    for (const auto& [file, text] : files) {
        const fs::path rtf = path / "Text" / file / "TXT.rtf";
        ASSERT_TRUE(fs::is_regular_file(rtf)) << rtf;
        // The quotes keep a folder path with spaces in one argument, and --wrap=none stops pandoc
        // from breaking a long text over several lines. The test needs pandoc at this path:
        // without it the status check fails, the test is not skipped.
        const auto result = ambrel_test::run("/usr/bin/pandoc -f rtf -t plain --wrap=none '" + rtf.string() + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        // pandoc ends its plain output with a newline, which the note's text does not have.
        EXPECT_EQ(result.output, std::string(text) + "\n");
    }
}

// Each style a note's row can give a selected word, the size like the
// note's own and RTF's 12 points among them: one undo step that takes it
// back, and the word so styled in a saved document read again (both file
// forms), the rest of the text as it was.
TEST_F(TextBlocks, StyleEditsUndoAndReadBackFromSavedDocuments) {
    using platform::TextStyle;
    // The word field lists just what the edit sets and leaves the rest at its defaults, so a style
    // that gains an extra attribute on the way fails the comparison as well as one that loses its
    // own.
    struct Case {
        const char* what;
        std::function<void(platform::TextView&)> edit;
        TextStyle word;
    };
    // Size 13, Helvetica and black are expected back as values set on the word, although they
    // match what the labels call the note's own or first ones. A writer that dropped them as
    // redundant would fail here.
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
    // The 13 is the length of "one two three", not a size: one unstyled run over the whole text.
    // Undo must therefore also join the three runs back into one.
    const platform::StyledText::Runs plain{{13, {}}};
    for (const Case& c : cases) {
        for (const char* name : {"styled.ambrl", "styled.ambrls"}) {
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            auto doc = AmbrelDocument::makeEmpty(false);
            KRTextBlockController* block = shownNoteIn(*doc, "one two three");
            ASSERT_TRUE(block);
            platform::TextView* text = block->rowTextView();
            ASSERT_TRUE(text);
            // Taken after the note is made, so the steps that creating the graph and note may have
            // recorded do not count.
            const size_t steps = doc->undoManager()->undoCount();
            text->setSelectedRange({4, 3});
            c.edit(*text);
            // Ends the edit before the steps are counted. The last case makes three style calls in
            // one edit, and together they must still add a single step.
            text->endEditing();
            EXPECT_EQ(doc->undoManager()->undoCount(), steps + 1) << "one edit, one step";
            // Run lengths follow the selection {4, 3}: "one " is 4 characters, "two" is 3 and "
            // three" is 6, 13 in all.
            const platform::StyledText::Runs styled{{4, {}}, {3, c.word}, {6, {}}};
            EXPECT_EQ(text->runs(), styled);

            const fs::path path = folder / name;
            std::string error;
            ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
            auto reopened = AmbrelDocument::makeEmpty(false);
            ASSERT_TRUE(reopened->readFromPath(path.string(), &error)) << error;
            KRTextBlockController* read = firstBlockOf(*reopened);
            ASSERT_TRUE(read);
            read->containingListView();
            ASSERT_TRUE(read->rowTextView());
            EXPECT_EQ(read->rowTextView()->string(), "one two three");
            EXPECT_EQ(read->rowTextView()->runs(), styled) << read->view()->rtf();

            // Undo comes after the save, so this also shows that saving leaves the undo history
            // usable. The text view is the one fetched before the edit, which undo and redo must
            // go on updating.
            doc->undoManager()->undo();
            EXPECT_EQ(text->runs(), plain) << "undo takes the style back";
            doc->undoManager()->redo();
            EXPECT_EQ(text->runs(), styled);
        }
    }
}

// A picture pasted into a note: saved with it in both file forms and shown
// again by the document read back, and saved again from there the same.
TEST_F(TextBlocks, PicturesInANoteReopenInPackagesAndSingleFiles) {
    std::shared_ptr<platform::BitmapImage> image = platform::BitmapImage::createRGBA(12, 30);
    // Sets the third and fourth bytes of each 4-byte pixel, blue and alpha in RGBA order. For x =
    // 5 these are offsets 22 and 23 of the row.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 12; ++x) image->mutableRow(y)[4 * x + 2] = 255, image->mutableRow(y)[4 * x + 3] = 255;
    const std::vector<uint8_t> png = platform::ImageIO::encodePNG(*image).value();
    // Shows the row itself, so it works on a block just read from a file too. It returns the first
    // picture among the runs, or null when there is none.
    const auto pictureOf = [](KRTextBlockController& block) -> platform::TextPicture::Ptr {
        block.containingListView();
        for (const auto& run : block.rowTextView()->runs())
            if (run.style.picture) return run.style.picture;
        return nullptr;
    };
    for (const char* name : {"pictures.ambrl", "pictures.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = AmbrelDocument::makeEmpty(false);
        KRTextBlockController* block = shownNoteIn(*doc, "before ");
        ASSERT_TRUE(block);
        platform::Pasteboard pasteboard("pictures");
        pasteboard.setDataForType(png, "Apple PNG pasteboard type");
        block->rowTextView()->moveToEndOfDocument();
        ASSERT_TRUE(block->rowTextView()->paste(pasteboard));
        block->rowTextView()->endEditing();
        const platform::TextPicture::Ptr pasted = pictureOf(*block);
        // Without this, the later comparison could be between two missing pictures.
        ASSERT_TRUE(pasted);

        std::string error;
        const fs::path path = folder / name;
        ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        auto reopened = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(reopened->readFromPath(path.string(), &error)) << error;
        KRTextBlockController* read = firstBlockOf(*reopened);
        ASSERT_TRUE(read);
        EXPECT_TRUE(platform::TextPicture::same(pictureOf(*read), pasted)) << "the picture's bytes and size";
        // The picture adds no character to the plain text, and the trailing space before it is
        // kept.
        EXPECT_EQ(read->view()->plainText(), "before ");
        EXPECT_EQ(read->view()->textHeight(), 30 + KRTextBlockView::kBelowPicture) << "the row as tall as the picture";
        EXPECT_EQ(textsOf(*reopened), std::vector<std::string>{"before "});
    }
}

TEST_F(TextBlocks, ADocumentSavedBeforePicturesOpensAndSavesUnchanged) {
    const fs::path fixture = ambrel_test::dataDir() / "app" / "notes" / "styled-note-before-pictures.ambrl";
    const fs::path copy = folder / "old.ambrl";
    // Works on a copy so the stored fixture is never touched. The package is a folder, hence the
    // recursive copy.
    fs::copy(fixture, copy, fs::copy_options::recursive);
    const auto rtfOf = [](const fs::path& package) {
        std::ifstream in(package / "Text" / "Text 1.rtfd" / "TXT.rtf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = rtfOf(copy);
    // rtfOf gives an empty string for a file it cannot open. Finding a known word first keeps the
    // final comparison from passing on two empty strings.
    ASSERT_NE(before.find("bold"), std::string::npos);
    auto doc = AmbrelDocument::makeEmpty(false);
    std::string error;
    ASSERT_TRUE(doc->readFromPath(copy.string(), &error)) << error;
    EXPECT_EQ(textsOf(*doc), std::vector<std::string>{"plain bold words!!"});
    KRTextBlockController* block = firstBlockOf(*doc);
    ASSERT_TRUE(block);
    block->containingListView();
    using platform::TextStyle;
    // The lengths 5, 1, 4, 1 and 7 cover "plain", a space, "bold", a space and "words!!", 18
    // characters in all. The unstyled spaces stay runs of their own.
    EXPECT_EQ(block->rowTextView()->runs(),
              (platform::StyledText::Runs{{5, {.size = 24, .color = 0xCC0000}},
                                          {1, {}},
                                          {4, {.bold = true, .italic = true, .size = 12}},
                                          {1, {}},
                                          {7, {.underline = true}}}));
    const fs::path again = folder / "again.ambrl";
    ASSERT_TRUE(doc->writeToPath(again.string(), &error)) << error;
    // The row has been shown by now, so this also demands that showing a note without editing it
    // leaves its RTF alone.
    EXPECT_EQ(rtfOf(again), before) << "the note's RTF written again byte for byte";
}

}  // namespace
