#include "app/Foundation/Views/CommandView/KRCommandView.h"

#include <gtest/gtest.h>

#include "app/Foundation/Views/CommandView/KRCommandViewCommand.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using platform::GraphicsPoint;
using platform::GraphicsRect;

// A command that builds a fresh settings view at each opening and counts
// what its row tells it.
struct RecordingCommand : KRCommandViewCommand {
    std::shared_ptr<platform::View> insideToggleView() override {
        ++built;
        if (!buildsView) return nullptr;
        auto v = std::make_shared<platform::View>();
        v->setFrame({0, 0, 200, builtHeight});  // a lower one the row sets to the remembered height
        last = v;
        return v;
    }
    void disconnectInsideView() override { ++disconnected; }
    void didOpen() override { ++opened; }
    void didClose() override { ++closed; }
    bool drawBackgroundForIcon() const override { return true; }
    unsigned dragEntered(platform::DraggingInfo&) override { calls += "entered "; return 1; }
    void dragExited(platform::DraggingInfo&) override { calls += "exited "; }
    void dragReleased(platform::DraggingInfo&) override { calls += "released "; }
    void startingAnUndoStream() override { calls += "start "; }
    void endingAnUndoStream() override { calls += "end "; }
    void recalculateKeyViewLoop() override { ++keyLoops; }

    bool buildsView = true;
    double builtHeight = 37;
    int built = 0, disconnected = 0, opened = 0, closed = 0, keyLoops = 0;
    std::shared_ptr<platform::View> last;
    std::string calls;
};

// The box of the edge cases: 300 wide, a 200-wide row view 28 high, open at
// 128 with a 100-high placeholder for the settings view.
struct Box {
    std::shared_ptr<KRCommandView> view = std::make_shared<KRCommandView>(GraphicsRect{0, 0, 300, 128});
    std::shared_ptr<platform::View> inlined = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> placeholder = std::make_shared<platform::View>();
    RecordingCommand command;
    Box() {
        inlined->setFrame({0, 100, 200, 28});
        placeholder->setFrame({0, 0, 200, 100});
        view->setInlinedView(inlined);
        view->setViewToTogglePlaceHolder(placeholder);
        view->setDrawingCommand(&command);
        view->setDisclosureTriangle(std::make_shared<platform::Button>());
    }
};

TEST(KRCommandView, StartsOpenWithTheHeightsOfItsViews) {
    Box box;
    EXPECT_TRUE(box.view->isOpen());
    EXPECT_EQ(box.view->heightWhenClosed(), 28);
    EXPECT_EQ(box.view->heightWhenOpen(), 128);
    EXPECT_EQ(box.view->heightOfToggleView(), 100);
    EXPECT_EQ(box.view->baseWidth(), 200);
    EXPECT_TRUE(box.view->lShapeApplies());
    box.view->setInlinedView(nullptr);
    EXPECT_EQ(box.view->heightWhenClosed(), 0);
    EXPECT_EQ(box.view->baseWidth(), 0);
}

TEST(KRCommandView, ClicksAndRubberBandsFollowTheStepOrAPlainRectangle) {
    struct Case {
        GraphicsPoint click;
        bool insideL, insidePlain;
    };
    const Case clicks[] = {
        {{250, 50}, false, true},   // the cut-out corner
        {{250, 110}, true, true},   // the row band
        {{150, 50}, true, true},    // the lower part
        {{310, 110}, false, false}, // outside the box
    };
    struct Band {
        GraphicsRect rect;
        bool selectsL, selectsPlain;
    };
    const Band bands[] = {
        {{220, 10, 30, 30}, false, true},
        {{220, 105, 30, 30}, true, true},
        {{190, 10, 30, 30}, true, true},    // reaches into the lower part
        {{400, 10, 30, 30}, false, false},  // misses the box
    };
    Box box;
    for (bool sameWidth : {false, true}) {
        box.view->setToggleViewHasSameWidth(sameWidth);
        EXPECT_EQ(box.view->lShapeApplies(), !sameWidth);
        for (const Case& c : clicks)
            EXPECT_EQ(box.view->mouseClickedInsideRect(c.click), sameWidth ? c.insidePlain : c.insideL)
                << c.click.x << "," << c.click.y << " same width " << sameWidth;
        for (const Band& b : bands)
            EXPECT_EQ(box.view->shouldBeSelectedByRegion(b.rect), sameWidth ? b.selectsPlain : b.selectsL)
                << b.rect.x << "," << b.rect.y << " same width " << sameWidth;
    }
    // Active region: the corner is dead while open, live while closed.
    box.view->setToggleViewHasSameWidth(false);
    EXPECT_FALSE(box.view->pointInActiveRegion({250, 50}));
    EXPECT_TRUE(box.view->pointInActiveRegion({250, 110}));
    box.view->close();
    EXPECT_TRUE(box.view->pointInActiveRegion({250, 10}));
}

TEST(KRCommandView, OpeningAndClosingTwiceGivesBackTheSameHeightsAndRebuildsTheSettingsView) {
    Box box;
    VQViewList list;
    list.addSubview(box.view);
    std::vector<std::shared_ptr<platform::View>> builtViews;
    for (int round = 0; round < 2; ++round) {
        box.view->setOpen(false);
        EXPECT_FALSE(box.view->isOpen());
        EXPECT_EQ(box.view->height(), 28);
        EXPECT_EQ(box.view->disclosureTriangle()->state(), platform::Button::kOff);
        box.view->setOpen(true);
        EXPECT_EQ(box.view->height(), 128);
        EXPECT_EQ(box.view->disclosureTriangle()->state(), platform::Button::kOn);
        ASSERT_TRUE(box.view->viewToToggle());
        EXPECT_TRUE(box.view->toggleViewCreatedOnTheFly());
        EXPECT_EQ(box.view->viewToToggle()->superview(), box.view.get());
        EXPECT_EQ(box.view->viewToToggle()->frame(), (GraphicsRect{0, 0, 200, 100}));
        builtViews.push_back(box.view->viewToToggle());
    }
    EXPECT_EQ(box.command.built, 2);
    EXPECT_NE(builtViews[0], builtViews[1]);  // a fresh view at each opening
    EXPECT_EQ(box.command.disconnected, 1);   // the first built view was let go
    EXPECT_EQ(box.command.opened, 2);
    EXPECT_EQ(box.command.closed, 2);
    EXPECT_EQ(box.command.keyLoops, 4);  // every real change of height
    // Opening an open box or closing a closed one does nothing.
    box.view->open();
    EXPECT_EQ(box.command.opened, 2);
}

// A kind's panel taller than the placeholder is shown whole: the box grows
// by the difference, and closing and opening again keeps it.
TEST(KRCommandView, APanelTallerThanThePlaceholderGrowsTheBox) {
    Box box;
    VQViewList list;
    list.addSubview(box.view);
    box.command.builtHeight = 160;
    for (int round = 0; round < 2; ++round) {
        box.view->setOpen(false);
        EXPECT_EQ(box.view->height(), 28);
        box.view->setOpen(true);
        ASSERT_TRUE(box.view->viewToToggle());
        EXPECT_EQ(box.view->viewToToggle()->height(), 160);
        EXPECT_EQ(box.view->height(), 28 + 160) << "round " << round;
    }
}

TEST(KRCommandView, ClosingAdoptsAHeightTheUserGave) {
    Box box;
    box.command.buildsView = false;
    box.view->setFrameSize(300, 160);  // the user dragged the box taller
    box.view->close();
    EXPECT_EQ(box.view->height(), 28);
    EXPECT_EQ(box.view->heightWhenOpen(), 160);
    box.view->open();
    EXPECT_EQ(box.view->height(), 160);
    // A command without a settings view leaves the box open with nothing in it.
    EXPECT_TRUE(box.view->isOpen());
    EXPECT_FALSE(box.view->viewToToggle());
}

TEST(KRCommandView, ResizingFromInsideMovesTheRememberedHeights) {
    Box box;
    box.command.buildsView = false;
    box.view->changeToggleViewSizeBy(20);
    EXPECT_EQ(box.view->height(), 148);
    EXPECT_EQ(box.placeholder->height(), 120);
    EXPECT_EQ(box.view->heightOfToggleView(), 120);
    box.view->changeInlinedViewSizeBy(10);
    EXPECT_EQ(box.view->heightWhenClosed(), 38);
    EXPECT_EQ(box.view->height(), 158);
    EXPECT_EQ(box.inlined->frame(), (GraphicsRect{0, 90, 200, 38}));  // top edge kept
    box.view->setOpen(false);
    EXPECT_EQ(box.view->height(), 38);
    box.view->changeToggleViewSizeBy(-20);  // closed: only remembered
    EXPECT_EQ(box.view->height(), 38);
    box.view->setOpen(true);
    EXPECT_EQ(box.view->height(), 100 + 28 + 10);
    // A settings view built by the command starts again from the heights the
    // box was made with.
    box.view->setOpen(false);
    box.command.buildsView = true;
    box.view->setOpen(true);
    EXPECT_EQ(box.view->height(), 128);
    EXPECT_EQ(box.view->viewToToggle()->height(), 100);
}

TEST(KRCommandView, BorderRedrawMarksTheStepStrips) {
    Box box;
    box.view->clearDirtyRects();
    box.view->redrawBorder();
    const auto& dirty = box.view->dirtyRects();
    ASSERT_EQ(dirty.size(), 6u);
    EXPECT_EQ(dirty[0], (GraphicsRect{198, 0, 2, 102}));
    EXPECT_EQ(dirty[1], (GraphicsRect{198, 100, 102, 2}));
}

// One pixel of the box drawn into a bitmap of its size (y counted from the
// bitmap's top row).
std::array<int, 3> pixel(const platform::BitmapImage& image, int x, int yFromBottom, int height) {
    uint8_t rgba[4];
    image.rgbaAt(x, height - 1 - yFromBottom, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(KRCommandView, DrawsTheStepOutlineAndOnlyBackgroundForAnInnerRectangle) {
    Box box;
    const std::array<int, 3> grey{140, 140, 140}, blue{44, 87, 255}, background{238, 238, 238}, none{0, 0, 0},
                               darkBackground{48, 48, 48};
    {
        auto context = platform::GraphicsContext::createBitmap(300, 128, 300, 128);
        box.view->drawRect(*context, box.view->bounds());
        auto image = context->bitmapImage();
        EXPECT_EQ(pixel(*image, 0, 50, 128), grey);         // left edge
        EXPECT_EQ(pixel(*image, 199, 50, 128), grey);       // the step's inner edge
        EXPECT_EQ(pixel(*image, 250, 100, 128), grey);      // the step's top
        EXPECT_EQ(pixel(*image, 250, 50, 128), none);       // the cut-out corner stays empty
        EXPECT_EQ(pixel(*image, 100, 50, 128), background);
    }
    {
        box.view->setEntryIsSelected(true);
        auto context = platform::GraphicsContext::createBitmap(300, 128, 300, 128);
        box.view->drawRect(*context, {50, 30, 40, 40});  // wholly inside the border
        auto image = context->bitmapImage();
        EXPECT_EQ(pixel(*image, 60, 40, 128), background);
        EXPECT_EQ(pixel(*image, 0, 40, 128), none);  // no border drawn
        EXPECT_EQ(pixel(*image, 95, 40, 128), none); // nothing outside the dirty rectangle
    }
    {
        box.view->setToggleViewHasSameWidth(true);
        platform::Application::setUsingDarkMode(true);
        auto context = platform::GraphicsContext::createBitmap(300, 128, 300, 128);
        box.view->drawRect(*context, box.view->bounds());
        platform::Application::setUsingDarkMode(false);
        auto image = context->bitmapImage();
        EXPECT_EQ(pixel(*image, 250, 0, 128), blue);  // the plain frame, selected: 2 wide
        EXPECT_EQ(pixel(*image, 250, 1, 128), blue);
        EXPECT_EQ(pixel(*image, 250, 50, 128), darkBackground);  // the dark look's window background
        EXPECT_EQ(pixel(*image, 30, 110, 128), (std::array<int, 3>{255, 255, 255}));  // the icon backdrop
    }
}

// While one of the row's controls has the window's keys the outline is drawn
// 2 wide in the focus ring's blue; the selection's blue wins over it, and
// the keys elsewhere give the grey border back.
TEST(KRCommandView, TheOutlineShowsWhileAControlOfTheRowHasTheKeys) {
    Box box;
    const std::array<int, 3> grey{140, 140, 140}, focus{53, 132, 228}, selected{44, 87, 255};
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 400, 200});
    window->setContentView(content);
    auto elsewhere = std::make_shared<platform::Button>();
    elsewhere->setFrame({310, 10, 60, 20});
    content->addSubview(elsewhere);
    content->addSubview(box.view);
    box.view->addSubview(box.view->disclosureTriangle());
    const auto edges = [&]() {
        auto context = platform::GraphicsContext::createBitmap(300, 128, 300, 128);
        box.view->drawRect(*context, box.view->bounds());
        auto image = context->bitmapImage();
        return std::array<std::array<int, 3>, 2>{pixel(*image, 0, 50, 128), pixel(*image, 1, 50, 128)};
    };
    EXPECT_EQ(edges()[0], grey);
    window->makeFirstResponder(box.view->disclosureTriangle().get());
    EXPECT_EQ(edges()[0], focus);
    EXPECT_EQ(edges()[1], focus);  // 2 wide
    box.view->setEntryIsSelected(true);
    EXPECT_EQ(edges()[0], selected);
    box.view->setEntryIsSelected(false);
    window->makeFirstResponder(elsewhere.get());
    EXPECT_EQ(edges()[0], grey);
    EXPECT_NE(edges()[1], grey);  // 1 wide again
    // A field of the row being typed in shows the keys itself.
    auto field = std::make_shared<platform::TextField>();
    box.view->addSubview(field);
    window->makeFirstResponder(field.get());
    EXPECT_EQ(edges()[0], grey);
    // Nor does the row itself with the keys (a click selects it, which shows).
    window->makeFirstResponder(box.view.get());
    EXPECT_EQ(edges()[0], grey);
}

// A list controller that records the rows it was asked to remove.
struct RemovingList : VQDragViewDelegate {
    void removeDragView(VQDragView& view) override { removed.push_back(&view); }
    std::vector<VQDragView*> removed;
};

TEST(KRCommandView, DeleteKeysAskTheListToRemoveTheRow) {
    Box box;
    RemovingList list;
    box.view->setDelegate(&list);
    for (uint16_t key : {platform::KeyCode::kDelete, platform::KeyCode::kForwardDelete, platform::KeyCode::kSpace}) {
        platform::Event event;
        event.keyCode = key;
        box.view->keyDown(event);
    }
    EXPECT_EQ(list.removed, (std::vector<VQDragView*>{box.view.get(), box.view.get()}));
}

TEST(KRCommandView, ADropGoesToTheCommandInsideOneUndoStream) {
    Box box;
    platform::DraggingInfo info;
    EXPECT_EQ(box.view->draggingEntered(info), 1u);
    EXPECT_TRUE(box.view->displayDragHighlight());
    box.view->draggingExited(info);
    EXPECT_FALSE(box.view->displayDragHighlight());
    box.view->draggingEntered(info);
    EXPECT_TRUE(box.view->performDragOperation(info));
    EXPECT_FALSE(box.view->displayDragHighlight());
    EXPECT_EQ(box.command.calls, "entered exited entered start released end ");
}

}  // namespace

namespace {

// The stepped box, plain and selected (reference image reviewed once by eye).
TEST(KRCommandView, RendersAsItsReferenceImage) {
    Box box;
    auto context = platform::GraphicsContext::createBitmap(300, 260, 300, 260);
    box.view->drawRect(*context, box.view->bounds());
    box.view->setEntryIsSelected(true);
    context->translateCTM(0, 132);
    box.view->drawRect(*context, box.view->bounds());
    views_test::expectMatchesReference(*context->bitmapImage(), "command-row.png");
}

}  // namespace
