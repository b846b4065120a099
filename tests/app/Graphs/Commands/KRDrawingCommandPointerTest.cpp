/*
 * Checks how pixel positions become text in axis units, how points offered by other commands
 * attract the pointer, and what a hit test reports. The drawing info carries the shift and scale
 * of both axes, and pixels are divided by the scale to give axis values. Snapping is one static
 * switch for all commands, so tests that turn it on depend on its being reset afterwards.
 */
#include <gtest/gtest.h>

#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using graph_test::CountingCommand;
using graph_test::screenInfo;

struct PointerTest : ::testing::Test, CommandFixture {
    std::shared_ptr<CountingCommand> me = add();
    // The switch is static and would outlast the test. TearDown also runs after a failed
    // assertion.
    void TearDown() override { KRDrawingCommand::setSnapToGridOn(false); }
    std::shared_ptr<CountingCommand> offering(_Point2D p) {
        auto c = add();
        c->offers = p;
        return c;
    }
};

TEST_F(PointerTest, NumbersAreWrittenAtTheRoundingOfTheScale) {
    auto info = screenInfo(2);
    // At 2 pixels per unit, 21 gives 10.5 and 20.37 gives 10.185, written as 10.2. The extra
    // "Scale" of 2 below makes the rounding finer: 10.19.
    EXPECT_EQ(me->stringFromPixelPoint(_Point2D{21, 20.37}, *info), "10.5,10.2");
    platform::PropertyList extra = platform::PropertyList::dictionary();
    extra.set("Scale", platform::PropertyList::real(2));
    EXPECT_EQ(me->stringFromPixelPoint(_Point2D{21, 20.37}, *info, extra), "10.5,10.19");
    EXPECT_EQ(me->stringFromPixelX(21, *info), "10.5");
}

TEST_F(PointerTest, WithSnappingOffBothFormsAgreeAndNothingAttracts) {
    // The offer is in axis units: 10.4 lies at pixel 20.8, only 0.2 pixels from the pointer, so it
    // would win if snapping were on.
    offering(_Point2D{10.4, 10.4});
    auto info = screenInfo(2);
    EXPECT_EQ(me->stringFromPixelPoint(_Point2D{21, 21}, *info),
              me->stringFromPixelPointInfoAllowSnapping(_Point2D{21, 21}, *info, false));
    EXPECT_EQ(me->stringFromPixelPoint(_Point2D{21, 21}, *info), "10.5,10.5");
    KRDrawingCommand::setSnapToGridOn(true);
    EXPECT_EQ(me->stringFromPixelPoint(_Point2D{21, 21}, *info), "10.4,10.4");
    EXPECT_EQ(me->stringFromPixelPointInfoAllowSnapping(_Point2D{21, 21}, *info, false), "10.5,10.5");
}

TEST_F(PointerTest, ClosestOfferWinsAndTiesGoToTheEarlierCommand) {
    KRDrawingCommand::setSnapToGridOn(true);
    auto info = screenInfo(2);
    offering(_Point2D{0, 2});    // 4 pixels away
    offering(_Point2D{1, 0});    // 2 pixels away
    offering(_Point2D{0, -1});   // also 2 pixels away, later in the list
    auto p = me->snapToPoint(_Point2D{0, 0}, *info);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
}

TEST_F(PointerTest, OtherAxesAndHiddenCommandsNeverAttract) {
    KRDrawingCommand::setSnapToGridOn(true);
    auto info = screenInfo(2);
    // This offer is 10 pixels away in each direction, the two below 0.2 pixels. It can win only
    // because those are skipped.
    auto far = offering(_Point2D{5, 5});
    auto otherAxis = offering(_Point2D{0.1, 0});
    otherAxis->setAxisWithXCountYCount(1, 0);
    otherAxis->moveToXAxisYAxis(1, 0);
    auto hidden = offering(_Point2D{0, 0.1});
    doc.inStream([&] { hidden->setHidden(true); });
    auto p = me->snapToPoint(_Point2D{0, 0}, *info);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
}

TEST_F(PointerTest, DateAxisIsSnappedToANiceDateWhateverTheSnappingSetting) {
    me->usesDates = true;
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 1.0 / 3600);  // one pixel an hour
    // With y at 2 pixels per unit, 21 reads as 10.5: the date axis does not change how y is
    // written.
    info->setYLinearShiftScale(0, 2);
    info->setFinalScale(1);
    // 438000.2 hours after 1970: snapped to the day boundary 438000 hours.
    const std::string date = VQNumberFormatter::convertFromDate(438000.0 * 3600);
    // Guards the test itself: if both times were written alike, the snapping would not show.
    EXPECT_NE(date, VQNumberFormatter::convertFromDate(438000.2 * 3600));
    EXPECT_EQ(me->stringFromPixelPointInfoAllowSnapping(_Point2D{438000.2, 21}, *info, false), date + ",10.5");
    EXPECT_EQ(me->stringFromPixelX(438000.2, *info), date);
}

// An additional x axis that is a date axis.
class DateSplitAxis : public cartesian_test::StandInSplitAxisBase {
public:
    bool isDateAxis() const override { return true; }
};

TEST(KRDrawingCommandPointer, ReadsOutInTheUnitsOfTheAxisTheCommandIsOn) {
    CommandFixture f;
    auto axis = DataDrawingCommand::createNewFor<DateSplitAxis>(f.graph.get());
    f.graph->appendCommand(axis);
    auto onSplit = f.add();
    auto onMain = f.add();
    // Both commands get the same choice of axes, one additional x axis, but only onSplit is moved
    // to it. The same pixel must then read as a date for one and as a number for the other.
    for (const auto& c : {onSplit, onMain}) c->setAxisWithXCountYCount(1, 0);
    onSplit->moveToXAxisYAxis(1, 0);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 1.0 / 3600);
    EXPECT_EQ(onSplit->stringFromPixelX(438000.2, *info), VQNumberFormatter::convertFromDate(438000.0 * 3600));
    // 438000.2 * 3600 is 1576800720. One pixel covers 3600 units, so the number is written rounded
    // to 1576800700.
    EXPECT_EQ(onMain->stringFromPixelX(438000.2, *info),
              VQNumberFormatter::createWithSignificantDigits(12)->convertNumber(1576800700));
}

TEST_F(PointerTest, CommonHitInformationNeedsAScreenDrawing) {
    platform::PropertyList hit = platform::PropertyList::dictionary();
    me->addCommonHitTestForPoint(_Point2D{20, 40}, platform::PropertyList(), hit);
    EXPECT_EQ(hit, platform::PropertyList::dictionary());

    KRClickRegions r;
    // The drawing leaves the info that hit tests need. At scaling 2 the pixel (20, 40) becomes X
    // 10 and Y 20, while "Point" keeps the pixels.
    me->drawingObjectForScale(screenInfo(2), 1, r);
    me->addCommonHitTestForPoint(_Point2D{20, 40}, platform::PropertyList::string("click"), hit);
    EXPECT_EQ(hit.get("Point")->asString(), "{20, 40}");
    EXPECT_EQ(hit.get("X Axis")->asInteger(), 0);
    EXPECT_EQ(hit.get("Y Axis")->asInteger(), 0);
    EXPECT_EQ(hit.get("Event")->asString(), "click");
    EXPECT_DOUBLE_EQ(hit.get("X")->asReal(), 10);
    EXPECT_DOUBLE_EQ(hit.get("Y")->asReal(), 20);
}

}  // namespace
