// What a thumbnail draws over its picture (name label, flag mark, hover
// buttons), the gear's export through a save panel, the drawing handed to
// the graph chooser and the strip scrolling while a drag hovers at its edge.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Document/KRExportAccessory.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

using graphlist_test::StripFixture;

namespace {

// The thumbnail drawn alone, one pixel a point; colours at points (y up).
struct Drawn {
    explicit Drawn(KRViewOfGraph& t) {
        auto c = platform::GraphicsContext::createBitmap(int(t.width()), int(t.height()), t.width(), t.height());
        t.drawRect(*c, t.bounds());
        image = c->bitmapImage();
    }
    // 0 black .. 255 white, the red sample of an opaque pixel; -1 for a transparent one.
    int at(double x, double y) const {
        const int row = image->pixelsHigh() - 1 - int(y), col = int(x);
        const uint8_t* p = image->bitmapData() + row * image->bytesPerRow() + col * 4;
        return p[3] < 128 ? -1 : p[0];
    }
    std::shared_ptr<platform::BitmapImage> image;
};

constexpr int kDark = 90, kLight = 230;

// The display while a press is held: the thumbnail is drawn at the
// press's first wait for an event, then the press is carried to a point
// and let go there.
struct HeldPress : platform::Presenter {
    HeldPress(KRViewOfGraph& t, platform::GraphicsPoint to) : thumbnail(t), to(to) { setCurrent(this); }
    ~HeldPress() override { setCurrent(nullptr); }
    bool nextTrackedEvent(std::chrono::steady_clock::duration, std::optional<platform::Event>& event) override {
        const bool first = !held;
        if (first) held.emplace(thumbnail);
        event = platform::Event::mouse(first ? platform::EventType::LeftMouseDragged : platform::EventType::LeftMouseUp, to);
        return true;
    }
    KRViewOfGraph& thumbnail;
    platform::GraphicsPoint to;
    std::optional<Drawn> held;
};

platform::Event press(const KRViewOfGraph& t, double x, double y) {
    return platform::Event::mouse(platform::EventType::LeftMouseDown, {t.frame().x + x, t.frame().y + y});
}

}  // namespace

TEST_F(StripFixture, TheNameTheFlagAndTheHoverButtonsAreDrawnOverThePicture) {
    makeDocument("A");
    auto t = thumbnail(0);
    // Picture area (8, 5, 108, 80): close at (1, 70), add (1, 3), clone (1, 25),
    // flag (101, 70), gear (101, 3); the name centred at height 75.
    {
        Drawn d(*t);
        EXPECT_TRUE(t->showsNameLabel());
        t->setBoxForName();
        EXPECT_LT(d.at(t->boxForName().x + 0.5, 75), kDark) << "the label's outline";
        EXPECT_GT(d.at(10, 79), kLight) << "no close button away from the pointer";
        EXPECT_GT(d.at(107, 79), kLight) << "no flag mark for an unflagged graph";
        EXPECT_TRUE(t->buttonsShown().empty());
    }
    doc->setGraphFlagged(0, true);
    {
        Drawn d(*t);
        EXPECT_TRUE(t->showsFlagMark());
        EXPECT_LT(d.at(107, 79), kDark) << "the pennant's pole";
        EXPECT_LT(d.at(109, 81.5), kDark) << "a flagged pennant is filled";
    }
    t->mouseEntered();
    {
        Drawn d(*t);
        EXPECT_FALSE(t->showsFlagMark()) << "the flag button stands for it";
        EXPECT_EQ(t->buttonsShown().size(), 5u);
        EXPECT_LT(d.at(10, 79), kDark) << "the close cross";
        EXPECT_LT(d.at(10, 12), kDark) << "the plus sign";
        EXPECT_LT(d.at(5, 29.5), kDark) << "the clone's rectangles";
        EXPECT_LT(d.at(109, 81.5), kDark) << "the flag, flagged";
        EXPECT_LT(d.at(113, 12), kDark) << "the gear";
        EXPECT_GT(d.at(14, 79), kLight) << "a button not held is white";
    }
    doc->setGraphFlagged(0, false);
    {
        // Held: its circle turns grey. Let go off the button, it does nothing.
        HeldPress display(*t, {t->frame().x + 60, t->frame().y + 40});
        t->mouseDown(press(*t, 10, 79));
        ASSERT_TRUE(display.held);
        const Drawn& d = *display.held;
        const int held = d.at(14, 79);
        EXPECT_GT(held, kDark);
        EXPECT_LT(held, kLight);
        const int pennant = d.at(109, 81.5);
        EXPECT_GT(pennant, kDark) << "an unflagged pennant is light grey";
        EXPECT_LT(pennant, 250);
        EXPECT_EQ(doc->numberOfGraphs(), 1);
        EXPECT_FALSE(t->highlighted(KRViewOfGraph::Button::Close));
    }
    // While the name is edited, the field stands for the label.
    t->startEditingName();
    EXPECT_FALSE(t->showsNameLabel());
    t->editingEnded();

    // An unnamed graph shows "Untitled" only under the pointer; a read-only document only the gear.
    doc->setGraphName(0, "");
    EXPECT_TRUE(t->showsNameLabel());
    EXPECT_EQ(t->nameShown(), "Untitled");
    t->mouseExited();
    EXPECT_FALSE(t->showsNameLabel());
    t->mouseEntered();
    doc->banChanges();
    EXPECT_FALSE(t->showsNameLabel());
    EXPECT_EQ(t->buttonsShown(), std::vector<KRViewOfGraph::Button>{KRViewOfGraph::Button::Gear});
    Drawn d(*t);
    EXPECT_GT(d.at(10, 79), kLight);
    EXPECT_LT(d.at(113, 12), kDark);
}

TEST_F(StripFixture, TheGearsExportAsksForAFileAndWritesTheGraphThere) {
    makeDocument("AB");
    auto t = thumbnail(1);
    const std::shared_ptr<platform::Menu> gear = t->gearMenu();
    std::shared_ptr<platform::MenuItem> item;
    for (const auto& i : gear->items())
        if (i->title() == "Export...") item = i;
    ASSERT_TRUE(item);
    ASSERT_EQ(item->target(), static_cast<platform::ControlTarget*>(t.get()));
    t->performAction(item->action(), *item);
    auto panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->nameFieldStringValue(), "B");
    EXPECT_EQ(panel->allowedFileTypes(), doc->exportSettings().allowedFileTypes());
    EXPECT_TRUE(doc->exportSettings().hasPanel());
    ASSERT_FALSE(panel->allowedFileTypes().empty());
    panel->userChooses((folder / "chosen").string());
    const std::filesystem::path written = folder / ("chosen." + panel->allowedFileTypes().front());
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_GT(std::filesystem::file_size(written), 100u);
    EXPECT_FALSE(doc->exportSettings().hasPanel());

    // Cancelled, or the graph gone before the panel ends: nothing is written.
    t->performAction(item->action(), *item);
    ASSERT_TRUE(platform::SavePanel::shownSheet());
    platform::SavePanel::shownSheet()->userCancels();
    EXPECT_FALSE(doc->exportSettings().hasPanel());
    t->performAction(item->action(), *item);
    auto last = platform::SavePanel::shownSheet();
    ASSERT_TRUE(last);
    doc->closeGraph(doc->graphNumber(1));
    last->userChooses((folder / "gone").string());
    EXPECT_FALSE(std::filesystem::exists(folder / ("gone." + panel->allowedFileTypes().front())));
    EXPECT_FALSE(doc->exportSettings().hasPanel());
}

TEST_F(StripFixture, TheChoosersContentIsTheGraphsDrawingInItsOwnFrame) {
    makeDocument("A");
    auto t = thumbnail(0);
    auto drawing = t->contentForThumbnail(KRSize{120, 90});
    ASSERT_TRUE(drawing && *drawing);
    const VQRect frame = (*drawing)->groupFrame();
    EXPECT_EQ(frame.x, 0);
    EXPECT_EQ(frame.y, 0);
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 300);
    KRViewOfGraph detached;
    EXPECT_FALSE(detached.contentForThumbnail(KRSize{120, 90}));
}

TEST_F(StripFixture, ADragNearTheEdgeOfTheVisiblePartScrollsTheStrip) {
    makeDocument("ABC");
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setFrame({0, 0, 400, 90});
    scroll->setContentSize(400, 90);
    scroll->setDocumentView(strip);
    strip->setFrameSize(strip->width(), 300);
    ASSERT_EQ(strip->visibleRect().y, 0);
    platform::DraggingInfo info;
    info.source = thumbnail(0).get();
    info.locationInWindow = {130, 80};  // within 20 points of the upper edge, more of the strip above
    strip->draggingUpdated(info);
    const double afterUp = strip->visibleRect().y;
    EXPECT_GT(afterUp, 0);
    info.locationInWindow = {130, 5};  // now within 20 points of the lower edge, scrolled away from the bottom
    strip->draggingUpdated(info);
    EXPECT_LT(strip->visibleRect().y, afterUp);
    // Away from both edges nothing moves.
    const double still = strip->visibleRect().y;
    info.locationInWindow = {130, 45};
    strip->draggingUpdated(info);
    EXPECT_EQ(strip->visibleRect().y, still);
    EXPECT_EQ(strip->drawIndex(), 1) << "the drop line follows the pointer's position in the scrolled strip";
}

TEST_F(StripFixture, ASplitAxisDroppedOnAnotherGraphGoesAfterItsSplitAxesOfThatDirection) {
    makeDocument("AB");
    auto* a = dynamic_cast<DataDocumentDrawingGraph*>(doc->graphAtLocation(0));
    auto* b = dynamic_cast<DataDocumentDrawingGraph*>(doc->graphAtLocation(1));
    ASSERT_TRUE(a && b);
    std::shared_ptr<DataDrawingCommand> axis = a->addSplitXAxis();
    b->addSplitXAxis();
    std::shared_ptr<DataDrawingCommand> bY = b->addSplitYAxis();
    ASSERT_TRUE(axis && bY);
    auto viewList = std::make_shared<VQViewList>();
    a->commandController().connectViewList(viewList);
    a->commandController().forceViewReset();
    platform::View* row = a->commandController().viewForItem(axis).get();
    ASSERT_NE(row, nullptr);
    auto board = platform::Pasteboard::dragPasteboard();
    const std::string serial = std::to_string(doc->serialNumber());
    board->declareTypes({"KRCommand-" + serial, "KRAxis-" + serial});
    platform::DraggingInfo info;
    info.source = row;
    info.pasteboard = board;

    ASSERT_TRUE(a->commandController().controllerForView(row));
    const int64_t expectedAt = b->whereXAxisCommandsStart() + b->numberOfXAxisControllers();
    const size_t before = b->commandList().size();
    EXPECT_TRUE(thumbnail(1)->performDragOperation(info));
    ASSERT_EQ(b->commandList().size(), before + 1);
    EXPECT_EQ(b->numberOfXAxisControllers(), 2);
    EXPECT_EQ(b->commandList()[size_t(expectedAt)]->type(), axis->type());
    EXPECT_EQ(*b->numberOfCommand(bY.get()), expectedAt + 1) << "the y axis stays after the x axes";
    // Onto its own graph's thumbnail: refused.
    EXPECT_FALSE(thumbnail(0)->performDragOperation(info));
    a->commandController().disconnectViewList();
}

// The whole road of a drag between the lists: a press on a command's row in
// one graph's command list, carried past the drag threshold, through the drag
// session onto another graph's thumbnail.
TEST_F(StripFixture, ACommandRowDraggedOntoAnotherGraphsThumbnailAddsTheCommandThere) {
    makeDocument("AB");
    auto* a = dynamic_cast<DataDocumentDrawingGraph*>(doc->graphAtLocation(0));
    auto* b = dynamic_cast<DataDocumentDrawingGraph*>(doc->graphAtLocation(1));
    ASSERT_TRUE(a && b);
    std::shared_ptr<DataDrawingCommand> axis = a->addSplitXAxis();
    ASSERT_TRUE(axis);
    auto viewList = std::make_shared<VQViewList>();
    a->commandController().connectViewList(viewList);
    a->commandController().forceViewReset();
    platform::View* row = a->commandController().viewForItem(axis).get();
    ASSERT_NE(row, nullptr);
    const size_t before = b->commandList().size(), own = a->commandList().size();
    auto* dragged = dynamic_cast<VQDragView*>(row);
    ASSERT_NE(dragged, nullptr);
    const platform::GraphicsRect box = dragged->rectForBox();
    const platform::GraphicsPoint at = row->convertPointToView({box.x + box.width / 2, box.y + box.height / 2}, nullptr);
    platform::DragSession::scriptNextDrag({{thumbnail(1).get(), {40, 40}}, {thumbnail(1).get(), {44, 40}}},
                                          platform::DragEnding::Drop);
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {at.x + 30, at.y}));
    row->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
    ASSERT_EQ(b->commandList().size(), before + 1);
    EXPECT_EQ(b->numberOfXAxisControllers(), 1);
    EXPECT_EQ(a->commandList().size(), own) << "the dragged command stays in its own graph";
    a->commandController().disconnectViewList();
}
