// A tab view with its pages: only the selected tab's page shows, the strip
// along the top takes presses that select a tab (and tell the owner), the
// pages keep to the area under it; a tab view without tabs shown is its
// owner's to switch.
#include "platform/UI/TabView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/UI/Event.h"

namespace TabViewTest {

using platform::GraphicsRect;
using platform::TabView;

struct Pages {
    Pages() {
        window->setContentView(root);
        root->setFrame({0, 0, 300, 200});
        tabs->setShowsTabs(true);
        tabs->setFrame({0, 20, 300, 150});
        root->addSubview(tabs);
        for (const char* title : {"Data", "Line", "Error bars"}) {
            auto page = std::make_shared<platform::View>();
            pages.push_back(page);
            tabs->addTab(std::string(title), title, page);
        }
        tabs->setDidSelect([this](TabView&, int index) { told.push_back(index); });
    }
    std::vector<bool> shown() const {
        std::vector<bool> all;
        for (const auto& page : pages) all.push_back(!page->isHidden());
        return all;
    }
    // A press in the middle of the rectangle (the tab view's coordinates).
    void pressAt(const GraphicsRect& r) {
        const platform::GraphicsPoint at = tabs->convertPointToView({r.x + r.width / 2, r.y + r.height / 2}, nullptr);
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, at));
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> root = std::make_shared<platform::View>();
    std::shared_ptr<TabView> tabs = std::make_shared<TabView>();
    std::vector<std::shared_ptr<platform::View>> pages;
    std::vector<int> told;
};

TEST(TabView, OnlyTheSelectedPageShowsUnderTheStrip) {
    Pages p;
    EXPECT_EQ(p.tabs->indexOfSelectedTab(), 0) << "the first tab is open first";
    EXPECT_EQ(p.shown(), (std::vector<bool>{true, false, false}));
    const GraphicsRect content = p.tabs->contentRect();
    EXPECT_EQ(p.tabs->stripHeight(), TabView::kTabRowHeight) << "three tabs fit in one row";
    EXPECT_EQ(content, (GraphicsRect{0, 0, 300, 150 - TabView::kTabRowHeight}));
    for (const auto& page : p.pages) EXPECT_EQ(page->frame(), content);
    // The tabs lie side by side in the strip, above the pages, from its left end.
    EXPECT_DOUBLE_EQ(p.tabs->tabRect(0).x, 0);
    for (int i = 0; i < p.tabs->numberOfTabs(); ++i) {
        const GraphicsRect tab = p.tabs->tabRect(i);
        EXPECT_DOUBLE_EQ(tab.y, content.height);
        EXPECT_DOUBLE_EQ(tab.height, TabView::kTabRowHeight);
        EXPECT_DOUBLE_EQ(tab.width, TabView::widthOfTab(p.tabs->tabAtIndex(i).label));
        if (i > 0) {
            EXPECT_DOUBLE_EQ(tab.x, p.tabs->tabRect(i - 1).x + p.tabs->tabRect(i - 1).width);
        }
    }
    EXPECT_EQ(p.tabs->tabRect(3), (GraphicsRect{})) << "no such tab";
    EXPECT_EQ(p.tabs->indexOfTabWithIdentifier("Error bars"), 2);
    EXPECT_EQ(p.tabs->indexOfTabWithIdentifier("Axes"), -1);

    // Taller, the pages keep to the strip's underside.
    p.tabs->setFrameSize(300, 190);
    EXPECT_EQ(p.pages[1]->frame(), (GraphicsRect{0, 40, 300, 150 - TabView::kTabRowHeight}));
}

TEST(TabView, TabsThatDoNotFitInARowWrapToTheNext) {
    const std::vector<std::string> groups{"Data", "Markers", "Line", "Fill", "Error bars", "Labels", "Legend", "Axes"};
    EXPECT_EQ(TabView::stripHeight(groups, 300), 2 * TabView::kTabRowHeight);
    EXPECT_EQ(TabView::stripHeight(groups, 1000), TabView::kTabRowHeight);
    EXPECT_EQ(TabView::stripHeight({}, 300), 0);
    TabView tabs;
    tabs.setShowsTabs(true);
    tabs.setFrame({0, 0, 300, 200});
    for (const std::string& group : groups) tabs.addTab(group, group, std::make_shared<platform::View>());
    // Every page under both rows, whatever the row count was when it was added.
    for (int i = 0; i < tabs.numberOfTabs(); ++i)
        EXPECT_EQ(tabs.tabAtIndex(i).page->frame(), (GraphicsRect{0, 0, 300, 200 - 2 * TabView::kTabRowHeight}));
    // The first row at the top, the second under it starting at the left again; none past the right end.
    const int wrapped = tabs.indexOfTabWithIdentifier("Error bars");
    EXPECT_DOUBLE_EQ(tabs.tabRect(0).y, 200 - TabView::kTabRowHeight);
    EXPECT_DOUBLE_EQ(tabs.tabRect(wrapped).y, 200 - 2 * TabView::kTabRowHeight);
    EXPECT_DOUBLE_EQ(tabs.tabRect(wrapped).x, 0);
    for (int i = 0; i < tabs.numberOfTabs(); ++i) EXPECT_LE(tabs.tabRect(i).x + tabs.tabRect(i).width, 300) << i;
}

TEST(TabView, APressOnATabSelectsItAndTellsTheOwner) {
    Pages p;
    p.pressAt(p.tabs->tabRect(2));
    EXPECT_EQ(p.tabs->indexOfSelectedTab(), 2);
    EXPECT_EQ(p.shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(p.told, (std::vector<int>{2}));
    // The same tab again: still told, nothing changes.
    p.pressAt(p.tabs->tabRect(2));
    EXPECT_EQ(p.told, (std::vector<int>{2, 2}));
    EXPECT_EQ(p.tabs->selectionChangeCount(), 1);
    // A press on the strip beside the tabs, or on a page, selects nothing.
    const GraphicsRect last = p.tabs->tabRect(2);
    p.pressAt({last.x + last.width + 5, last.y, 10, last.height});
    p.pressAt({10, 10, 10, 10});
    EXPECT_EQ(p.tabs->indexOfSelectedTab(), 2);
    EXPECT_EQ(p.told.size(), 2u);
    // The owner's own switch is no user's: nobody is told.
    p.tabs->selectTabAtIndex(0);
    EXPECT_EQ(p.shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p.told.size(), 2u);
    p.tabs->userSelects(7);
    EXPECT_EQ(p.tabs->indexOfSelectedTab(), 0);
}

TEST(TabView, WithoutItsTabsShownThePagesFillItAndTheStripTakesNoPress) {
    Pages p;
    p.tabs->setShowsTabs(false);
    EXPECT_EQ(p.tabs->contentRect(), p.tabs->bounds());
    EXPECT_EQ(p.tabs->tabRect(1), (GraphicsRect{}));
    p.pressAt({100, 140, 10, 10});
    EXPECT_EQ(p.tabs->indexOfSelectedTab(), 0);
    EXPECT_TRUE(p.told.empty());
}

// A tab view that fits its shown page: as tall as the strip and that page,
// its top kept on a change of tab, what lies under it following its bottom
// edge, and the owner told by how much it grew or shrank.
TEST(TabView, ATabViewFittingItsPageFollowsTheShownPage) {
    auto window = std::make_shared<platform::Window>();
    auto root = std::make_shared<platform::View>();
    window->setContentView(root);
    root->setFrame({0, 0, 300, 400});
    auto tabs = std::make_shared<TabView>();
    tabs->setShowsTabs(true);
    tabs->setFitsShownPage(true);
    tabs->setFrame({0, 350, 300, 0});  // its top at 350
    const double heights[] = {44, 220, 22};
    for (int i = 0; i < 3; ++i) {
        auto page = std::make_shared<platform::View>();
        page->setFrame({0, 0, 300, heights[i]});
        tabs->addTab("page " + std::to_string(i), "P" + std::to_string(i), page);
    }
    root->addSubview(tabs);
    auto below = std::make_shared<platform::View>(), above = std::make_shared<platform::View>();
    below->setFrame({0, 350 - 26 - 44 - 30, 300, 30});  // right under the tab view
    above->setFrame({0, 360, 300, 30});
    root->addSubview(below);
    root->addSubview(above);
    std::vector<double> grown;
    tabs->setDidResize([&grown](TabView&, double by) { grown.push_back(by); });
    EXPECT_EQ(tabs->frame(), (GraphicsRect{0, 350 - 26 - 44, 300, 26 + 44}));
    struct Step {
        int tab;
        double height, grew;
    };
    for (const Step& step : {Step{1, 26 + 220, 176}, Step{2, 26 + 22, -198}, Step{2, 26 + 22, 0}, Step{0, 26 + 44, 22}}) {
        const size_t told = grown.size();
        tabs->userSelects(step.tab);
        const GraphicsRect now = tabs->frame();
        EXPECT_DOUBLE_EQ(now.y + now.height, 350) << "the top edge stays, tab " << step.tab;
        EXPECT_DOUBLE_EQ(now.height, step.height) << step.tab;
        EXPECT_DOUBLE_EQ(tabs->heightShowing(step.tab), step.height);
        EXPECT_EQ(tabs->contentRect().height, step.height - 26);
        EXPECT_EQ(tabs->tabAtIndex(step.tab).page->frame(), tabs->contentRect());
        // The view under the tabs sits right under them; the one above stays.
        EXPECT_DOUBLE_EQ(below->frame().y + below->frame().height, now.y) << step.tab;
        EXPECT_DOUBLE_EQ(above->frame().y, 360);
        if (step.grew == 0) {
            EXPECT_EQ(grown.size(), told) << "an unchanged height tells nothing";
        } else {
            ASSERT_EQ(grown.size(), told + 1);
            EXPECT_DOUBLE_EQ(grown.back(), step.grew);
        }
    }
    // A hidden page keeps its own height, hanging from the strip's underside.
    const GraphicsRect under = tabs->contentRect();
    EXPECT_EQ(tabs->tabAtIndex(1).page->frame(), (GraphicsRect{0, under.y + under.height - 220, 300, 220}));
    EXPECT_DOUBLE_EQ(tabs->heightShowing(7), 0);
}

}  // namespace TabViewTest
