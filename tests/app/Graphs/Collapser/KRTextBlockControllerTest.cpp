// Text blocks: editing with one undo step per edit, the stored forms (copies,
// single-file data blocks, package files), dropped files and names from a
// document that must stay inside the package.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Graphs/Collapser/KRTextBlockRow.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextView.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

namespace fs = std::filesystem;
using PL = platform::PropertyList;

// The view's edit calls take RTF, so each test that types through the view wraps its words here.
// Line feeds survive the trip: "first line\nsecond line" comes back the same from plainText().
std::string rtf(const std::string& text) { return KRTextBlockFiles::rtfForPlainText(text); }

// Stands in the text where a picture is and counts as one position, so after "see " and the mark
// the caret is at 5. string() and styledText().text keep it; plainText() leaves it out, which is
// why the tests compare different strings for the same block.
const std::string kMark = platform::kAttachmentCharacter;

// The pixels are never drawn into, since the tests compare only the encoded bytes and the size.
std::vector<uint8_t> pngOf(int w, int h) { return *platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(w, h)); }

// RTF holds a \pict picture's bytes as hex text, the high half of each byte first: 0x89 becomes
// "89".
std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) out += digits[b >> 4], out += digits[b & 0xF];
    return out;
}

// A package's stored list names only a file, not its folder; the block finds the folder through
// the document's path. Until a test sets `path` it is empty, so set it before showing a block read
// back from a package.
class PathDocument : public graph_test::GraphDocument {
public:
    std::string documentFilePath() const override { return path; }
    std::string path;
};

// Blocks are made in a real graph of a real document, so that undo, messages and saving run as in
// the program. `graph` is initialised from `doc` and so must stay declared after it.
struct TextBlock : ::testing::Test {
    TextBlock() {
        // Messages outlive a test, and later checks ask whether one was received or that there are
        // none at all. Without this an earlier test could decide the result.
        app_test::clearMessages();
        // The process number and the test's name keep test programs running side by side out of
        // each other's files.
        folder = fs::temp_directory_path() / ("textblock-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that ended without its destructor may have left a folder under the same
        // name; removing one that is not there does no harm.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~TextBlock() override { fs::remove_all(folder); }

    // Goes through the registry by the command's stored name instead of calling a constructor, so
    // the tests also cover the registration. The block is put into the graph but has no view yet;
    // containingView() or containingListView() makes one.
    std::shared_ptr<KRTextBlockController> add(DataDocumentDrawingGraph& g) {
        auto block = std::dynamic_pointer_cast<KRTextBlockController>(KRCommandRegistry::shared().create("Text Block", &g));
        EXPECT_TRUE(block) << "the registry makes the real command";
        g.appendCommand(block);
        return block;
    }
    // A block whose row shows the text, as after typing it and ending the edit.
    std::shared_ptr<KRTextBlockController> typed(const std::string& text) {
        auto block = add(*graph);
        KRTextBlockView* view = block->containingView();
        // The order matters: the change is only taken into the text between begin and end, and it
        // is the end that records the undo step.
        doc.inStream([&] {
            view->textDidBeginEditing();
            view->textDidChange(rtf(text));
            view->textDidEndEditing();
        });
        return block;
    }
    // Reads into a fresh block, so nothing can be left over from the one that was saved. `file` is
    // needed only for lists that name a data block in a single file; other lists carry their data
    // or name a file. The row is not made here, so a test can look at the content before anything
    // is shown.
    std::shared_ptr<KRTextBlockController> readBack(const PL& list, VQDataStorage* file = nullptr) {
        auto block = add(*graph);
        block->fillFromPropertyListDataFile(list, file);
        return block;
    }
    // A block made from a dropped file holding the RTF, its row shown.
    std::shared_ptr<KRTextBlockController> droppedAndShown(const fs::path& file, const std::string& rtf) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the block reads the file.
        std::ofstream(file) << rtf;
        auto block = add(*graph);
        block->setContentFromFile(file.string());
        // Called for its effect: it makes the row, without which rowTextView() has nothing to
        // give.
        block->containingListView();
        return block;
    }
    // Uses containingView(), which makes the view when there is none, so it works on a block just
    // read back or one whose row was let go of. view() is for blocks already shown.
    static std::string shown(KRTextBlockController& block) { return block.containingView()->plainText(); }
    // The block saved alone in a new package "doc.ambrl", the document's path that package.
    PL savedInPackage(KRTextBlockController& block) {
        const fs::path package = folder / "doc.ambrl";
        fs::create_directory(package);
        PL context = PL::dictionary();
        context.set("Wrapper", PL::string(package.string()));
        const PL stored = block.propertyListInSave(context, nullptr);
        // Set only after the save: saving takes the package from "Wrapper" in the context, while
        // reading back goes by the document's path.
        doc.path = package.string();
        return stored;
    }

    PathDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    fs::path folder;
};

TEST_F(TextBlock, OneEditIsOneUndoStepThatRestoresTextAndHeight) {
    auto block = add(*graph);
    KRTextBlockView* view = block->containingView();
    EXPECT_EQ(view->plainText(), "Text") << "a new block shows the initial text";
    const double before = view->height();
    // Counted once the block is in the graph and its view made, so only the edit itself can add to
    // it.
    const size_t steps = doc.undo.undoCount();
    doc.inStream([&] {
        view->textDidBeginEditing();
        view->textDidChange(rtf("first line"));
        view->textDidChange(rtf("first line\nsecond line"));
        view->textDidEndEditing();
    });
    EXPECT_EQ(doc.undo.undoCount(), steps + 1) << "typing twice in one edit is one step";
    EXPECT_GT(view->height(), before);
    doc.undo.undo();
    EXPECT_EQ(block->view()->plainText(), "Text");
    EXPECT_EQ(block->view()->height(), before);
    doc.undo.redo();
    EXPECT_EQ(block->view()->plainText(), "first line\nsecond line");

    // An edit that changed nothing records nothing.
    const size_t now = doc.undo.undoCount();
    doc.inStream([&] {
        block->view()->textDidBeginEditing();
        block->view()->textDidEndEditing();
    });
    EXPECT_EQ(doc.undo.undoCount(), now);
}

TEST_F(TextBlock, CopiesAndSelfContainedListsKeepTheText) {
    auto block = typed("Hello block");
    EXPECT_EQ(block->stringVersion().value_or(""), "Hello block");
    // An empty context asks for an in-memory copy. This one may refer to a temporary file, as the
    // held copy below does, while "For a Dictionary" asks for a list that carries its text itself.
    const PL copy = block->propertyList(PL());
    EXPECT_TRUE(copy.contains("Data")) << "a shown block copies its live text";
    EXPECT_FALSE(copy.contains("Commands") || copy.contains("Exclude")) << "no base settings";
    EXPECT_EQ(shown(*readBack(copy)), "Hello block");

    PL self = PL::dictionary();
    self.set("For a Dictionary", PL::boolean(true));
    const PL dictionary = block->propertyList(self);
    ASSERT_TRUE(dictionary.get("Data"));
    EXPECT_EQ(shown(*readBack(dictionary)), "Hello block");

    // The row goes: the last edit is held as a temporary file, which an
    // in-memory copy names; the row comes back with it.
    block->disconnectUI();
    EXPECT_FALSE(block->stringVersion()) << "no row, no search text";
    const PL held = block->propertyList(PL());
    // With no live view to take text from, the copy names the held content under "Content" where
    // it had "Data" before.
    EXPECT_TRUE(held.contains("Content"));
    EXPECT_EQ(shown(*readBack(held)), "Hello block");
    EXPECT_EQ(shown(*block), "Hello block");
}

TEST_F(TextBlock, DamagedHeightsAreIgnoredWhole) {
    // No height at all, one of the wrong type, not a number, and infinite. The "Data" beside it is
    // readable RTF each time, so only the height can be the reason for refusing the list, and none
    // of it may be taken in part.
    for (const PL& height : {PL(), PL::string("12"), PL::real(std::nan("")), PL::real(INFINITY)}) {
        PL list = PL::dictionary();
        list.set("Type", PL::string("Text Block"));
        if (!height.isNone()) list.set("Height", height);
        list.set("Data", PL::data(std::vector<uint8_t>{'{', '\\', 'r', 't', 'f', '1', ' ', 'x', '}'}));
        auto block = readBack(list);
        EXPECT_FALSE(block->textData()) << "the stored dictionary is ignored";
    }
}

TEST_F(TextBlock, SingleFilesNameDataBlocksByTheDocumentsCounter) {
    auto block = typed("In a data block");
    const std::string path = (folder / "doc.ambrls").string();
    auto file = VQDataFile::openNewFileWithName(path);
    ASSERT_TRUE(file);
    PL context = PL::dictionary();
    // The context carries the counter through a whole save, one block after another. The block
    // takes the current number for its name and leaves the next one: 7 gives "TextBlock_7" and
    // leaves 8, so two blocks of one save cannot share a name.
    context.set("Next Number", PL::integer(7));  // seven blocks named before
    const PL stored = block->propertyListInSave(context, file.get());
    EXPECT_EQ(stored.get("textData")->asString(), "TextBlock_7");
    EXPECT_EQ(context.get("Next Number")->asInteger(), 8);
    // The index is added after the block's data is written and before the file closes; the reading
    // below looks the data up by name.
    file->addIndexBlock();
    file->closeFile();

    auto reading = VQDataFile::openFileName(path);
    ASSERT_TRUE(reading);
    EXPECT_EQ(shown(*readBack(stored, reading.get())), "In a data block");
    // Same list and same file, only the name differs, so the missing data block alone decides the
    // outcome.
    PL missing = stored;
    missing.set("textData", PL::string("TextBlock_99"));
    EXPECT_FALSE(readBack(missing, reading.get())->textData()) << "a missing block leaves the content as it was";
}

TEST_F(TextBlock, PackagesGetNumberedFilesInOneTextFolder) {
    // The two blocks take different ways into the package: this one has a live view whose text is
    // written out, the other has only its temporary file.
    auto a = typed("first block");
    auto b = add(*graph);
    b->setContentFromFile([&] {
        const auto p = folder / "dropped.rtf";
        std::ofstream(p) << rtf("never shown");
        return p.string();
    }());
    // The link count checked below depends on this: once shown, the block would be saved from its
    // view and not by linking.
    ASSERT_FALSE(b->viewExists());
    const fs::path package = folder / "doc.ambrl";
    fs::create_directory(package);
    fs::create_directory(package / "Text");
    std::ofstream(package / "Text" / "stale") << "from an earlier save";

    // One context for both saves, as in a real save. It is what tells the second block that the
    // Text folder was already made; with a new context the second save would clear the folder and
    // take the first block's file with it.
    PL context = PL::dictionary();
    context.set("Wrapper", PL::string(package.string()));
    const PL first = a->propertyListInSave(context, nullptr);
    const PL second = b->propertyListInSave(context, nullptr);
    EXPECT_EQ(first.get("File")->asString(), "Text 1.rtfd");
    EXPECT_EQ(second.get("File")->asString(), "Text 2.rtfd");
    EXPECT_FALSE(fs::exists(package / "Text" / "stale")) << "the folder is made anew once per save";
    ASSERT_TRUE(context.get("Created Dictionaries"));
    // One entry for two blocks: the second found the folder listed and did not make it again.
    EXPECT_EQ(context.get("Created Dictionaries")->asArray().size(), 1u);

    struct stat st {};
    ASSERT_EQ(::stat((package / "Text" / "Text 2.rtfd" / "TXT.rtf").c_str(), &st), 0);
    // Two names for one file: the block's temporary file and the one in the package. Hard links
    // cannot cross file systems, so this count holds only while both places are on the same one.
    EXPECT_EQ(st.st_nlink, 2u) << "a block never shown is linked from its temporary file";

    doc.path = package.string();
    EXPECT_EQ(shown(*readBack(first)), "first block");
    EXPECT_EQ(shown(*readBack(second)), "never shown");
}

TEST_F(TextBlock, ALiveEditIsSavedNotTheLastCompletedOne) {
    auto block = typed("done");
    // The edit is left open on purpose. Saving must ask the view for its present text, because the
    // last recorded edit still says "done".
    block->view()->textDidBeginEditing();
    block->view()->textDidChange(rtf("still typing"));
    const PL stored = savedInPackage(*block);
    EXPECT_EQ(shown(*readBack(stored)), "still typing");
}

TEST_F(TextBlock, FileNamesFromTheDocumentStayInsideTheTextFolder) {
    const fs::path package = folder / "doc.ambrl";
    fs::create_directories(package / "Text");
    // Lies beside the package, exactly where "../../secret.rtf" leads from the Text folder, so a
    // name followed blindly would find a readable text and show it.
    std::ofstream(folder / "secret.rtf") << rtf("outside the package");
    KRTextBlockFiles::writeRTFD((package / "Text" / "Text 1.rtfd").string(), rtf("inside"));
    doc.path = package.string();
    // Names that climb out, one with a folder in it, the parent folder and no name at all. Several
    // lead to nothing readable, so the check that matters for those is that no text file is taken,
    // not what is shown.
    for (const char* name : {"../../secret.rtf", "../secret.rtf", "a/b", "..", ""}) {
        PL list = PL::dictionary();
        // A valid height, since a list with a damaged one is ignored whole and the name would
        // never be looked at.
        list.set("Height", PL::real(15));
        list.set("File", PL::string(name));
        auto block = readBack(list);
        EXPECT_FALSE(block->textFile()) << name;
        EXPECT_NE(shown(*block), "outside the package") << name;
    }
    // The counterpart: the same list with a plain file name is read, which shows that the refusals
    // above come from the names and not from the setup.
    PL good = PL::dictionary();
    good.set("Height", PL::real(15));
    good.set("File", PL::string("Text 1.rtfd"));
    EXPECT_EQ(shown(*readBack(good)), "inside");
}

TEST_F(TextBlock, DroppedFilesAreCopiedAndBadOnesGiveAnEmptyBlock) {
    const fs::path dropped = folder / "note.rtf";
    std::ofstream(dropped) << rtf("dropped text");
    auto made = graph->addTextBlockFromFile(dropped, nullptr);
    auto* block = dynamic_cast<KRTextBlockController*>(made.get());
    ASSERT_TRUE(block);
    // Overwritten after the drop but before the row is first made, so the text can be right only
    // if the copy was taken at the drop and not when shown.
    std::ofstream(dropped) << rtf("changed later");
    EXPECT_EQ(shown(*block), "dropped text") << "the block keeps its own copy";

    const fs::path bad = folder / "bad.rtf";
    std::ofstream(bad) << "this is not rich text";
    auto empty = add(*graph);
    empty->setContentFromFile(bad.string());
    EXPECT_TRUE(app_test::received(
        "The file \"bad.rtf\" is not a readable RTF or RTFD document; the text block is empty."));
    // Empty, not the "Text" of a new block: the failed file still counts as the block's content.
    EXPECT_EQ(shown(*empty), "");
    EXPECT_FALSE(graph->addTextBlockFromFile(folder / "picture.txt", nullptr)) << "only RTF and RTFD";
}

// The row as the list shows it: an always-open box holding a text view bound
// to the block, typed into as the user does it.
TEST_F(TextBlock, TheRowsTextViewEditsTheBlock) {
    auto block = add(*graph);
    auto box = std::dynamic_pointer_cast<KRCommandView>(block->containingListView());
    ASSERT_TRUE(box);
    // A plain pointer into the row. It stays good through undo and redo, which put their text into
    // the same view, but must be asked for again after disconnectUI().
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text) << "the open row holds the text view";
    EXPECT_EQ(text->string(), "Text");
    EXPECT_FALSE(block->row()->exclude || block->row()->hide) << "no exclude or hide switches";
    block->setOpen(false);
    EXPECT_TRUE(block->isOpen() && box->isOpen()) << "a text block does not close";
    // The starting height is measured rather than written out, as the box adds its own room around
    // the text; the checks below compare differences of whole lines.
    const double oneLine = box->height();

    const size_t steps = doc.undo.undoCount();
    // Typing replaces the selection, so the initial "Text" goes and the result is only what is
    // typed here.
    text->selectAll();
    text->insertText("first");
    text->insertNewline();
    text->insertText("second");
    EXPECT_EQ(block->view()->plainText(), "first\nsecond") << "typing reaches the block as it happens";
    EXPECT_EQ(box->height(), oneLine + KRTextBlockView::kLineHeight) << "the row grows with a line";
    EXPECT_EQ(text->height(), 2 * KRTextBlockView::kLineHeight + KRTextBlockRow::kRoom);
    EXPECT_EQ(doc.undo.undoCount(), steps) << "nothing recorded while the edit goes on";
    text->endEditing();
    EXPECT_EQ(doc.undo.undoCount(), steps + 1) << "the end of the edit is one step";
    EXPECT_FALSE(text->canUndoTyping()) << "the view keeps no undo of its own after the edit";

    // Saved and read back: the new row shows the text.
    PL self = PL::dictionary();
    self.set("For a Dictionary", PL::boolean(true));
    auto reopened = readBack(block->propertyList(self));
    reopened->containingListView();
    ASSERT_TRUE(reopened->rowTextView());
    EXPECT_EQ(reopened->rowTextView()->string(), "first\nsecond");

    doc.undo.undo();
    // Undo has to reach the row's text view as well as the block; checking the block alone would
    // miss a row still showing the old words.
    EXPECT_EQ(text->string(), "Text") << "undo shows the text as it was before the edit";
    EXPECT_EQ(box->height(), oneLine) << "and the row shrinks back";
    doc.undo.redo();
    EXPECT_EQ(text->string(), "first\nsecond");

    // A line wider than the view wraps there: the row grows with it too,
    // though the text keeps its one line.
    const double twoLines = box->height();
    text->moveToEndOfDocument();
    // Twelve times 15 characters puts 180 more on the last line, well past the width of the view,
    // without a single line feed.
    for (int i = 0; i < 12; ++i) text->insertText(" and more words");
    EXPECT_EQ(text->lines().size(), 2u);
    EXPECT_GE(box->height(), twoLines + KRTextBlockView::kLineHeight) << "a wrapped line makes the row taller";
    EXPECT_EQ(block->view()->textHeight(), 2 * KRTextBlockView::kLineHeight) << "the stored height counts line feeds";
    text->endEditing();
    // One undo takes back all twelve insertions, because they belong to one edit.
    doc.undo.undo();
    EXPECT_EQ(box->height(), twoLines);

    // A row let go of and made again shows the last edit.
    block->disconnectUI();
    block->containingListView();
    ASSERT_TRUE(block->rowTextView());
    EXPECT_EQ(block->rowTextView()->string(), "first\nsecond");
}

// The styled text of the stored RTF (none for RTF the reader refuses).
VQRTFText::Styled styledOf(const PL& list) {
    // Lists in other stored forms have no "Data"; they give an empty text here, so a comparison
    // fails with a readable difference and not a crash.
    const PL* data = list.get("Data");
    if (!data || !data->isData()) return {};
    const auto& bytes = data->asData();
    return VQRTFText::styledText(std::string(bytes.begin(), bytes.end())).value_or(VQRTFText::Styled{});
}

TEST_F(TextBlock, EditingAStyledTextInTheRowKeepsItsStyles) {
    const fs::path dropped = folder / "styled.rtf";
    // Covers a trait, a font and a colour, with plain text between them. \red200 is 0xC8, hence
    // the 0xC80000 expected for the red word.
    const std::string styled =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}{\\f1 Courier;}}{\\colortbl;\\red200\\green0\\blue0;}"
        "\\f0 {\\b bold} {\\f1\\cf1 red} words}";
    auto block = droppedAndShown(dropped, styled);
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "bold red words");
    EXPECT_TRUE(text->runs()[0].style.bold) << "the row shows the file's styles";
    // A caret at the end of the bold run, position 4. Typed text takes the style of what stands
    // before it, so the run grows from 4 to 6 characters.
    text->setSelectedRange({4, 0});
    text->insertText("er");  // typed at the end of the bold word: bold too
    text->endEditing();
    EXPECT_TRUE(app_test::messages().empty()) << "nothing is lost, nothing to say";

    PL self = PL::dictionary();
    self.set("For a Dictionary", PL::boolean(true));
    const VQRTFText::Styled saved = styledOf(block->propertyList(self));
    EXPECT_EQ(saved.text, "bolder red words");
    // The runs cover the text without gaps: 6 + 1 + 3 + 6 is the 16 characters of "bolder red
    // words". Text in the note's own font and colour has an empty style, so the file's Helvetica
    // leaves no trace here.
    const platform::StyledText::Runs expected{
        {6, {.bold = true}},
        {1, {}},
        {3, {.family = "Courier", .color = 0xC80000}},
        {6, {}},
    };
    EXPECT_EQ(saved.runs, expected);

    doc.undo.undo();
    // Compared as RTF source: undo must restore the very text of the file, not an equal one
    // written anew from the runs.
    EXPECT_EQ(block->view()->rtf(), styled) << "undo brings the file's text back as it was";
    EXPECT_EQ(text->string(), "bold red words");
}

// Ctrl+B on a selected word (the row's text view toggles bold there): the
// stored RTF has the word in bold, a new block reads it back so, and the
// whole edit is one undo step.
TEST_F(TextBlock, BoldOnASelectionIsStoredAndReadBack) {
    auto block = add(*graph);
    block->containingListView();
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text && text->isRichText());
    text->selectAll();
    text->insertText("one two three");
    // Ends the typing before the steps are counted, so it is a step of its own and the undo
    // further down takes back only the bold.
    text->endEditing();
    const size_t steps = doc.undo.undoCount();
    // Start and length: "two" begins at position 4 and is 3 long. The rest of the 13 characters
    // are the plain runs of 4 and 6 expected below.
    text->setSelectedRange({4, 3});
    text->toggleTrait(platform::TextTrait::Bold);
    text->endEditing();
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    // Looks at the RTF itself, so that bold is switched off again right after the word; reading it
    // back with the same reader could hide a mistake shared by both.
    EXPECT_NE(block->view()->rtf().find("\\b two\\b0 "), std::string::npos) << block->view()->rtf();

    PL self = PL::dictionary();
    self.set("For a Dictionary", PL::boolean(true));
    auto reopened = readBack(block->propertyList(self));
    reopened->containingListView();
    ASSERT_TRUE(reopened->rowTextView());
    const platform::StyledText::Runs bold{{4, {}}, {3, {.bold = true}}, {6, {}}};
    EXPECT_EQ(reopened->rowTextView()->runs(), bold);

    doc.undo.undo();
    EXPECT_FALSE(platform::StyledText::isStyled(text->runs())) << "undo takes the bold back";
    EXPECT_EQ(text->string(), "one two three");
    doc.undo.redo();
    EXPECT_EQ(text->runs(), bold);
}

// A line is as tall as its largest characters: the row grows with type
// larger than the note's.
TEST_F(TextBlock, LinesOfLargerTypeAreTaller) {
    auto block = droppedAndShown(folder / "sizes.rtf", "{\\rtf1 small\\par {\\fs52 big} and\\par {\\fs12 tiny}}");
    // \fs counts half points, so \fs52 is 26 points and \fs12 is 6. With 26 twice the note's size
    // the lines add up to 1 + 2 + 1 = 4 line heights. The second line takes its height from "big"
    // although "and" is of normal size, and the last is not made lower by its small type.
    const double lines = KRTextBlockView::kLineHeight * (1 + 26 / KRTextBlockView::kFontSize + 1);
    EXPECT_EQ(block->view()->textHeight(), lines) << "one line of twice the size is two lines tall; smaller ones one";
    EXPECT_EQ(block->rowTextView()->lines().size(), 3u);
}

// A dropped RTF's pictures stay through edits (and what is typed beside
// them is text); one that cannot be read is left out and said, with why.
TEST_F(TextBlock, ADroppedTextKeepsItsPicturesThroughEdits) {
    const std::vector<uint8_t> bytes = pngOf(30, 40);
    // One whole picture and one of only four bytes, so a single drop shows both the kept and the
    // refused case.
    const std::string withPicture = "{\\rtf1\\ansi {\\b see} {\\pict\\pngblip " + hexOf(bytes) +
                                    "} here{\\pict\\pngblip 89504e47}}";
    auto block = droppedAndShown(folder / "picture.rtf", withPicture);
    EXPECT_TRUE(app_test::received("A picture of the dropped text was left out of the text block: it is not a PNG, "
                                   "JPEG, TIFF or JPEG 2000 image that can be read."));
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text);
    // One mark only: the refused picture leaves nothing in the text, not even an empty place.
    EXPECT_EQ(text->string(), "see " + kMark + " here");
    EXPECT_EQ(block->view()->textHeight(), 40 + KRTextBlockView::kBelowPicture) << "the line as tall as its picture";
    text->setSelectedRange({5, 0});
    text->insertText("!");
    text->endEditing();
    const auto& runs = block->view()->styledText().runs;
    // "see" in bold, the space, the picture and "! here". The picture is a run of its own, carried
    // in the style, so its bytes travel with the runs through edits and undo.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (platform::TextRun{3, {.bold = true}}));
    ASSERT_TRUE(runs[2].style.picture);
    EXPECT_EQ(runs[2].style.picture->bytes, bytes);
    // Typed text normally takes the style before the caret. A picture is part of that style, so it
    // must be the exception, or the "!" would turn into a second picture.
    EXPECT_EQ(runs[3], (platform::TextRun{6, {}})) << "typed after the picture: text";
    EXPECT_EQ(block->view()->plainText(), "see ! here");
    doc.undo.undo();
    // Two spaces, one from each side of the picture, which plainText() leaves out.
    EXPECT_EQ(block->view()->plainText(), "see  here");
    ASSERT_EQ(block->view()->styledText().runs.size(), 4u);
    EXPECT_TRUE(block->view()->styledText().runs[2].style.picture) << "undo keeps the picture";
}

// A picture alone pasted into the row: in the text at its size (one wider
// than the note made smaller), the edit one undo step, copied out with it,
// kept in every stored form.
TEST_F(TextBlock, APicturePastedIntoTheRowIsKeptInEveryForm) {
    auto block = add(*graph);
    block->containingListView();
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text);
    // Wider than kLargestPictureWidth, so the paste has to make it smaller.
    const std::vector<uint8_t> bytes = pngOf(540, 100);
    platform::Pasteboard pasteboard("test");
    pasteboard.setDataForType(bytes, "Apple PNG pasteboard type");
    const size_t steps = doc.undo.undoCount();
    EXPECT_EQ(block->view()->textHeight(), KRTextBlockView::kLineHeight);
    text->moveToEndOfDocument();
    ASSERT_TRUE(text->paste(pasteboard));
    text->endEditing();
    EXPECT_EQ(text->pasteRefusal(), "");
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    ASSERT_EQ(block->view()->styledText().runs.size(), 2u);
    const platform::TextPicture::Ptr pasted = block->view()->styledText().runs[1].style.picture;
    ASSERT_TRUE(pasted);
    // Only the size it is shown at is reduced, the height with the width (100 to 50). The bytes
    // stay those pasted, so no detail is lost in storing it.
    EXPECT_EQ(pasted->bytes, bytes);
    EXPECT_EQ(pasted->width, KRTextBlockView::kLargestPictureWidth) << "as wide as the note takes";
    EXPECT_EQ(pasted->height, 50);
    EXPECT_EQ(block->view()->textHeight(), 50 + KRTextBlockView::kBelowPicture) << "the row grows with the picture";

    text->selectAll();
    ASSERT_TRUE(text->copySelection(pasteboard));
    EXPECT_EQ(pasteboard.stringForType(platform::Pasteboard::kStringType), "Text") << "the plain text without it";
    // The plain text has no picture, so only the RTF on the pasteboard can bring it to another
    // text; reading it back must give the same runs, picture included.
    const auto copied = VQRTFText::styledText(*pasteboard.stringForType(platform::Pasteboard::kRTFType));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->runs, block->view()->styledText().runs);

    // Expects exactly the two runs, "Text" and the picture, and compares the picture with the
    // pasted one, its reduced size included. containingView() makes the view for the blocks just
    // read back.
    const auto samePicture = [&](KRTextBlockController& read) {
        const auto& runs = read.containingView()->styledText().runs;
        return runs.size() == 2 && platform::TextPicture::same(runs[1].style.picture, pasted);
    };
    EXPECT_TRUE(samePicture(*readBack(block->propertyList(PL())))) << "an in-memory copy";
    PL self = PL::dictionary();
    self.set("For a Dictionary", PL::boolean(true));
    EXPECT_TRUE(samePicture(*readBack(block->propertyList(self)))) << "a self-contained copy";
    const PL stored = savedInPackage(*block);
    EXPECT_TRUE(samePicture(*readBack(stored))) << "a package's file";

    doc.undo.undo();
    EXPECT_FALSE(platform::StyledText::hasPictures(block->view()->styledText().runs));
    EXPECT_EQ(block->view()->textHeight(), KRTextBlockView::kLineHeight);
    doc.undo.redo();
    EXPECT_TRUE(samePicture(*block));

    // Bytes that are no picture: nothing pasted, and the paste says why.
    pasteboard.declareTypes({"Apple PNG pasteboard type"});
    pasteboard.setDataForType({'n', 'o'}, "Apple PNG pasteboard type");
    text->moveToEndOfDocument();
    // The paste counts as handled although nothing goes in; pasteRefusal(), not the result, tells
    // that the picture was refused.
    EXPECT_TRUE(text->paste(pasteboard));
    text->endEditing();
    EXPECT_NE(text->pasteRefusal().find("The pasted picture was not put in the text block: it is not a PNG"),
              std::string::npos)
        << text->pasteRefusal();
    EXPECT_EQ(doc.undo.undoCount(), steps + 1) << "nothing changed, nothing to undo";
    EXPECT_TRUE(samePicture(*block));
}

// Another program's RTFD: its pictures are files beside its text, read into it.
TEST_F(TextBlock, ADroppedRTFDsAttachmentsAreRead) {
    const fs::path rtfd = folder / "other.rtfd";
    fs::create_directory(rtfd);
    const std::vector<uint8_t> bytes = pngOf(8, 6);
    std::ofstream(rtfd / "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           std::streamsize(bytes.size()));
    // The sizes are in twentieths of a point: 160 by 120 is 8 by 6, the size of the picture made
    // above. The second attachment names a file one folder up.
    std::ofstream(rtfd / "TXT.rtf") << "{\\rtf1 a {{\\NeXTGraphic dot.png \\width160 \\height120\n}\\'ac} b"
                                       "{{\\NeXTGraphic ../outside.png \\width20 \\height20}\\'ac}}";
    // The file outside the folder really exists and is a good picture, so the message below can
    // only come from refusing the name, not from a file that is missing.
    std::ofstream(folder / "outside.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    auto block = add(*graph);
    block->setContentFromFile(rtfd.string());
    block->containingListView();
    EXPECT_EQ(block->view()->styledText().text, "a " + kMark + " b");
    const auto& runs = block->view()->styledText().runs;
    // "a ", the picture and " b"; the refused attachment adds neither a mark nor a run.
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_TRUE(runs[1].style.picture);
    EXPECT_EQ(runs[1].style.picture->bytes, bytes);
    EXPECT_EQ(runs[1].style.picture->width, 8);
    EXPECT_TRUE(app_test::received("A picture of the dropped text was left out of the text block: its picture file "
                                   "\"../outside.png\" is not there to read."))
        << "a name that leads out of the folder is not read";
}

// Another program's HTML pasted into the row: the block takes the styled
// text, the pictures said to be left out, the edit one undo step; copied
// from the row, the text goes as RTF, HTML and plain text.
TEST_F(TextBlock, StyledTextPastedIntoTheRowReachesTheBlock) {
    auto block = add(*graph);
    block->containingListView();
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text);
    platform::Pasteboard pasteboard("test");
    pasteboard.setStringForType("<b>Bold</b> <img src=\"p.png\"><i>slanted</i>", platform::Pasteboard::kHTMLType);
    // The same markup is offered as plain text too, so the result shows which type the paste
    // prefers: had it taken the string, the tags would be in the note.
    pasteboard.setStringForType("<b>Bold</b> <img src=\"p.png\"><i>slanted</i>", platform::Pasteboard::kStringType);
    const size_t steps = doc.undo.undoCount();
    text->moveToEndOfDocument();
    ASSERT_TRUE(text->paste(pasteboard));
    text->endEditing();
    EXPECT_EQ(block->view()->plainText(), "TextBold slanted") << "the HTML's text, not its markup";
    // "Text", "Bold", the space and "slanted". The picture left out between the space and the last
    // word leaves no run behind.
    EXPECT_EQ(block->view()->styledText().runs,
              (platform::StyledText::Runs{{4, {}}, {4, {.bold = true}}, {1, {}}, {7, {.italic = true}}}));
    EXPECT_TRUE(app_test::received("A picture of the pasted text was left out of the text block: it is not part of the "
                                   "copied text (only a picture given as its data is)."));
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    EXPECT_EQ(block->view()->plainText(), "Text");
    doc.undo.redo();

    text->selectAll();
    ASSERT_TRUE(text->copySelection(pasteboard));
    // The order is part of the check: the richest form comes first and plain text last. The HTML
    // and string set above for the paste have been replaced.
    EXPECT_EQ(pasteboard.types(), (std::vector<std::string>{platform::Pasteboard::kRTFType, platform::Pasteboard::kHTMLType,
                                                            platform::Pasteboard::kStringType}));
    EXPECT_EQ(pasteboard.stringForType(platform::Pasteboard::kStringType), "TextBold slanted");
    const auto copied = VQRTFText::styledText(*pasteboard.stringForType(platform::Pasteboard::kRTFType));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->runs, block->view()->styledText().runs);
}

}  // namespace

// Files and data another program drops into the row's text go in at the
// drop point, each drop one undo step of the document; a file the note
// cannot take is refused with its reason and changes nothing.
TEST_F(TextBlock, WhatIsDroppedIntoTheRowGoesInAtTheDropPoint) {
    auto block = add(*graph);
    block->containingListView();
    platform::TextView* text = block->rowTextView();
    ASSERT_TRUE(text);
    text->selectAll();
    text->insertText("left right");
    text->endEditing();
    ASSERT_EQ(block->view()->plainText(), "left right");
    // Binary mode and a std::string keep the bytes as they are, zeros included, which the pictures
    // and the data file need.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    const std::vector<uint8_t> png = pngOf(12, 9);
    const std::vector<uint8_t> tiff = *platform::ImageIO::encodeTIFF(*platform::BitmapImage::createRGBA(7, 5));
    const std::string pngFile = write("dot.png", std::string(png.begin(), png.end()));
    const std::string tiffFile = write("dot.tif", std::string(tiff.begin(), tiff.end()));
    const std::string textFile = write("words.txt", "some words");
    const std::string rtfFile = write("styled.rtf", "{\\rtf1 {\\b bold}}");
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes and the case would test something else.
    const std::string binFile = write("data.bin", std::string("\x01\x02\x00\x7f zz", 7));
    // Begins as a PNG does but holds no picture, so it is refused as an unreadable image, with
    // another reason than the data file, which is neither picture nor text.
    const std::string fakePNG = write("fake.png", "\x89PNG\r\n\x1a\nnot a picture");
    struct Case {
        std::string path;
        std::string text;  // the note's text after the drop; empty: refused
        std::string why;   // for a refused file, in its message
    };
    // Position 5 lies between "left " and "right". What is dropped goes in there with no space or
    // line feed added, hence "some wordsright".
    const std::vector<Case> cases = {
        {pngFile, "left " + kMark + "right", ""},
        {tiffFile, "left " + kMark + "right", ""},
        {textFile, "left some wordsright", ""},
        {rtfFile, "left boldright", ""},
        {binFile, "", "\"data.bin\" was not put in the text block: it is not a PNG, JPEG, TIFF or JPEG 2000 picture, nor a text."},
        {fakePNG, "", "\"fake.png\" was not put in the text block: it is not a PNG, JPEG, TIFF or JPEG 2000 image that can be read."},
        {(folder / "gone.png").string(), "", "\"gone.png\" was not put in the text block: it cannot be read."},
        {write("empty.txt", ""), "", "\"empty.txt\" was not put in the text block: it is empty."},
        {folder.string(), "", "it is a folder, not a picture or a text."},
    };
    platform::Pasteboard board("drop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each refused file must bring its own message; one left from the case before would
        // satisfy the check below.
        app_test::clearMessages();
        board.declareTypes({KRTextBlockRow::kFileNamesType});
        board.setPropertyListForType(PL::array({PL::string(c.path)}), KRTextBlockRow::kFileNamesType);
        // Counted anew for each file. The accepted ones are undone at the end of their round, so
        // every case starts from "left right" whatever came before it.
        const size_t steps = doc.undo.undoCount();
        const bool taken = text->dropAt(5, board);
        // Ends the edit for refused files as well, to show that a drop which changed nothing
        // records no step even then.
        text->endEditing();
        EXPECT_EQ(taken, !c.text.empty());
        if (c.text.empty()) {
            EXPECT_EQ(block->view()->plainText(), "left right");
            EXPECT_NE(text->pasteRefusal().find(c.why), std::string::npos) << text->pasteRefusal();
            EXPECT_TRUE(app_test::received(text->pasteRefusal())) << "said where the user looks";
            EXPECT_EQ(doc.undo.undoCount(), steps);
            continue;
        }
        EXPECT_EQ(block->view()->styledText().text, c.text);
        EXPECT_EQ(text->pasteRefusal(), "");
        ASSERT_EQ(doc.undo.undoCount(), steps + 1);
        doc.undo.undo();
        EXPECT_EQ(block->view()->plainText(), "left right") << "one step takes the drop back";
    }
    // The dropped picture is the file's, at its size; bold stays bold.
    board.setPropertyListForType(PL::array({PL::string(pngFile), PL::string(rtfFile)}), KRTextBlockRow::kFileNamesType);
    ASSERT_TRUE(text->dropAt(5, board));
    text->endEditing();
    // The line feed only separates the two files; none follows the last one, so "bold" runs
    // straight into "right".
    EXPECT_EQ(block->view()->styledText().text, "left " + kMark + "\nboldright") << "each file on a line of its own";
    const auto& runs = block->view()->styledText().runs;
    // "left ", the picture, the line feed and the bold word come first, which makes the bold run
    // number 3. What follows it is left open.
    ASSERT_GE(runs.size(), 4u);
    ASSERT_TRUE(runs[1].style.picture);
    EXPECT_EQ(runs[1].style.picture->bytes, png);
    EXPECT_EQ(runs[1].style.picture->width, 12);
    EXPECT_TRUE(runs[3].style.bold);
    // Brings back the ten characters of "left right", so that position 10 in the next drop is the
    // end of the text.
    doc.undo.undo();

    // A picture another program drags as data.
    board.declareTypes({"Apple PNG pasteboard type"});
    board.setDataForType(png, "Apple PNG pasteboard type");
    ASSERT_TRUE(text->dropAt(10, board));
    text->endEditing();
    EXPECT_EQ(block->view()->styledText().text, "left right" + kMark);
}
