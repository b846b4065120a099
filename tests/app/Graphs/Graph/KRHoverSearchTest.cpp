// The hover search over drawn commands (radius, order, Magnify commands
// first, "Stop searching", the axis rectangle) and the bubble's placement.
#include "app/Graphs/Graph/KRHoverSearch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Settings/Settings.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {

using PL = platform::PropertyList;

// Answers with a scripted answer, or none; remembers the radius it was given.
class Answering : public KRDrawingCommand {
public:
    std::string className() const override { return "Answering"; }
    std::string type() const override { return "Answering"; }
    // Records the radius before answering, so a test can tell both whether a command was asked and
    // how far the search still looked at that moment.
    PL hoverInfoForPoint(_Point2D, double maximumDistance, const VQ1DAdezDrawingInfo&) override {
        asked.push_back(maximumDistance);
        return answer;
    }
    PL hoverInfoInside(const VQRect& rect, double, const VQ1DAdezDrawingInfo&) override {
        insideAsked.push_back(rect);
        return inside;
    }
    bool isMagnifyCommand() const override { return magnify; }
    bool shouldDrawAboveEverything() const override { return above; }

    // Left unset, an answer is no dictionary, which the search takes as nothing found.
    PL answer, inside;
    bool magnify = false, above = false;
    std::vector<double> asked;
    std::vector<VQRect> insideAsked;
};

PL answerAt(double x, double y, std::optional<double> distance, const std::string& info = "item") {
    PL a = PL::dictionary();
    a.set("Point", PL::string(KRSingleAxisCommand::pointText({x, y})));
    a.set("Info", PL::string(info));
    if (distance) a.set("Distance", PL::real(*distance));
    return a;
}

// Owns the scripted commands and hands the search raw pointers to them. A reference from add()
// stays valid while more commands are added, because the vector holds pointers and growing it does
// not move the commands. Commands added later lie on top. They share one drawing info whose axis
// rectangle runs from 0 to 100 both ways, so a test point must lie inside it for plain commands to
// be asked.
struct Search {
    std::vector<std::shared_ptr<Answering>> owned;
    std::vector<DataDrawingCommand*> list;
    std::shared_ptr<VQ1DAdezDrawingInfo> info = std::make_shared<VQ1DAdezDrawingInfo>();

    Search() { info->setAxisRect({0, 0, 100, 100}); }
    Answering& add() {
        owned.push_back(std::make_shared<Answering>());
        list.push_back(owned.back().get());
        return *owned.back();
    }
    PL run(_Point2D p, double scale = 1) {
        return KRHoverSearch::bestAnswer(list, [this](DataDrawingCommand&) { return info; }, p, scale);
    }
};

TEST(KRHoverSearch, TheTopmostCommandIsAskedFirstAndItsDistanceBoundsTheOthers) {
    Search s;
    Answering& lower = s.add();
    Answering& upper = s.add();
    upper.answer = answerAt(10, 10, 8, "upper");
    lower.answer = answerAt(11, 11, 3, "lower");
    PL best = s.run({12, 12}, 2);
    ASSERT_EQ(upper.asked.size(), 1u);
    EXPECT_DOUBLE_EQ(upper.asked[0], 30) << "60 screen units at scale 2";
    ASSERT_EQ(lower.asked.size(), 1u);
    EXPECT_DOUBLE_EQ(lower.asked[0], 8);
    EXPECT_EQ(best.get("Info")->asString(), "lower");

    // Without "Distance" the distance is measured from "Point"; an item under
    // the pointer ends the search.
    Search t;
    Answering& never = t.add();
    Answering& exact = t.add();
    exact.answer = answerAt(5, 5, std::nullopt, "exact");
    EXPECT_EQ(t.run({5, 5}).get("Info")->asString(), "exact");
    EXPECT_TRUE(never.asked.empty());
}

TEST(KRHoverSearch, MagnifyCommandsAboveEverythingComeFirstAndMayStopTheSearch) {
    Search s;
    Answering& plain = s.add();
    Answering& magnifier = s.add();
    Answering& top = s.add();
    magnifier.magnify = magnifier.above = true;
    magnifier.answer = answerAt(1, 1, 0, "magnified");
    top.answer = answerAt(2, 2, 1, "top");
    // The magnifier is asked in a first pass although top lies above it, and its distance 0
    // becomes the radius of the second pass. top then answers with distance 1 and still wins, so
    // the search takes the answer as it comes and leaves it to the command to keep within the
    // radius.
    PL best = s.run({1, 1});
    // The first pass ends at distance 0, the second still runs with radius 0.
    ASSERT_EQ(top.asked.size(), 1u);
    EXPECT_DOUBLE_EQ(top.asked[0], 0);
    EXPECT_EQ(best.get("Info")->asString(), "top");
    EXPECT_EQ(magnifier.asked.size(), 1u) << "not asked again in the second pass";

    // With this text in the answer the search ends after the first pass. The recorded calls are
    // cleared next because they add up over runs, and an old entry would look like a new call.
    magnifier.answer.set("Stop searching", PL::string("YES"));
    top.asked.clear();
    plain.asked.clear();
    EXPECT_EQ(s.run({1, 1}).get("Info")->asString(), "magnified");
    EXPECT_TRUE(top.asked.empty());
    EXPECT_TRUE(plain.asked.empty());
}

TEST(KRHoverSearch, CommandsOutsideTheirAxisRectangleAreNotAskedUnlessTheyMagnify) {
    Search s;
    Answering& plain = s.add();
    Answering& magnifier = s.add();
    magnifier.magnify = true;
    plain.answer = answerAt(150, 150, 1);
    // (150, 150) lies outside the rectangle of 0 to 100. The magnifier is asked there but has no
    // answer, so the result is empty even though plain had one ready.
    EXPECT_FALSE(s.run({150, 150}).isDictionary());
    EXPECT_TRUE(plain.asked.empty());
    EXPECT_EQ(magnifier.asked.size(), 1u);
    // With an empty list the function that finds the drawing info is not called, so a null one
    // will do.
    EXPECT_FALSE(KRHoverSearch::bestAnswer({}, nullptr, {0, 0}, 1).isDictionary()) << "no drawn command";
}

TEST(KRHoverSearch, TheBubblePointsAtTheItemAndStaysOnTheScreen) {
    auto wide = KRHoverSearch::bubble({100, 100}, "y = 3", 2000);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->count(), 2u);
    // Bounding rectangles include the outline's stroke (up to 2 units).
    constexpr double kStroke = 2;
    const VQRect body = wide->objectAtIndex(0)->boundingRectangle();
    EXPECT_NEAR(body.x, 100, kStroke);
    EXPECT_NEAR(body.y, 100, kStroke) << "the tip is at the item";
    const double width = body.width;

    // Near the right edge the body moves left and ends exactly at the edge.
    const double edge = 100 + width - 20;
    // The edge leaves the body 20 units short of the room it needs to the right of the item, so it
    // has to shift left by about 20.
    auto moved = KRHoverSearch::bubble({100, 100}, "y = 3", edge);
    ASSERT_TRUE(moved);
    const VQRect shifted = moved->objectAtIndex(0)->boundingRectangle();
    EXPECT_NEAR(shifted.x + shifted.width, edge, kStroke);
    EXPECT_LT(shifted.x, 100);

    // An item at 20000 is far past the screen edge at 2000 and gets no bubble at all.
    EXPECT_FALSE(KRHoverSearch::bubble({20000, 0}, "far", 2000));
}

TEST(KRHoverSearch, TheGraphPlacesTheBubbleOfTheNearestItemOnTheScreen) {
    cartesian_test::GraphFixture f;
    auto c = DataDrawingCommand::createNewFor<Answering>(f.graph.get());
    f.graph->appendCommand(c);
    KRDrawingView view{{400, 300}};
    f.graph->setDrawView(&view);
    // The drawing has to be made first: lastDrawInfo() and the axis rectangle read below come from
    // it.
    f.graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    const VQRect axis = f.graph->lastDrawInfo()->objectAtIJ(0, 0)->axisRect();
    const _Point2D item{axis.x + 10, axis.y + 10};
    c->answer = answerAt(item.x, item.y, 2, "near");
    c->answer.set("Serial", PL::string("row 3"));
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{500, 400}, {0, 0, 1920, 1080}});
    auto result = f.graph->hoverInfoFor(view, {item.x + 1, item.y + 1}, 1, {0, 0});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->serial, "row 3");
    const VQRect body = result->graphic->objectAtIndex(0)->boundingRectangle();
    // The view sits at (500, 400) on the screen, so the bubble's place is the item plus that
    // offset; the pointer, one unit off the item, does not count.
    EXPECT_NEAR(body.x, item.x + 500, 2);
    EXPECT_NEAR(body.y, item.y + 400, 2);
}

// Inside the loupe every item of the drawn commands gets its bubble, placed
// where the loupe shows the item; with the hover tool off there are none.
TEST(KRHoverSearch, TheLoupeShowsABubbleForEachItemInsideIt) {
    cartesian_test::GraphFixture f;
    auto c = DataDrawingCommand::createNewFor<Answering>(f.graph.get());
    f.graph->appendCommand(c);
    KRDrawingView view{{400, 300}};
    f.graph->setDrawView(&view);
    f.graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    const VQRect axis = f.graph->lastDrawInfo()->objectAtIJ(0, 0)->axisRect();
    const _Point2D a{axis.x + 20, axis.y + 20}, shown{700, 500};
    c->inside = PL::array({answerAt(a.x, a.y, std::nullopt, "first"), answerAt(a.x + 2, a.y + 1, std::nullopt, "second"),
                           PL::dictionary()});
    const double m = 10;
    const VQRect crop{shown.x - 100, shown.y - 100, 200, 200};
    // The crop is 200 wide and the magnification 10, so the search covers 20 drawing units around
    // a, from a.x - 10 on. The third item is an empty dictionary without a point and gets no
    // bubble, which leaves 2 x 2 = 4 objects with the outlines at 0 and 2.
    auto bubbles = f.graph->hoverForLoupe(view, m, a, shown, crop);
    ASSERT_TRUE(bubbles);
    ASSERT_EQ(bubbles->count(), 4u) << "an outline and a text per item with a point";
    ASSERT_EQ(c->insideAsked.size(), 1u);
    EXPECT_NEAR(c->insideAsked[0].width, 20, 1e-9) << "the loupe's area in drawing units";
    EXPECT_NEAR(c->insideAsked[0].x, a.x - 10, 1e-9);
    const VQRect first = bubbles->objectAtIndex(0)->boundingRectangle();
    const VQRect second = bubbles->objectAtIndex(2)->boundingRectangle();
    // The outlines' boxes include their line width: the tips lie within 2 points.
    EXPECT_NEAR(first.x, shown.x, 2) << "the pointer tip at the item as the loupe shows it";
    EXPECT_NEAR(first.y, shown.y, 2);
    // Taking the difference cancels the line width, which allows the narrow tolerance here. The
    // items lie (2, 1) apart and so (20, 10) in the loupe.
    EXPECT_NEAR(second.x - first.x, 2 * m, 1e-6);
    EXPECT_NEAR(second.y - first.y, 1 * m, 1e-6);

    platform::Settings::setBool("Hover On", false);
    EXPECT_FALSE(f.graph->hoverForLoupe(view, m, a, shown, crop));
    // The setting outlives the test, so it has to be switched on again. It must also be on before
    // the next check, whose empty result should come from the empty list.
    platform::Settings::setBool("Hover On", true);
    c->inside = PL::array({});
    EXPECT_FALSE(f.graph->hoverForLoupe(view, m, a, shown, crop)) << "nothing inside: no drawing";
}

}  // namespace
