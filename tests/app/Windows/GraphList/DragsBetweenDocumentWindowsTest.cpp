// Drags that the pointer carries from one document's window into another's,
// as a display hands them to the drag session: a command row dropped on the
// other document's graph thumbnail is copied into that graph; a graph
// thumbnail dropped on the other document's strip is refused, its drag type
// being its own document's.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

namespace {

using platform::DragSession;
using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GraphicsPoint;

// Two document windows side by side on the screen: the fixture's document
// (its strip over its first graph's command list) on the left, a second
// document's strip on the right. The finder places them by their frames.
struct TwoDocumentWindows : graphlist_test::StripFixture {
    TwoDocumentWindows() {
        makeDocument("A");
        other = AmbrelDocument::makeEmpty(false);
        other->setGraphName(0, "B");
        other->graphAtLocation(0)->setDrawingViewSize(400, 300);
        other->undoManager()->removeAllActions();
        otherStrip = std::make_shared<KRViewOfGraphsList>();
        otherStrip->setDocument(other.get());
        otherStrip->setQueueForThumbnails(queue);
        otherStrip->reloadFromDocument();

        show(*left, strip, {0, 0, 600, 800});
        left->contentView()->addSubview(viewList);
        viewList->setFrame({0, 0, 320, 600});
        show(*right, otherStrip, {700, 0, 600, 800});
        graph()->commandController().connectViewList(viewList);
        graph()->commandController().forceViewReset();

        DragSession::setFollowsPointer(true);
        DragSession::setOutsideDrag([this](platform::View&, const std::shared_ptr<platform::Pasteboard>&) {
            ++handedOut;
            return false;
        });
        DragSession::setWindowFinder([this](const platform::Window& from, GraphicsPoint at)
                                         -> std::optional<platform::WindowPoint> {
            const GraphicsPoint onScreen = from.convertPointToScreen(at);
            for (platform::Window* w : {left.get(), right.get()}) {
                const platform::GraphicsRect f = w->frame();
                if (onScreen.x >= f.x && onScreen.x < f.x + f.width && onScreen.y >= f.y && onScreen.y < f.y + f.height) {
                    if (w == right.get()) ++overRight;
                    return platform::WindowPoint{w, w->convertPointFromScreen(onScreen)};
                }
            }
            return std::nullopt;
        });
    }
    ~TwoDocumentWindows() override {
        graph()->commandController().disconnectViewList();
        DragSession::setFollowsPointer(false);
        DragSession::setOutsideDrag(nullptr);
        DragSession::setWindowFinder(nullptr);
        EventTracking::resetForTesting();
    }
    // The strip along the top of the window's content.
    static void show(platform::Window& window, const std::shared_ptr<KRViewOfGraphsList>& list,
                     const platform::GraphicsRect& frame) {
        window.setFrame(frame);
        auto content = std::make_shared<platform::View>();
        content->setFrame({0, 0, frame.width, frame.height});
        window.setContentView(content);
        content->addSubview(list);
        list->setFrame({0, frame.height - KRViewOfGraphsList::kThumbnailHeight, frame.width,
                        KRViewOfGraphsList::kThumbnailHeight});
    }
    DataDocumentDrawingGraph* graph() const { return dynamic_cast<DataDocumentDrawingGraph*>(doc->graphAtLocation(0)); }
    DataDocumentDrawingGraph* otherGraph() const {
        return dynamic_cast<DataDocumentDrawingGraph*>(other->graphAtLocation(0));
    }
    // The middle of the other window's first thumbnail, in the left window's coordinates.
    GraphicsPoint overOtherThumbnail() const {
        const platform::GraphicsRect f = otherStrip->subviews().front()->frame();
        const GraphicsPoint inRight = otherStrip->convertPointToView({f.x + f.width / 2, f.y + f.height / 2}, nullptr);
        return left->convertPointFromScreen(right->convertPointToScreen(inRight));
    }
    // The pointer carried from the point of the left window through the gap
    // to the point over the other window, and let go there.
    static void postDragTo(GraphicsPoint to) {
        EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {650, to.y}));  // between the windows
        EventTracking::post(Event::mouse(EventType::LeftMouseDragged, to));
        EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {to.x + 2, to.y}));
        EventTracking::post(Event::mouse(EventType::LeftMouseUp, {to.x + 2, to.y}));
    }

    std::shared_ptr<platform::Window> left = std::make_shared<platform::Window>();
    std::shared_ptr<platform::Window> right = std::make_shared<platform::Window>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
    std::unique_ptr<AmbrelDocument> other;
    std::shared_ptr<KRViewOfGraphsList> otherStrip;
    int handedOut = 0;
    int overRight = 0;  // pointer events the finder placed over the other window
};

TEST_F(TwoDocumentWindows, ACommandRowCarriedOntoTheOtherDocumentsThumbnailIsCopiedIntoItsGraph) {
    std::shared_ptr<DataDrawingCommand> axis = graph()->addSplitXAxis();
    ASSERT_TRUE(axis);
    graph()->commandController().forceViewReset();
    auto* row = dynamic_cast<VQDragView*>(graph()->commandController().viewForItem(axis).get());
    ASSERT_NE(row, nullptr);
    const platform::GraphicsRect box = row->rectForBox();
    const GraphicsPoint at = row->convertPointToView({box.x + box.width / 2, box.y + box.height / 2}, nullptr);
    const size_t own = graph()->commandList().size(), before = otherGraph()->commandList().size();

    // The row tracks its press itself: past the drag threshold, then on.
    EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {at.x + 30, at.y}));
    postDragTo(overOtherThumbnail());
    left->sendEvent(Event::mouse(EventType::LeftMouseDown, at));
    EXPECT_EQ(DragSession::dragCount(), 1);
    ASSERT_EQ(otherGraph()->commandList().size(), before + 1);
    EXPECT_EQ(otherGraph()->numberOfXAxisControllers(), 1);
    EXPECT_EQ(otherGraph()->commandList().back()->document(), other.get()) << "the copy is the other document's";
    EXPECT_EQ(graph()->commandList().size(), own) << "the dragged command stays in its own graph";
    EXPECT_EQ(handedOut, 1) << "only the gap between the windows is the display's";
    // The copy is one step of the other document's undo.
    other->undoManager()->undo();
    EXPECT_EQ(otherGraph()->commandList().size(), before);
}

TEST_F(TwoDocumentWindows, AGraphCarriedOntoTheOtherDocumentsStripIsRefused) {
    auto card = thumbnail(0);
    const GraphicsPoint at = card->convertPointToView({60, 40}, nullptr);
    const platform::GraphicsRect end = otherStrip->subviews().back()->frame();  // past its graphs
    const GraphicsPoint past = left->convertPointFromScreen(right->convertPointToScreen(
        otherStrip->convertPointToView({end.x + end.width / 2, end.y + end.height / 2}, nullptr)));

    // The thumbnail tracks its press itself: past the drag threshold its own drag starts.
    card->mouseEntered();
    EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {at.x + 30, at.y}));
    postDragTo(past);
    left->sendEvent(Event::mouse(EventType::LeftMouseDown, at));
    EXPECT_EQ(DragSession::dragCount(), 1);
    EXPECT_EQ(overRight, 3) << "the drag went on over the other window";
    EXPECT_EQ(other->numberOfGraphs(), 1);
    EXPECT_EQ(doc->numberOfGraphs(), 1);
    EXPECT_EQ(otherStrip->drawLineAt(), -1) << "no drop line was shown";
    EXPECT_FALSE(other->undoManager()->canUndo());
}

}  // namespace
