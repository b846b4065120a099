// The graph's view and its thumbnail in the graph list draw the same
// graph at the same size: the points are computed once for both passes,
// whichever comes first, and again after a change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Foundation/Views/KRDrawingView.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_graph_thumbnail_drawing_test_file {

namespace {

class CountingPoints : public KRPointsCommand {
public:
    Group computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override {
        ++computations;
        return KRPointsCommand::computeDrawingObjectForScale(info, scratch);
    }
    int computations = 0;
};

struct ThumbnailFixture : points_test::PointsFixture {
    void TestBody() override {}
    KRDrawingView view{{400, 300}};
    std::shared_ptr<CountingPoints> points;
    platform::PropertyList record = platform::PropertyList::dictionary();

    ThumbnailFixture() {
        points = DataDrawingCommand::createNewFor<CountingPoints>(graph.get());
        command = points;
        choose("X", numbers("x", {"0", "2", "4", "6", "8", "10"}));
        choose("Y", numbers("y", {"1", "3", "2", "7", "5", "9"}));
        setTag("Point Style", 6);  // outlined markers: closed loops about each point
        graph->appendCommand(command);
        graph->setDrawView(&view);
        view.setDrawingDelegate(graph.get());
    }
    ~ThumbnailFixture() override { view.setDrawingDelegate(nullptr); }
    void viewPass() { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
    // As the graph list asks: the graph's size, shown at a quarter.
    VQDrawingGroup::Ptr thumbnailPass() {
        auto info = platform::PropertyList::dictionary();
        info.set("Final scale", platform::PropertyList::real(0.25));
        info.set("For thumbnail", platform::PropertyList::string("YES"));
        return graph->createGraphic(KRSize{400, 300}, 1, false, &info, &record, nullptr).value_or(nullptr);
    }
    std::set<std::pair<double, double>> shown() const { return points_test::loopCentres(points->cachedFinalDrawing()); }
};

TEST(KRGraphThumbnailDrawing, ViewAndThumbnailComputeThePointsOnce) {
    std::set<std::pair<double, double>> alone;
    {
        ThumbnailFixture f;
        f.viewPass();
        alone = f.shown();
        ASSERT_EQ(alone.size(), 6u) << "one marker per row";
    }
    for (bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "the view first" : "the thumbnail first");
        ThumbnailFixture f;
        if (viewFirst) {
            f.viewPass();
            ASSERT_TRUE(f.thumbnailPass());
        } else {
            ASSERT_TRUE(f.thumbnailPass());
            f.viewPass();
        }
        EXPECT_EQ(f.points->computations, 1);
        EXPECT_EQ(f.shown(), alone) << "the view shows what it would have drawn itself";

        // A change of the command: each pass sees it, and they share again.
        f.setNumber("Point Size", "9");
        f.viewPass();
        f.thumbnailPass();
        EXPECT_EQ(f.points->computations, 2);
    }
}

}  // namespace

}  // namespace kr_graph_thumbnail_drawing_test_file
