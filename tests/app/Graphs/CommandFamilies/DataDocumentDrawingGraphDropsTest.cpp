// Files, pictures and graphs entering a Cartesian graph from the pasteboard
// or a drop: what each becomes, where it goes, its undo step, and what is
// refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Model/CommandBase/KRDraggedGraphSource.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {
namespace fs = std::filesystem;
using PL = platform::PropertyList;
using cartesian_test::GraphFixture;

// Every test starts from empty pasteboards and a folder holding one file of each sort: a picture,
// a rich text, and a plain text that the graph does not take.
struct DropFixture : ::testing::Test, GraphFixture {
    DropFixture() {
        // The pasteboards are shared by the whole process, so they are emptied before and after a
        // test. Otherwise one test could paste what another left.
        platform::Pasteboard::resetForTesting();
        fs::create_directories(folder);
        // The width of 30 is what the tests read back to tell that this file was loaded. Pictures
        // made elsewhere have other widths.
        const auto png = platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(30, 20));
        // The stream is a temporary that ends with the statement, so the file is written out and
        // closed before a test reads it.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        std::ofstream(rich) << "{\\rtf1\\ansi Hello dropped}";
        std::ofstream(plain) << "not a picture";
        // Counts the commands a new graph has by itself. The first command a test adds at the end
        // therefore has index start.
        start = graph->commandList().size();
    }
    ~DropFixture() override {
        platform::Pasteboard::resetForTesting();
        // Takes along whatever a test put into the folder, such as the RTFD folder made below.
        fs::remove_all(folder);
    }
    // A pasteboard naming the files, as the file manager puts them.
    static void nameFiles(platform::Pasteboard& board, const std::vector<fs::path>& files) {
        // The paths go on the board as one array in the order given, and the commands made from
        // them follow that order.
        PL names = PL::array();
        for (const fs::path& f : files) names.push(PL::string(f.string()));
        board.declareTypes({KRDrawingView::kFileNamesType});
        board.setPropertyListForType(names, KRDrawingView::kFileNamesType);
    }
    static std::vector<uint8_t> pngBytes(int w, int h) {
        return *platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(w, h));
    }
    // The graph's command list shown in a scroll view of a window.
    VQDraggableViewsController& showCommandList() {
        // The list has to sit in a window because the simulated drags give their points in window
        // coordinates. Tests that call this disconnect the view list again when they finish.
        window->setFrame({100, 100, 320, 600});
        window->setContentView(scroll);
        scroll->setFrame({0, 0, 320, 600});
        scroll->setContentSize(320, 600);
        scroll->setDocumentView(viewList);
        VQDraggableViewsController& list = graph->commandController();
        list.connectViewList(viewList);
        list.forceViewReset();
        return list;
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
    KRAnchoredImageCommand* imageAt(size_t at) const {
        // Gives null for a command of another kind, but at() throws past the end, so the tests
        // assert the size of the list first. The graph's list owns the command, so the pointer
        // must not outlive it.
        return dynamic_cast<KRAnchoredImageCommand*>(graph->commandList().at(at).get());
    }

    // The process number keeps test runs going on at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("ambrel-drops-" + std::to_string(::getpid()));
    // These paths are built from folder, so folder must stay declared before them. The upper-case
    // extension makes each use of the picture also check that case is ignored.
    const fs::path picture = folder / "Picture.PNG", rich = folder / "note.rtf", plain = folder / "notes.txt";
    size_t start = 0;
};

// A graph view of the strip that a drag starts from.
class DraggedThumbnail : public platform::View, public KRDraggedGraphSource {
public:
    // The graph is not owned and must outlive the view. The tests hold it through a shared pointer
    // of their own.
    explicit DraggedThumbnail(DataDocumentDrawing* graph) : graph_(graph) {}
    DataDocumentDrawing* draggedGraph() const override { return graph_; }

private:
    DataDocumentDrawing* graph_;
};

TEST_F(DropFixture, PastedFilesBecomePicturesAndTextBlocksAtTheEndAsOneStep) {
    // The refused file comes first, so the test also shows that it does not stop the ones behind
    // it.
    nameFiles(*platform::Pasteboard::generalPasteboard(), {plain, picture, rich});
    const auto added = graph->pasteFile();
    ASSERT_EQ(added.size(), 2u) << "the text file is not taken";
    ASSERT_EQ(graph->commandList().size(), start + 2);
    KRAnchoredImageCommand* image = imageAt(start);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->asBitmap()) << "the picture shows the file's content";
    // The picture is 30 wide, so the size was read from the file itself.
    EXPECT_EQ(image->graphicSizeFromFile().x, 30);
    EXPECT_NE(dynamic_cast<KRTextBlockController*>(graph->commandList()[start + 1].get()), nullptr);
    EXPECT_EQ(doc.undo.undoActionName(), "Add File");
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), start) << "one undo removes both";

    // Nothing taken: nothing added and no step.
    nameFiles(*platform::Pasteboard::generalPasteboard(), {plain});
    EXPECT_TRUE(graph->pasteFile().empty());
    EXPECT_EQ(graph->commandList().size(), start);
    // The undo above took back the only step there was, so an empty undo stack shows that the
    // refused paste recorded nothing.
    EXPECT_FALSE(doc.undo.canUndo());
}

TEST_F(DropFixture, PasteGraphicMakesAnImageOrFillsTheSelectedOne) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType});
    board->setDataForType(pngBytes(12, 8), KRAnchoredImageCommand::kPNGPasteboardType);
    // Nothing suitable is selected yet, so the paste adds a new image command, already open.
    graph->pasteGraphic();
    ASSERT_EQ(graph->commandList().size(), start + 1);
    KRAnchoredImageCommand* image = imageAt(start);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isOpen());
    EXPECT_EQ(image->graphicSizeFromFile().x, 12);
    EXPECT_EQ(doc.undo.undoActionName(), "Paste Graphic");

    // With that image selected, the next paste replaces its picture; undo brings the old one back.
    graph->selectCommandWithEvent(image);
    board->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType});
    board->setDataForType(pngBytes(5, 7), KRAnchoredImageCommand::kPNGPasteboardType);
    graph->pasteGraphic();
    ASSERT_EQ(graph->commandList().size(), start + 1) << "no second image";
    EXPECT_EQ(image->graphicSizeFromFile().x, 5);
    doc.undo.undo();
    // Only the picture goes back, from 5 wide to 12. The command stays in the list throughout, so
    // the pointer taken earlier still holds.
    EXPECT_EQ(image->graphicSizeFromFile().x, 12);
}

TEST_F(DropFixture, DropsOnTheCommandListMakeCommandsForTheListToPlace) {
    auto drag = platform::Pasteboard::dragPasteboard();
    // Files: compared in lower case, one command each, nothing placed yet.
    nameFiles(*drag, {picture, plain, rich});
    // Null stands for a drag with no source view in this program, so what is made depends on the
    // pasteboard alone.
    auto made = graph->commandsForDrop(drag, nullptr);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(dynamic_cast<KRAnchoredImageCommand*>(made[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<KRTextBlockController*>(made[1].get()), nullptr);
    // Making and placing are separate steps. The commands exist only in the returned vector until
    // the list controller, or a call such as finishCommandAndPutAfterCommandWithCounts, puts them
    // into the graph.
    EXPECT_EQ(graph->commandList().size(), start);

    // A picture from another program.
    drag->declareTypes({KRDrawingView::kTIFFType});
    drag->setDataForType(*platform::ImageIO::encodeTIFF(*platform::BitmapImage::createRGBA(9, 4)), KRDrawingView::kTIFFType);
    made = graph->commandsForDrop(drag, nullptr);
    ASSERT_EQ(made.size(), 1u);
    auto* image = dynamic_cast<KRAnchoredImageCommand*>(made[0].get());
    ASSERT_NE(image, nullptr);
    // The 9 comes from the TIFF data on the board and could not come from the file dropped before,
    // which is 30 wide.
    EXPECT_EQ(image->graphicSizeFromFile().x, 9);
}

TEST_F(DropFixture, FilesDroppedOnTheShownCommandListBecomeItsRowsInOneUndoStep) {
    VQDraggableViewsController& list = showCommandList();
    // A board of its own stands for the other program, apart from the shared drag pasteboard.
    auto foreign = std::make_shared<platform::Pasteboard>("elsewhere");
    nameFiles(*foreign, {plain, picture, rich});
    // The drop line under the last row.
    platform::DragSession::playForeignDrag(foreign, {{viewList.get(), viewList->convertPointToView({10, viewList->height() - 1}, nullptr)}});
    ASSERT_EQ(graph->commandList().size(), start + 2) << "the text file is not taken";
    EXPECT_NE(imageAt(start), nullptr);
    EXPECT_NE(dynamic_cast<KRTextBlockController*>(graph->commandList()[start + 1].get()), nullptr);
    ASSERT_EQ(list.numberOfControllers(), static_cast<int64_t>(start + 2));
    // The shown rows and the graph's commands must be the same objects in the same order. The cast
    // brings both pointers to the same base class, so that their addresses can be compared.
    for (size_t i = 0; i < start + 2; ++i)
        EXPECT_EQ(list.controllerAtIndex(static_cast<int64_t>(i)).get(),
                  static_cast<VQDraggableEntry*>(graph->commandList()[i].get()));
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), start) << "both go with one undo";
    // Undo has to take the rows out of the shown list as well as the commands out of the graph.
    EXPECT_EQ(list.numberOfControllers(), static_cast<int64_t>(start));

    // A read-only document takes nothing.
    doc.readOnly = true;
    // The board still names the files that were taken a moment ago, so only the read-only flag can
    // make the difference.
    platform::DragSession::playForeignDrag(foreign, {{viewList.get(), viewList->convertPointToView({10, viewList->height() - 1}, nullptr)}});
    EXPECT_EQ(graph->commandList().size(), start);
    list.disconnectViewList();
}

// Another program's RTFD folder dropped on the list: a text block whose
// text holds the picture file of the folder.
TEST_F(DropFixture, AnRTFDDroppedOnTheListBecomesANoteWithItsPictures) {
    showCommandList();
    const fs::path rtfd = folder / "With picture.rtfd";
    // An RTFD is a folder: the text is in TXT.rtf and the attached files lie beside it under the
    // names the text uses.
    fs::create_directories(rtfd);
    fs::copy_file(picture, rtfd / "Picture.PNG");
    // Sizes are in twips, 20 to a point, so 600 by 400 means 30 by 20 points. The character after
    // the inner group is the attachment's place holder in the text.
    std::ofstream(rtfd / "TXT.rtf") << "{\\rtf1 see {{\\NeXTGraphic Picture.PNG \\width600 \\height400\n}\\'ac}}";
    auto foreign = std::make_shared<platform::Pasteboard>("elsewhere");
    nameFiles(*foreign, {rtfd});
    platform::DragSession::playForeignDrag(foreign, {{viewList.get(), viewList->convertPointToView({10, viewList->height() - 1}, nullptr)}});
    ASSERT_EQ(graph->commandList().size(), start + 1);
    auto* block = dynamic_cast<KRTextBlockController*>(graph->commandList()[start].get());
    ASSERT_NE(block, nullptr);
    const auto& runs = block->containingView()->styledText().runs;
    // The first run is the text "see " and the second carries the picture.
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_TRUE(runs[1].style.picture) << block->containingView()->rtf().substr(0, 200);
    // pixelsWide comes from the picture file and width from the RTF. Both are 30 here, so a
    // picture is shown at one pixel to a point.
    EXPECT_EQ(runs[1].style.picture->pixelsWide, 30);
    EXPECT_EQ(runs[1].style.picture->width, 30) << "the attachment's size, 600 twips";
    // The attachment's place holder is left out of the plain text.
    EXPECT_EQ(block->containingView()->plainText(), "see ");
    graph->commandController().disconnectViewList();
}

// A graph of the strip dragged onto the shown command list becomes an image
// of that graph at the drop line, in one undo step.
TEST_F(DropFixture, AGraphDraggedFromTheStripOntoTheShownCommandListBecomesItsImage) {
    auto other = doc.addGraph();
    VQDraggableViewsController& list = showCommandList();

    // The types a thumbnail of this document puts on its drag pasteboard.
    const std::string serial = std::to_string(doc.documentSerialNumber());
    auto drag = platform::Pasteboard::dragPasteboard();
    drag->declareTypes({"KRSingleGraph-" + serial, "KRGraphForCommand-" + serial});
    drag->setStringForType("Graph", "KRGraphForCommand-" + serial);
    struct Source : platform::DraggingSource {
        unsigned draggingSourceOperationMaskForLocal(bool) override { return platform::DragOperation::kEvery; }
    } source;
    DraggedThumbnail thumbnail(other.get());
    // The point is worked out anew for each drag, since the list's height can change between them.
    // The script is set first because run then plays it.
    auto play = [&] {
        platform::DragSession::scriptNextDrag(
            {{viewList.get(), viewList->convertPointToView({10, viewList->height() - 1}, nullptr)}},
            platform::DragEnding::Drop);
        platform::DragSession::run(thumbnail, &source, nullptr, {0, 0}, drag);
    };
    play();
    ASSERT_EQ(graph->commandList().size(), start + 1);
    ASSERT_NE(imageAt(start), nullptr);
    // The graph shown is the one the thumbnail stands for. The string on the pasteboard does not
    // name it.
    EXPECT_EQ(imageAt(start)->selectedGraph(), other.get());
    EXPECT_EQ(list.numberOfControllers(), static_cast<int64_t>(start + 1));
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), start);

    // Another document's graph types are not taken.
    drag->declareTypes({"KRGraphForCommand-" + std::to_string(doc.documentSerialNumber() + 1)});
    play();
    EXPECT_EQ(graph->commandList().size(), start);
    list.disconnectViewList();
}

TEST_F(DropFixture, ADraggedGraphIsShownUnlessItWouldReadItself) {
    auto other = doc.addGraph();
    auto drag = platform::Pasteboard::dragPasteboard();
    drag->declareTypes({"KRSingleGraph-0"});
    drag->setStringForType("Problem", "KRSingleGraph-0");
    // The count runs on through the whole process, so later checks compare with this starting
    // value.
    const int beeps = platform::Application::beepCount();

    DraggedThumbnail otherThumbnail(other.get());
    auto made = graph->commandsForDrop(drag, &otherThumbnail);
    ASSERT_EQ(made.size(), 1u);
    auto* image = dynamic_cast<KRAnchoredImageCommand*>(made[0].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->graphicType(), KRAnchoredImageCommand::kGraph);
    // The graph comes from the source view. The string "Problem" on the board plays no part in
    // choosing it.
    EXPECT_EQ(image->selectedGraph(), other.get());
    EXPECT_EQ(platform::Application::beepCount(), beeps);

    // Its own graph, a view that stands for no graph, and (once the image is
    // in the list) the graph it shows, which would then read from itself.
    DraggedThumbnail ownThumbnail(graph.get());
    EXPECT_TRUE(graph->commandsForDrop(drag, &ownThumbnail).empty());
    platform::View plainView;
    EXPECT_TRUE(graph->commandsForDrop(drag, &plainView).empty());
    // The image made above links the two graphs only once it is placed, so this has to come before
    // the check for a cycle.
    graph->finishCommandAndPutAfterCommandWithCounts(made[0], nullptr);
    DraggedThumbnail thisThumbnail(graph.get());
    EXPECT_TRUE(other->commandsForDrop(drag, &thisThumbnail).empty()) << "a cycle of graphs";
    // Each of the three refusals beeps once, while the accepted drag was silent.
    EXPECT_EQ(platform::Application::beepCount(), beeps + 3);
}

// A graph that would show itself through another graph's image is refused
// (drawn, the two would draw each other without end); the chain is found
// through every image in between.
TEST_F(DropFixture, GraphsThatWouldShowEachOtherAreRefused) {
    auto other = doc.addGraph();
    std::vector<std::shared_ptr<KRAnchoredImageCommand>> images;
    // The first round makes graph show other. The second tries the reverse, which has to fail
    // because the first link is already in place.
    for (auto [from, shown] : {std::pair{graph.get(), other.get()}, std::pair{other.get(), graph.get()}}) {
        from->setDrawingViewSize(200, 150);
        auto image = KRAnchoredImageCommand::createNewFor(from);
        // The graph is set while the image is not yet in any list. The check still knows which
        // graph the image was created for.
        image->setGraphAtConstruction(shown);
        from->finishCommandAndPutAfterCommandWithCounts(image, nullptr);
        images.push_back(image);
    }
    EXPECT_EQ(images[0]->selectedGraph(), other.get());
    // The image itself stays in the other graph's list, only without a graph to show.
    EXPECT_EQ(images[1]->selectedGraph(), nullptr) << "the second link would close the circle";
    // The question has a direction: graph shows other, but other does not show graph, since its
    // image is empty.
    EXPECT_TRUE(KRPictureCommand::graphShowsGraph(graph.get(), other.get()));
    EXPECT_FALSE(KRPictureCommand::graphShowsGraph(other.get(), graph.get()));
    EXPECT_FALSE(KRPictureCommand::graphShowsGraph(graph.get(), nullptr)) << "an empty image shows no graph";
    // Drawing follows the images from graph to graph, so it comes to an end only because the
    // circle was never closed.
    auto drawing = graph->createGraphic(KRSize{200, 150}, 1, false, nullptr, nullptr, nullptr);
    ASSERT_TRUE(drawing && *drawing);
}

TEST_F(DropFixture, DropsOnTheViewAddPicturesAndAReadOnlyDocumentRefuses) {
    auto drag = platform::Pasteboard::dragPasteboard();
    nameFiles(*drag, {rich, picture});
    platform::DraggingInfo info;
    info.pasteboard = drag;
    EXPECT_TRUE(graph->performDragOperation(info));
    // The command list would have made a text block of the rich text too. Here it is passed over,
    // and the picture behind it is still added.
    ASSERT_EQ(graph->commandList().size(), start + 1) << "only pictures go on the view";
    ASSERT_NE(imageAt(start), nullptr);
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), start);

    // The drag pasteboard is left as it was for the accepted drop, so only the flag changes the
    // answer.
    doc.readOnly = true;
    EXPECT_FALSE(graph->performDragOperation(info));
    // pasteFile reads the general pasteboard, not the drag one, so it needs a picture there for
    // its refusal to mean anything.
    nameFiles(*platform::Pasteboard::generalPasteboard(), {picture});
    EXPECT_TRUE(graph->pasteFile().empty());
    EXPECT_TRUE(graph->commandsForDrop(drag, nullptr).empty());
    EXPECT_EQ(graph->commandList().size(), start);
}

}  // namespace
