// A thumbnail under the mouse: its buttons, clicks, drags of its graph onto
// the strip, the gear menu, name editing with Tab, and the chooser form.
#include <gtest/gtest.h>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

using graphlist_test::StripFixture;

namespace {

// An event at a point of the thumbnail (the strip is the window's content).
platform::Event at(const KRViewOfGraph& t, double x, double y, platform::EventType type = platform::EventType::LeftMouseDown,
                   int clicks = 1) {
    platform::Event e = platform::Event::mouse(type, {t.frame().x + x, t.frame().y + y});
    e.clickCount = clicks;
    return e;
}

// A press with the events the display has after it (drags, the release),
// which the thumbnail reads itself while it follows the press; what a press
// that did not follow them leaves goes to no one.
void press(KRViewOfGraph& t, double x, double y, std::initializer_list<platform::Event> then) {
    for (const platform::Event& e : then) platform::EventTracking::post(e);
    t.mouseDown(at(t, x, y));
    platform::EventTracking::resetForTesting();
}

void click(KRViewOfGraph& t, double x, double y) { press(t, x, y, {at(t, x, y, platform::EventType::LeftMouseUp)}); }

struct Chooser : KRViewOfGraphDelegate {
    int clicks = 0;
    void clickedOnGraphView(KRViewOfGraph&) override { ++clicks; }
};

}  // namespace

TEST_F(StripFixture, TheHoverButtonsActOnTheGraph) {
    struct Case {
        double x, y;  // a point on the button
        const char* after;
    } cases[] = {
        {10, 79, "B"},       // close
        {10, 12, "A  B"},    // add: a new, unnamed graph after this one
        {10, 34, "A A B"},   // clone, with the name
        {110, 79, "A B"},    // flag
    };
    for (const Case& c : cases) {
        makeDocument("AB");
        auto t = thumbnail(0);
        t->mouseEntered();
        click(*t, c.x, c.y);
        EXPECT_EQ(shape(), c.after) << c.x << "," << c.y;
    }
    EXPECT_TRUE(doc->listOfAllGraphs()[0]->flagged());
}

TEST_F(StripFixture, TheLastGraphCannotBeClosedAndAReleaseOffTheButtonDoesNothing) {
    makeDocument("A");
    auto t = thumbnail(0);
    t->mouseEntered();
    click(*t, 10, 79);
    EXPECT_EQ(doc->numberOfGraphs(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), "Can't delete the last graph");
    EXPECT_EQ(platform::Application::beepCount(), 1);

    // Pressed on add, released elsewhere: no graph is added.
    EXPECT_FALSE(t->mouseIsOverGraphic());  // released outside the tracking rectangle
    t->mouseEntered();
    press(*t, 10, 12,
          {at(*t, 60, 40, platform::EventType::LeftMouseDragged), at(*t, 60, 40, platform::EventType::LeftMouseUp)});
    EXPECT_FALSE(t->highlighted(KRViewOfGraph::Button::Add));
    EXPECT_EQ(doc->numberOfGraphs(), 1);
    // A read-only document offers no buttons but the gear.
    doc->banChanges();
    EXPECT_EQ(t->buttonAt({10, 12}), KRViewOfGraph::Button::None);
    EXPECT_EQ(t->buttonAt({110, 3}), KRViewOfGraph::Button::Gear);
}

TEST_F(StripFixture, AClickMakesTheGraphCurrentAndAMoveDragsItOntoTheStrip) {
    makeDocument("ABC");
    auto a = thumbnail(0);
    click(*a, 60, 40);  // pointer not over the picture: a plain click
    EXPECT_EQ(doc->currentGraph(), a->forDrawing());

    // Drag A past C: a scripted drag that ends on the strip right of everything.
    platform::DragStep step;
    step.target = strip.get();
    step.locationInWindow = {strip->width() - 1, 40};
    platform::DragSession::scriptNextDrag({step, step}, platform::DragEnding::Drop);
    a->mouseEntered();
    // A move within 6 points is still a click: B, clicked so, becomes current.
    auto b = thumbnail(1);
    b->mouseEntered();
    press(*b, 60, 40,
          {at(*b, 63, 42, platform::EventType::LeftMouseDragged), at(*b, 63, 42, platform::EventType::LeftMouseUp)});
    EXPECT_EQ(b->dragsStarted(), 0);
    EXPECT_EQ(doc->currentGraph(), b->forDrawing());
    // Past 6 points the graph is dragged; the drag session takes the rest of the press.
    press(*a, 60, 40,
          {at(*a, 63, 42, platform::EventType::LeftMouseDragged), at(*a, 70, 40, platform::EventType::LeftMouseDragged)});
    EXPECT_EQ(a->dragsStarted(), 1);
    EXPECT_EQ(shape(), "B C A");
    EXPECT_TRUE(platform::Pasteboard::dragPasteboard()->types().empty());  // cleared after the drag
}

TEST_F(StripFixture, TabMovesTheNameEditingAlongTheStripAndWrapsAround) {
    makeDocument("ABC");
    auto c = thumbnail(2);
    c->startEditingName();
    ASSERT_TRUE(c->currentlyEditingName());
    EXPECT_TRUE(c->editingField()->isTextSelected());
    c->editingField()->setStringValue("Z");
    c->editingField()->performEditingCommand("insertTab:");
    EXPECT_FALSE(c->currentlyEditingName());
    EXPECT_EQ(shape(), "A B Z");
    platform::RunLoop::main().drain();
    EXPECT_TRUE(thumbnail(0)->currentlyEditingName());  // after the last: the first

    thumbnail(0)->editingField()->performEditingCommand("insertBacktab:");
    platform::RunLoop::main().drain();
    EXPECT_TRUE(thumbnail(2)->currentlyEditingName());  // before the first: the last
    EXPECT_EQ(shape(), "A B Z");
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    EXPECT_EQ(shape(), "A B C");
}

TEST_F(StripFixture, AChooserThumbnailRegistersNoDragTypesAndReportsClicks) {
    makeDocument("A");
    EXPECT_FALSE(thumbnail(0)->registeredDraggedTypes().empty());
    Chooser chooser;
    KRViewOfGraph t;
    t.setDelegate(&chooser);
    t.setDrawing(doc->graphAtLocation(0));
    t.setFrame({0, 0, 120, 90});
    EXPECT_TRUE(t.registeredDraggedTypes().empty());
    click(t, 60, 40);
    EXPECT_EQ(chooser.clicks, 1);
    t.updateTrackingAreas();
    EXPECT_EQ(t.trackingBasedOnViewRect().width, 0);
}

TEST_F(StripFixture, CommandsDraggedOntoTheirOwnGraphAreRefused) {
    makeDocument("A");
    auto t = thumbnail(0);
    VQDragView row;
    row.setDelegate(&t->forDrawing()->commandController());
    platform::DraggingInfo info;
    info.source = &row;
    info.pasteboard = platform::Pasteboard::dragPasteboard();
    t->draggingEntered(info);
    EXPECT_TRUE(t->displayDragHighlight());
    EXPECT_FALSE(t->performDragOperation(info));
    EXPECT_FALSE(t->displayDragHighlight());
}

TEST_F(StripFixture, TheGearMenuOffersTheCloudItemsInDeveloperMode) {
    makeDocument("A");
    auto t = thumbnail(0);
    auto titles = [](const platform::Menu& m) {
        std::vector<std::string> out;
        for (const auto& i : m.items()) out.push_back(i->isSeparator() ? "-" : i->title());
        return out;
    };
    platform::Settings::remove(KRViewOfGraph::kDeveloperModeSetting);
    EXPECT_EQ(titles(*t->gearMenu()), (std::vector<std::string>{"Create a graph group", "Export...", "Copy Figure", "-"}));
    // A press on the gear pops the menu up beside it, for this card; then the gear is plain again.
    platform::Menu::resetForTesting();
    t->mouseEntered();
    click(*t, 113, 12);
    const platform::Menu::PopUp& shown = platform::Menu::lastPopUp();
    ASSERT_TRUE(shown.menu);
    EXPECT_EQ(shown.menu->title(), "Cloud");
    EXPECT_EQ(shown.view, t.get());
    ASSERT_TRUE(shown.locationInWindow);
    EXPECT_EQ(shown.locationInWindow->x, t->frame().x + 110 + 10);  // 10 points right of the gear's centre
    EXPECT_FALSE(t->highlighted(KRViewOfGraph::Button::Gear));
    platform::Settings::setBool(KRViewOfGraph::kDeveloperModeSetting, true);
    auto fresh = titles(*t->gearMenu());
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "Upload to cloud & copy URL"), fresh.end());
    doc->graphAtLocation(0)->setCloudInformation(platform::PropertyList::dictionary());
    auto online = titles(*t->gearMenu());
    EXPECT_NE(std::find(online.begin(), online.end(), "Remove from cloud"), online.end());
    EXPECT_EQ(online.back(), "View images that are online");
    platform::Settings::remove(KRViewOfGraph::kDeveloperModeSetting);
}
