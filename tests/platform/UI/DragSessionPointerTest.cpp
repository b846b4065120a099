// A drag without a script on a display: it follows the pointer's events over
// the views of its window and of the program's other windows, drops at the
// release, stops at Escape and goes to the display's outside drag when the
// pointer is over none of the program's windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"

namespace DragSessionPointerTest {

using platform::DragOperation;
using platform::DragSession;
using platform::Event;
using platform::EventTracking;
using platform::EventType;

// A press on it drags the type "T" and keeps what the drag answered.
struct Source : platform::View, platform::DraggingSource {
    void mouseDown(const Event&) override {
        auto board = std::make_shared<platform::Pasteboard>("pointer drag test");
        board->declareTypes({"T"});
        answered = dragImage(nullptr, {}, board, this);
    }
    unsigned draggingSourceOperationMaskForLocal(bool local) override {
        return local ? DragOperation::kCopy : DragOperation::kNone;
    }
    void draggedImageEndedAtOperation(unsigned op) override { ended = op; }
    unsigned answered = 99, ended = 99;
};

struct Target : platform::View {
    unsigned draggingEntered(platform::DraggingInfo& info) override {
        log += "enter " + std::to_string(int(info.locationInWindow.x)) + " ";
        return DragOperation::kCopy;
    }
    unsigned draggingUpdated(platform::DraggingInfo& info) override {
        log += "update " + std::to_string(int(info.locationInWindow.x)) + " ";
        return DragOperation::kCopy;
    }
    void draggingExited(platform::DraggingInfo&) override { log += "exit "; }
    bool performDragOperation(platform::DraggingInfo& info) override {
        log += info.source ? "drop" : "foreign";
        return true;
    }
    std::string log;
};

// The source on the left half of a window, the target on the right with a
// part that takes no drags of its own (its drags go to the target).
struct Fixture {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::shared_ptr<platform::View> inner = std::make_shared<platform::View>();
    std::vector<platform::View*> handedOut;

    Fixture() {
        DragSession::resetForTesting();
        EventTracking::resetForTesting();
        window->setFrame({0, 0, 200, 100});
        content->setFrame({0, 0, 200, 100});
        window->setContentView(content);
        content->addSubview(source);
        content->addSubview(target);
        target->addSubview(inner);
        source->setFrame({0, 0, 100, 100});
        target->setFrame({100, 0, 100, 100});
        inner->setFrame({40, 20, 30, 30});
        target->registerForDraggedTypes({"T"});
        DragSession::setFollowsPointer(true);
        DragSession::setOutsideDrag([this](platform::View& view, const std::shared_ptr<platform::Pasteboard>&) {
            handedOut.push_back(&view);
            return true;
        });
    }
    ~Fixture() {
        DragSession::setFollowsPointer(false);
        DragSession::setOutsideDrag(nullptr);
        DragSession::resetForTesting();
        EventTracking::resetForTesting();
    }
    // The pointer carried through the points after a press at the left, with the button held.
    void drag(std::initializer_list<double> xs) {
        for (double x : xs) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {x, 40}));
    }
    void press() { window->sendEvent(Event::mouse(EventType::LeftMouseDown, {10, 40})); }
};

TEST(DragSessionPointer, TheDragFollowsThePointerOntoTheTargetAndDropsAtTheRelease) {
    Fixture f;
    f.drag({40, 150, 160});  // 150: over the target's part that takes no drags
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {165, 40}));
    f.press();
    EXPECT_EQ(f.target->log, "enter 150 update 160 update 165 drop");
    EXPECT_EQ(f.source->answered, DragOperation::kCopy);
    EXPECT_EQ(f.source->ended, DragOperation::kCopy);
    EXPECT_TRUE(f.handedOut.empty());
}

TEST(DragSessionPointer, EscapeOrAReleaseOverNothingDropsNothing) {
    for (bool escape : {true, false}) {
        Fixture f;
        f.drag({150, escape ? 160.0 : 50.0});
        if (escape) EventTracking::post(Event::key(platform::KeyCode::kEscape));
        EventTracking::post(Event::mouse(EventType::LeftMouseUp, {escape ? 160.0 : 50.0, 40}));
        f.press();
        EXPECT_EQ(f.target->log, escape ? "enter 150 update 160 exit " : "enter 150 exit ") << escape;
        EXPECT_EQ(f.source->answered, DragOperation::kNone);
        EXPECT_EQ(f.source->ended, DragOperation::kNone);
    }
}

TEST(DragSessionPointer, AReleaseBeforeAnyMoveDropsNothing) {
    Fixture f;
    // A drag begun over the target with the button already let go.
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {150, 40}));
    f.press();
    EXPECT_EQ(f.target->log, "");
    EXPECT_EQ(f.source->answered, DragOperation::kNone);
    EXPECT_EQ(f.source->ended, DragOperation::kNone);
}

TEST(DragSessionPointer, LeavingTheWindowHandsTheDragToTheDisplay) {
    Fixture f;
    f.drag({150, 260, 150});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {150, 40}));
    f.press();
    EXPECT_EQ(f.target->log, "enter 150 exit ") << "the moves after it are the display's";
    EXPECT_EQ(f.handedOut, std::vector<platform::View*>{f.source.get()});
    EXPECT_EQ(f.source->answered, DragOperation::kNone);
    EXPECT_EQ(f.source->ended, DragOperation::kNone);
}

TEST(DragSessionPointer, WithoutADisplayAnUnscriptedDragEndsOverNothing) {
    Fixture f;
    DragSession::setFollowsPointer(false);
    DragSession::setOutsideDrag(nullptr);
    f.drag({150});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {150, 40}));
    f.press();
    EXPECT_EQ(f.target->log, "");
    EXPECT_EQ(f.source->answered, DragOperation::kNone);
}

// A second window right of the fixture's, with a gap between them: its
// target fills it. The finder places both by their frames on the screen, as
// a display places them where the pointer is.
struct TwoWindows : Fixture {
    std::shared_ptr<platform::Window> other = std::make_shared<platform::Window>();
    std::shared_ptr<Target> otherTarget = std::make_shared<Target>();
    std::vector<double> asked;

    TwoWindows() {
        other->setFrame({300, 0, 200, 100});
        auto content = std::make_shared<platform::View>();
        content->setFrame({0, 0, 200, 100});
        other->setContentView(content);
        content->addSubview(otherTarget);
        otherTarget->setFrame({0, 0, 200, 100});
        otherTarget->registerForDraggedTypes({"T"});
        DragSession::setWindowFinder([this](const platform::Window& from, platform::GraphicsPoint at)
                                         -> std::optional<platform::WindowPoint> {
            asked.push_back(at.x);
            const platform::GraphicsPoint onScreen = from.convertPointToScreen(at);
            for (platform::Window* w : {window.get(), other.get()}) {
                const platform::GraphicsRect f = w->frame();
                if (onScreen.x >= f.x && onScreen.x < f.x + f.width && onScreen.y >= f.y && onScreen.y < f.y + f.height)
                    return platform::WindowPoint{w, w->convertPointFromScreen(onScreen)};
            }
            return std::nullopt;
        });
    }
    ~TwoWindows() { DragSession::setWindowFinder(nullptr); }
};

TEST(DragSessionPointer, TheDragGoesOnOverTheProgramsOtherWindowAndDropsThere) {
    TwoWindows f;
    // Over the own target, the gap (the other programs' part: they take nothing
    // here), then the other window, in the coordinates of the press's window.
    DragSession::setOutsideDrag([&](platform::View& view, const std::shared_ptr<platform::Pasteboard>&) {
        f.handedOut.push_back(&view);
        return false;
    });
    f.drag({150, 250, 340, 360});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {370, 40}));
    f.press();
    EXPECT_EQ(f.target->log, "enter 150 exit ");
    EXPECT_EQ(f.otherTarget->log, "enter 40 update 60 update 70 drop") << "in the other window's coordinates";
    EXPECT_EQ(f.handedOut, std::vector<platform::View*>{f.source.get()}) << "only the gap is the display's";
    EXPECT_EQ(f.source->answered, DragOperation::kCopy);
    EXPECT_EQ(f.source->ended, DragOperation::kCopy);
    EXPECT_EQ(f.asked, (std::vector<double>{250, 340, 360, 370})) << "the own window's views come first";
}

TEST(DragSessionPointer, AWindowFoundWhereTheOutsideDragTakesOverDropsNothing) {
    // The display took the drag in the gap: the other window hears nothing of it.
    TwoWindows f;
    f.drag({250, 350});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {350, 40}));
    f.press();
    EXPECT_EQ(f.otherTarget->log, "");
    EXPECT_EQ(f.handedOut, std::vector<platform::View*>{f.source.get()});
    EXPECT_EQ(f.source->ended, DragOperation::kNone);
}

TEST(DragSessionPointer, EscapeOverTheOtherWindowDropsNothing) {
    TwoWindows f;
    f.drag({350});
    EventTracking::post(Event::key(platform::KeyCode::kEscape));
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {350, 40}));
    f.press();
    EXPECT_EQ(f.otherTarget->log, "enter 50 exit ");
    EXPECT_EQ(f.source->ended, DragOperation::kNone);
}

}  // namespace DragSessionPointerTest
