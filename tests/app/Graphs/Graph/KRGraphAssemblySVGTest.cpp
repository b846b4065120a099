// An assembled graph drawing written as SVG by the one exporter and opened
// by an outside renderer: backgrounds, grid, command, frame, tick marks and
// titles land where the layout puts them.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/KRGraphAssembler.h"
#include "app/Graphs/Graph/KRGraphAxesDrawing.h"
#include "app/Graphs/Graph/KRGraphFrame.h"
#include "app/Graphs/Graph/KRGraphGrid.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using views_test::filledRect;
using views_test::line;

const VQColor kBlack = VQColor::rgb(0, 0, 0), kRed = VQColor::rgb(1, 0, 0), kGrey = VQColor::rgb(0.8, 0.8, 0.8),
              kBlue = VQColor::rgb(0, 0, 1);

// Stands only for an entry in the command list; its picture comes from drawingFor of the graph
// class below.
class Block : public KRDrawingCommand {
public:
    std::string className() const override { return "Block"; }
    std::string type() const override { return "Block"; }
};

// A 300 x 200 graph with its plot area at (60, 40, 220, 140); the data x
// and y run 0..10 and the grid has lines at x = 2.5, 5 and 7.5.
class AssembledGraph : public KRDrawingViewDelegate, public KRGraphAssemblySource, public KRGraphAxisPainter {
public:
    // Members with initializers, such as the graph and the region, are ready before this body
    // runs, so the command and the transforms can be built from them.
    AssembledGraph() {
        command_ = DataDrawingCommand::createNewFor<Block>(graph_.get());
        info_ = std::make_shared<VQ1DAdezDrawingInfo>();
        info_->setGraphRegion(region_);
        // The shift is in data units and is added before scaling: x = 0 gives 60 / 22 * 22 = 60,
        // and x = 10 gives 60 + 220 = 280, the two sides of the plot area. The y transform does
        // the same with 14 points per unit, from 40 to 180.
        info_->setXLinearShiftScale(region_.x / 22, 22);
        info_->setYLinearShiftScale(region_.y / 14, 14);
        axes_.xAxes.resize(1);
        axes_.yAxes.resize(1);
        axes_.xAxes[0] = axes_.yAxes[0] = switches();
        axes_.xStart = {region_.x};
        axes_.xWidth = {region_.width};
        // The x axis runs along the bottom edge of the plot area and the y axis along its left
        // edge, so the tick marks start at the frame.
        axes_.yLocationsForGrid = {region_.y};
        axes_.ySideOnTop = {false};
        axes_.yStart = {region_.y};
        axes_.yHeight = {region_.height};
        axes_.xLocationsForGrid = {region_.x};
        axes_.xSideOnRight = {false};
        axes_.tickMarkAndNumberSpaceLeft = 30;
        axes_.tickMarkAndNumberSpaceBelow = 20;
    }

    // ---- the view's delegate ----
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                     const platform::PropertyList*, platform::PropertyList*, VQRect*) override {
        // Filled anew on each call, since size and scale belong to the pass; region and transform
        // stay fixed and unscaled. The object itself is the source the assembler asks for the
        // parts.
        KRAssemblyInput in;
        in.valid = true;
        in.drawRect = {0, 0, size.width, size.height};
        in.graphRegion = region_;
        in.scale = scale;
        in.drawingInfos = VQObjectMatrix<VQ1DAdezDrawingInfo>::createWithMN(1, 1);
        in.drawingInfos->setObjectIJ(info_, 0, 0);
        return KRGraphAssembler(in, *this, sendToDrawView).assemble();
    }
    bool isCartesianGraph() const override { return true; }

    // ---- the parts ----
    bool canvasExportsBackground() override { return true; }
    VQDrawingBasic::Ptr canvasBackground(const VQRect& rect, bool) override {
        return filledRect(rect, VQColor::rgb(1, 1, 1));
    }
    VQDrawingBasic::Ptr axisBackground(const VQRect& region, bool) override { return filledRect(region, kGrey); }
    VQDrawingBasic::Ptr plotTitle(const VQRect&, const VQRect&, double) override { return nullptr; }
    VQDrawingBasic::Ptr canvasForeground(const VQRect&, bool) override { return nullptr; }
    bool drawAxisOnTop() override { return false; }
    VQDrawingGroup::Ptr grid() override {
        KRGridSituation s;
        s.xAxes = axes_.xAxes;
        s.yAxes = axes_.yAxes;
        s.xTicksExist = s.yTicksExist = {true};
        s.cells = {KRGridCell{true, false, info_->scaleX(), info_->scaleY()}};
        s.xLines = true;
        s.box = true;
        s.graphRegion = region_;
        // The grid builder calls back for the lines of each direction. Null for the horizontal
        // ones leaves only vertical lines, at x = 115, 170 and 225.
        return KRGraphGrid::build(s, [&](const KRGridRequest& r) -> VQDrawingBasic::Ptr {
            if (!r.vertical) return nullptr;
            auto lines = VQDrawingGroup::create();
            for (double v : {2.5, 5.0, 7.5}) {
                double x = info_->transformX(v);
                lines->addObject(line({x, region_.y}, {x, region_.y + region_.height}, kBlue, 2));
            }
            return lines;
        });
    }
    // The axes drawing calls back into this object as its painter, so titles and tick marks come
    // from the methods further down.
    void addAxesTo(VQDrawingGroup& layer) override { KRGraphAxesDrawing(axes_, *this).addAxesTo(layer); }
    void addFrame(VQDrawingGroup& above, VQDrawingGroup& below) override {
        KRGraphFrameGeometry g;
        g.graphRegion = region_;
        g.xStart = axes_.xStart;
        g.xWidth = axes_.xWidth;
        g.yStart = axes_.yStart;
        g.yHeight = axes_.yHeight;
        KRGraphFrame frame(g, axes_.xAxes, axes_.yAxes, {});
        frame.addTo(KRGraphFrameStyle::OneBox, VQDrawingStyleCurve::createWithColor(kBlack, 2), false, above, below);
    }
    VQDrawingGroup::Ptr selectionRectangle() override { return nullptr; }
    std::vector<DataDrawingCommand*> drawingEntries() override { return {command_.get()}; }
    // At scale 1 the box covers x from 60 + 22 = 82 to 126 and y from 40 + 14 = 54 to 96.
    VQDrawingBasic::Ptr drawingFor(DataDrawingCommand&, const std::shared_ptr<VQ1DAdezDrawingInfo>& info,
                                   double scale) override {
        // The data box (1, 1)..(3, 4), in the pass's units.
        VQRect r{info->transformX(1), info->transformY(1), 2 * info->scaleX(), 3 * info->scaleY()};
        // The transform is unscaled, so the scale is applied here; the assembler places a
        // command's drawing as it is returned.
        return VQDrawingGroup::createWithDrawingObject(filledRect(r, kRed))->magnifyBy(scale);
    }

    // ---- the axes: titles and outward tick marks below and left of the frame ----
    VQDrawingBasic::Ptr title(bool xAxis, long, _Point2D center, bool) override {
        auto font = VQDrawingStyleFont::styleWithFont("Helvetica", 12, kBlack);
        // The last argument turns the y title by a quarter turn, so it reads along its axis.
        return VQDrawingExpressionText::multiLineString(xAxis ? "Time" : "Level", center, font, 2, 2, xAxis ? 0 : 2,
                                                        xAxis ? 0 : 3.14159265358979 / 2);
    }
    void addHitRects(bool, long, bool, double) override {}
    // No numbers are drawn, which leaves the tick marks and titles alone in the margins.
    VQDrawingBasic::Ptr numbers(bool, long, const KRAxisNumbersRequest&) override { return nullptr; }
    // The marks run 8 points outward from the given position: from y = 40 down to 32 for the x
    // axis, and from x = 60 left to 52 for the y axis.
    VQDrawingBasic::Ptr tickMarks(bool xAxis, long, bool, double position, bool) override {
        auto ticks = VQDrawingGroup::create();
        for (double v : {0.0, 5.0, 10.0}) {
            if (xAxis) {
                double x = info_->transformX(v);
                ticks->addObject(line({x, position}, {x, position - 8}, kBlack, 2));
            } else {
                double y = info_->transformY(v);
                ticks->addObject(line({position, y}, {position - 8, y}, kBlack, 2));
            }
        }
        return ticks;
    }
    void addLabelInfo(bool, long, bool, double) override {}
    std::shared_ptr<VQDrawingHighQualityCallback> highQualityLabels(bool, long, long) override { return nullptr; }

private:
    static KRAxisSwitches switches() {
        KRAxisSwitches s;
        s.drawsLabels = s.drawsTickMarks = s.usedByCommand = true;
        return s;
    }
    // The document has to stay ahead of the graph, whose initializer calls it; members are
    // initialized in the order they are declared.
    graph_test::GraphDocument doc_;
    std::shared_ptr<DataDocumentDrawingGraph> graph_ = doc_.addGraph();
    std::shared_ptr<Block> command_;
    VQRect region_{60, 40, 220, 140};
    std::shared_ptr<VQ1DAdezDrawingInfo> info_;
    KRAxesSituation axes_;
};

// The colour at drawing point (x, y) of an image of 300 x 200 points at 2 pixels per point.
std::vector<int> colourAt(const platform::BitmapImage& image, double x, double y) {
    uint8_t p[4];
    // Drawing y grows upward while image rows count from the top, so y is flipped: the point (170,
    // 40) is read at pixel (340, 320). A y of 0 would give row 400, one past the last.
    image.rgbaAt(static_cast<int>(x * 2), static_cast<int>((200 - y) * 2), p);
    return {p[0], p[1], p[2]};
}

// The tolerance of 40 per channel allows for smoothed edges and rounding, but is still smaller
// than the 51 between the grey 204 and white 255, so those two cannot be mistaken for each other.
bool near(const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 40) return false;
    return true;
}

TEST(KRGraphAssemblySVG, AnAssembledDrawingRendersWhereItsLayoutPutsIt) {
    // Rendering is left to an external program, which has to be present before anything else is
    // worth doing.
    views_test::requireTool("/usr/bin/rsvg-convert");
    AssembledGraph graph;
    KRDrawingView view({300, 200});
    view.setDrawingDelegate(&graph);
    view.setDrawingSize(300, 200);
    auto dir = ambrel_test::freshDir("assembly-svg");
    ASSERT_TRUE(view.saveSVGInto(dir / "graph.svg"));
    // An image of 600 x 400 pixels for 300 x 200 points gives the 2 pixels per point that colourAt
    // counts on; both have to change together.
    auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 600 -h 400 -o " + (dir / "graph.png").string() + " " +
                                   (dir / "graph.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    ASSERT_TRUE(image);
    // Pixels the SVG leaves transparent are read as white after this.
    auto png = image->opaqueCopyOnWhite();

    const std::vector<int> white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, grey{204, 204, 204},
        blue{0, 0, 255};
    EXPECT_TRUE(near(colourAt(*png, 20, 190), white)) << "canvas background in the margin";
    // The point is to the right of the last grid line at 225 and above the block, so only the axis
    // background covers it.
    EXPECT_TRUE(near(colourAt(*png, 250, 150), grey)) << "axis background inside the plot area";
    // This is (104, 75), the middle of the block.
    EXPECT_TRUE(near(colourAt(*png, 60 + 22 * 2, 40 + 14 * 2.5), red)) << "the command's block";
    // At x = 170 the point lies beyond the block's right side at 126, so the grid line is
    // uncovered there.
    EXPECT_TRUE(near(colourAt(*png, 60 + 22 * 5, 150), blue)) << "a grid line";
    EXPECT_TRUE(near(colourAt(*png, 170, 40), black)) << "the frame's bottom side";
    // No tick marks are drawn on the right side, so black here can only come from the frame.
    EXPECT_TRUE(near(colourAt(*png, 280, 110), black)) << "the frame's right side";
    // y = 35 lies within the mark, which runs from 40 to 32, and clear of the frame's line of
    // width 2.
    EXPECT_TRUE(near(colourAt(*png, 60 + 22 * 5, 35), black)) << "an x tick mark below the frame";
    EXPECT_TRUE(near(colourAt(*png, 55, 40 + 14 * 5), black)) << "a y tick mark left of the frame";
    // The command is drawn over the grid: the block hides the grid line at x = 2.5 inside it.
    EXPECT_TRUE(near(colourAt(*png, 60 + 22 * 2.5, 40 + 14 * 2.5), red));

    // The titles are typeset into the SVG text.
    std::ifstream in(dir / "graph.svg");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the words whole shows that the titles were written as text and not as outlines.
    EXPECT_NE(svg.find("Time"), std::string::npos);
    EXPECT_NE(svg.find("Level"), std::string::npos);
}

}  // namespace
