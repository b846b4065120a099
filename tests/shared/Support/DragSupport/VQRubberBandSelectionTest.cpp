#include "shared/Support/DragSupport/VQRubberBandSelection.h"

#include <gtest/gtest.h>

#include <map>

#include "shared/Support/DragSupport/VQViewListRubberbandWindow.h"
#include "tests/shared/Support/DragSupport/ListViewTestSupport.h"

namespace drag_test {
namespace {

using platform::Event;
using platform::EventType;

// Logs "+i" and "-i" for the subviews the band selects and deselects.
struct BandLog : VQRubberBandDelegate {
    bool answersRubberBandNotices() const override { return true; }
    void selectedWithRubberband(platform::View& v) override { log.push_back("+" + std::to_string(index.at(&v))); }
    void deselectedWithRubberband(platform::View& v) override { log.push_back("-" + std::to_string(index.at(&v))); }
    std::map<const platform::View*, int> index;
    std::vector<std::string> log;
};

struct BandTest : ShownList {
    void rows(int count) {
        std::vector<std::shared_ptr<ViewEntry>> all;
        for (int i = 0; i < count; ++i) all.push_back(V(std::string(1, char('a' + i))));
        show(all);
        for (int i = 0; i < count; ++i) log.index[at(size_t(i))->view.get()] = i;
    }
    // The press at (250, 1) of the list, the posted moves (list coordinates)
    // and a release where the last one ended.
    bool band(const std::vector<platform::GraphicsPoint>& moves, bool timeOutsBetween = false) {
        for (const auto& p : moves) {
            platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, inList(*viewList, p.y, p.x)));
            if (timeOutsBetween) platform::EventTracking::postTimeOut();
        }
        VQRubberBandSelection b([] { return platform::EventTracking::gestureTime(); });
        b.setView(viewList.get());
        b.setDelegate(&log);
        const bool shown = b.handleClick(Event::mouse(EventType::LeftMouseDown, inList(*viewList, 1, 250)));
        windowsShown = b.windowShownCount();
        return shown;
    }
    BandLog log;
    int windowsShown = 0;
};

TEST_F(BandTest, APressThatDoesNotMoveFarIsAPlainClick) {
    rows(3);
    EXPECT_FALSE(band({{245, 11}, {240, 6}}));  // never more than 10 points from the press
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(windowsShown, 0);
}

TEST_F(BandTest, RowsJoinAndLeaveAsTheBandGrowsAndShrinks) {
    rows(3);
    EXPECT_TRUE(band({{239, 1}, {150, 30}, {150, 50}, {150, 20}}));
    EXPECT_EQ(log.log, (std::vector<std::string>{"+0", "+1", "+2", "-1", "-2"}));
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(BandTest, RowsSelectedBeforeThePressAreNeverTouched) {
    rows(3);
    at(1)->view->setEntryIsSelected(true);
    band({{239, 1}, {150, 50}, {150, 12}});
    EXPECT_EQ(log.log, (std::vector<std::string>{"+0", "+2", "-2"}));
}

TEST_F(BandTest, ComingBackNearThePressHidesTheBandAndKeepsTheSelection) {
    rows(3);
    band({{239, 1}, {150, 30}, {245, 5}, {150, 30}});
    EXPECT_EQ(log.log, (std::vector<std::string>{"+0", "+1"}));
    EXPECT_EQ(windowsShown, 2);
}

TEST_F(BandTest, TheEmptySpaceOnTheRightOfARowDoesNotCount) {
    rows(2);
    at(0)->view->setEmptySpaceOnRight(40);  // the frame reaches 242 in the list, the box 202
    band({{239, 1}, {210, 10}});
    EXPECT_TRUE(log.log.empty());
    band({{239, 1}, {150, 10}});
    EXPECT_EQ(log.log, (std::vector<std::string>{"+0"}));
}

TEST_F(BandTest, AnEmptyListShowsTheBandAndSelectsNothing) {
    rows(0);
    EXPECT_TRUE(band({{150, 30}}));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_TRUE(log.log.empty());
}

TEST_F(BandTest, HoldingTheMouseBelowTheListScrollsFasterFurtherBelow) {
    scroll->setContentSize(300, 100);  // 100 points of 20 rows are in sight
    rows(20);
    // Five waits of 0.02 s with the mouse b points below the visible edge:
    // a first step of one point, four steps of 0.16 x (20 + b) rounded plus
    // one, and a last step of one point when the mouse goes up.
    struct Case {
        double below;
        double scrolled;
    } cases[] = {{5, 1 + 4 * 5 + 1}, {30, 1 + 4 * 9 + 1}};
    for (const Case& c : cases) {
        scroll->contentView()->scrollToPoint({0, 0});
        platform::EventTracking::resetForTesting();
        const double y = 100 + c.below;  // list coordinates: the visible part ends at 100
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, inList(*viewList, y, 150)));
        for (int i = 0; i < 5; ++i) platform::EventTracking::postTimeOut();
        VQRubberBandSelection b([] { return platform::EventTracking::gestureTime(); });
        b.setView(viewList.get());
        b.handleClick(Event::mouse(EventType::LeftMouseDown, inList(*viewList, 1, 250)));
        EXPECT_EQ(scroll->contentView()->bounds().y, c.scrolled) << c.below;
    }
}

TEST(RubberBand, AViewOutsideAScrollViewNeverScrollsAndDrawsEveryEdge) {
    platform::View plain;
    plain.setFrameSize(100, 100);
    VQRubberBandSelection band;
    band.setView(&plain);
    band.setCursorLocationInView({60, 70});
    EXPECT_FALSE(band.moveViewIfNecessary());
    band.createRubberBandWindow();
    ASSERT_NE(band.rubberBandWindow(), nullptr);
    const auto& content = *band.rubberBandWindow()->myContent();
    EXPECT_TRUE(content.drawXmin() && content.drawYmin() && content.drawXmax() && content.drawYmax());
    EXPECT_FALSE(band.rubberBandWindow()->isOpaque());
    EXPECT_EQ(band.bandRectInView(), (platform::GraphicsRect{0, 0, 60, 70}));
}

TEST_F(BandTest, TheListSelectsThroughTheBandFromABackgroundPress) {
    rows(3);
    list->selectEntry(at(2));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, inList(*viewList, 1, 239)));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, inList(*viewList, 30, 150)));
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, inList(*viewList, 1, 250)));
    EXPECT_EQ(selected(), (std::vector<std::string>{"a", "b"}));  // the press cleared c first
    EXPECT_TRUE(at(0)->view->entryIsSelected());
    EXPECT_FALSE(at(2)->view->entryIsSelected());
}

}  // namespace
}  // namespace drag_test
