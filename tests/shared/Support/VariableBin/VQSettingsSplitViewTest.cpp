#include "shared/Support/VariableBin/VQSettingsSplitView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Settings/Settings.h"
#include "platform/UI/Event.h"

namespace {

using platform::PropertyList;

// A panel laid out open: a header 20 high over a content view; a resizable
// one's content grows in height.
std::shared_ptr<VQSettingsView> panel(double contentHeight, bool open, bool resizable = true) {
    auto p = std::make_shared<VQSettingsView>();
    auto button = std::make_shared<platform::Button>();
    button->setState(open ? platform::Button::kOn : platform::Button::kOff);
    auto header = std::make_shared<platform::View>();
    header->setFrameSize(200, 20);
    auto content = std::make_shared<platform::View>();
    content->setFrameSize(200, contentHeight);
    if (resizable) content->setAutoresizingMask(platform::AutoresizingMask::kHeightSizable);
    p->setToggleButton(button);
    p->setTopView(header);
    p->setContentView(content);
    p->setFrameSize(200, 20 + contentHeight);
    return p;
}

struct SplitTest : ::testing::Test {
    // The panels in the order given, from the top (laid out bottom first, as
    // an interface file would: a larger y is higher).
    void build(double height, const std::vector<std::shared_ptr<VQSettingsView>>& panels) {
        split->setFrameSize(200, height);
        double y = 10000;
        for (const auto& p : panels) {
            p->setFrameOrigin({0, y});
            y -= 1000;
        }
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) split->addSubview(*it);
        window->setFrame({0, 0, 200, height});
        window->setContentView(split);
        split->awakeFromNib();
        all = panels;
    }
    std::vector<double> heights() const {
        std::vector<double> out;
        for (const auto& p : all) out.push_back(p->height());
        return out;
    }
    void click(VQSettingsView& p) { p.toggleButton()->click(); }
    // A press on the split view at y (its own coordinates, from the top), a
    // drag to `to` and the release.
    void dragAt(double y, double to) {
        const double h = split->height();
        platform::EventTracking::resetForTesting();
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {50, h - to}));
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {50, h - to}));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {50, h - y}));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<VQSettingsSplitView> split = std::make_shared<VQSettingsSplitView>();
    std::vector<std::shared_ptr<VQSettingsView>> all;
};

TEST_F(SplitTest, PanelsAreOrderedFromTheTopAndStackedWithDividers) {
    auto a = panel(80, true), b = panel(60, false), c = panel(100, true, false);
    build(500, {a, b, c});
    ASSERT_EQ(split->panels().size(), 3u);
    EXPECT_EQ(split->panels()[0], a.get());
    EXPECT_EQ(b->height(), 20);  // closed: the header's height
    EXPECT_EQ(a->height(), 100);
    EXPECT_EQ(b->frameOrigin().y, 101);
    EXPECT_EQ(c->frameOrigin().y, 122);
    // A fixed panel keeps its laid-out height; the space left goes to the last open panel.
    EXPECT_EQ(c->minimumHeight(), 120);
    EXPECT_EQ(c->maximumHeight(), 120);
    EXPECT_EQ(c->height(), 500 - 122 - 1);
    EXPECT_EQ(a->minimumHeight(), 100);
    EXPECT_EQ(a->maximumHeight(), 100000);
    auto d = panel(10, true);
    d->setMinHeight(30);
    d->setMinMaxSizes();
    EXPECT_EQ(d->minimumHeight(), 30);
}

TEST_F(SplitTest, AnOpenedPanelShrinksFirstAndOthersCloseOnlyWhenThatIsNotEnough) {
    auto a = panel(169, true), b = panel(169, true), c = panel(100, false);
    build(400, {a, b, c});
    EXPECT_EQ(heights(), (std::vector<double>{189, 189, 20}));
    click(*c);  // opens at 120, 100 too many
    EXPECT_EQ(heights(), (std::vector<double>{189, 109, 100}));

    auto p = panel(169, true), q = panel(169, true), r = panel(100, false);
    p->setMinHeight(150);
    q->setMinHeight(150);
    split = std::make_shared<VQSettingsSplitView>();
    build(400, {p, q, r});
    click(*r);
    EXPECT_FALSE(p->isOpen());  // closed from the top
    EXPECT_EQ(p->toggleButton()->state(), platform::Button::kOff);
    EXPECT_EQ(heights(), (std::vector<double>{20, 150, 100}));
}

TEST_F(SplitTest, AClosedPanelsHeightGoesToOnePanelBelowOrElseAbove) {
    auto a = panel(80, true), b = panel(177, true), c = panel(80, true), d = panel(80, true);
    build(500, {a, b, c, d});
    EXPECT_EQ(heights(), (std::vector<double>{100, 197, 100, 100}));
    click(*b);
    EXPECT_EQ(heights(), (std::vector<double>{100, 20, 277, 100}));

    auto p = panel(80, true), q = panel(177, true), r = panel(80, true, false), s = panel(80, true, false);
    split = std::make_shared<VQSettingsSplitView>();
    build(500, {p, q, r, s});
    click(*q);  // the panels below are at their maximum: the panel above takes it all
    EXPECT_EQ(heights(), (std::vector<double>{277, 20, 100, 100}));
}

TEST_F(SplitTest, DividersMoveHeightBetweenResizablePanels) {
    auto a = panel(130, true), b = panel(130, true);
    build(301, {a, b});
    EXPECT_EQ(heights(), (std::vector<double>{150, 150}));
    dragAt(151 - 3, 131);  // 3 points from the top of b: not the divider
    EXPECT_EQ(heights(), (std::vector<double>{150, 150}));
    dragAt(151 - 2, 131);  // up by 20 from b's top: a gives, b takes
    EXPECT_EQ(heights(), (std::vector<double>{130, 170}));
    EXPECT_EQ(b->frameOrigin().y, 131);
    EXPECT_GT(window->cursorRectInvalidations(), 0);

    auto fixed = panel(100, true, false), grows = panel(100, true);
    split = std::make_shared<VQSettingsSplitView>();
    build(300, {fixed, grows});
    const auto before = heights();
    dragAt(121, 136);  // down, with no resizable panel above: nothing
    EXPECT_EQ(heights(), before);
}

TEST_F(SplitTest, TheWindowsResizeIsTakenByTheLastOpenPanels) {
    auto a = panel(130, true), b = panel(130, true), c = panel(60, false);
    build(322, {a, b, c});
    EXPECT_EQ(heights(), (std::vector<double>{150, 150, 20}));
    split->setFrameSize(200, 372);
    EXPECT_EQ(heights(), (std::vector<double>{150, 200, 20}));
    // 200 less: both shrink to 100, b closes and a gets back what b freed beyond the need.
    split->setFrameSize(200, 172);
    EXPECT_EQ(heights(), (std::vector<double>{130, 20, 20}));
    EXPECT_FALSE(b->isOpen());
}

TEST_F(SplitTest, HeightsAreSavedAndRestored) {
    auto a = panel(130, true), b = panel(60, false), c = panel(100, true), d = panel(60, false);
    build(1000, {a, b, c, d});
    a->setHeight(150);
    c->setHeight(120);
    split->resetViews();
    const PropertyList saved = split->currentHeights();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(saved.asArray()[0].get("Open")->asBool());
    EXPECT_EQ(saved.asArray()[0].get("Height")->asReal(), 150);
    EXPECT_FALSE(saved.asArray()[1].get("Open")->asBool());
    platform::Settings::resetForTesting();
    split->saveCurrentHeights("Test Panel Heights");

    click(*a);
    click(*c);
    EXPECT_FALSE(a->isOpen());
    split->setCurrentHeights(saved);
    EXPECT_TRUE(a->isOpen() && c->isOpen());
    EXPECT_FALSE(b->isOpen() || d->isOpen());  // a closed entry leaves its panel as it is
    EXPECT_EQ(a->height(), 150);
    EXPECT_EQ(c->height(), 120);

    // Stored heights of the wrong shape are ignored.
    click(*a);
    for (const PropertyList& wrong : {PropertyList::string("150"), PropertyList::array({saved.asArray()[0]}),
                                      PropertyList::array({PropertyList::integer(1), saved.asArray()[0],
                                                           saved.asArray()[2], saved.asArray()[3]})})
        split->setCurrentHeights(wrong);
    EXPECT_FALSE(a->isOpen());
    split->restoreCurrentHeights("Test Panel Heights");
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(a->height(), 150);
    platform::Settings::resetForTesting();
}

TEST_F(SplitTest, CursorRectanglesMarkTheDividersThatMove) {
    auto a = panel(100, true, false), b = panel(130, true), c = panel(100, true, false);
    build(400, {a, b, c});
    const auto rects = split->resetCursorRects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects[0].cursor, VQSettingsSplitView::Cursor::ResizeDown);
    EXPECT_EQ(rects[0].rect, (platform::GraphicsRect{0, b->frameOrigin().y - 2, 200, 5}));
    // The pointer takes the divider's shape there, and none beside it.
    EXPECT_EQ(split->cursorAtPoint({50, b->frameOrigin().y}), platform::Cursor::ResizeDown);
    EXPECT_EQ(split->cursorAtPoint({50, b->frameOrigin().y + 20}), std::nullopt);
    EXPECT_TRUE(std::make_shared<VQSettingsSplitView>()->resetCursorRects().empty());
}

}  // namespace
