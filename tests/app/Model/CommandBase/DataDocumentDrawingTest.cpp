/*
 * Checks how a graph manages its command list and how its picture is placed in a view for
 * presentation. The list opens with head commands such as the style sheet, and drawing commands
 * are counted from a start index that the graph kind supplies. Small subclasses stand in for graph
 * kinds: one supplies the start, one records deletions, one draws. Problems in the list are
 * reported through the shared message center, which the tests read back.
 */
#include "app/Model/CommandBase/DataDocumentDrawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
class Graph : public DataDocumentDrawing {
public:
    // Index 0 is left to the style sheet, so drawing position n is list index n + 1.
    std::optional<int64_t> whereDrawingCommandsStart() const override { return 1; }
};

std::shared_ptr<DataDrawingCommand> make(int64_t serial) {
    auto c = std::make_shared<DataDrawingCommand>();
    c->setSerialNumber(serial);
    return c;
}

// Looks through waiting messages as well as shown ones, since a report may still be queued behind
// another.
bool reported(const std::string& text) {
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}
}  // namespace

TEST(DataDocumentDrawing, PositionsCountFromTheFirstDrawingCommand) {
    Graph graph;
    auto style = std::make_shared<KRStyleSettings>();
    auto a = make(11), b = make(12);
    graph.setCommandList({style, a, b});
    EXPECT_EQ(a->insideDrawing(), &graph);
    EXPECT_EQ(graph.numberOfDrawingCommands(), 2);
    EXPECT_EQ(graph.drawingCommandNumber(1), b.get());
    EXPECT_EQ(graph.drawingCommandNumber(2), nullptr);
    // Adding the start to -1 would give index 0, the style sheet, so a negative position has to be
    // refused before the shift.
    EXPECT_EQ(graph.drawingCommandNumber(-1), nullptr);
    EXPECT_EQ(graph.locationOfDrawingCommand(b.get()), 1);
    // The style sheet is in the list but has no drawing position, which is why the answer is empty
    // and not 0 or -1.
    EXPECT_EQ(graph.locationOfDrawingCommand(style.get()), std::nullopt);
    EXPECT_EQ(graph.commandWithSerialNumber(11), a.get());
    EXPECT_EQ(graph.styleSettingsCommand(), style.get());
    graph.selectCommandWithEvent(b.get());
    // Selecting nothing keeps the earlier selection.
    graph.selectCommandWithEvent(nullptr);
    EXPECT_EQ(graph.selectedCommand(), b.get());
    a->setType("Plot");
    EXPECT_EQ(a->commandName(), "Plot");  // unnamed: its kind
    a->setName("Mine");
    EXPECT_EQ(a->commandName(), "Mine");
}

TEST(DataDocumentDrawing, TheBaseAndACorruptListAreReported) {
    // The message center is shared by the whole program, so earlier reports are dropped before
    // looking for new ones.
    VQMessageCenter::resetForTesting();
    DataDocumentDrawing base;
    EXPECT_EQ(base.whereDrawingCommandsStart(), std::nullopt);
    EXPECT_TRUE(reported("whereDrawingCommandsStart:"));
    Graph graph;
    // The sole command is a drawing command, so no style sheet can be found at the head.
    graph.setCommandList({make(1)});
    EXPECT_EQ(graph.styleSettingsCommand(), nullptr);
    EXPECT_TRUE(reported("Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report."));
}

// Records what the list deletion asks of a graph kind, which may itself not
// guard the head commands (style sheet, canvas, main axis).
class RecordingGraph : public Graph {
public:
    std::vector<int64_t> asked;
    void deleteCommandNumber(int64_t index) override { asked.push_back(index); }
};

TEST(DataDocumentDrawing, DeletingByIndexesSkipsTheHeadAndGoesFromTheEnd) {
    RecordingGraph graph;
    // Indexes 0, 1 and 2 are passed over even though this graph's start is 1. The others are
    // deleted as 7, 5, 3 whatever order they came in: going down, a deletion does not shift the
    // indexes still to be deleted.
    graph.deleteCommandNumbers({0, 1, 2, 3, 7, 5});
    EXPECT_EQ(graph.asked, (std::vector<int64_t>{7, 5, 3}));
}

TEST(KRStyleSettings, SeparatorsFromTheMenus) {
    KRStyleSettings style;
    EXPECT_EQ(style.decimalSeparator(), ".");
    EXPECT_EQ(style.thousandsSeparator(), ",");
    style.setDecimalTag(2);
    EXPECT_EQ(style.decimalSeparator(), ",");
    // The thousands separator gives way when the decimal one takes the comma, so the two stay
    // different.
    EXPECT_EQ(style.thousandsSeparator(), ".");
    style.setThousandsTag(2);
    EXPECT_EQ(style.thousandsSeparator(), " ");
}

namespace {
// A graph that draws one filled rectangle over its whole drawing size.
class DrawnGraph : public DataDocumentDrawing, public KRDrawingViewDelegate {
public:
    // The rectangle covers the full drawing size, so its bounds after placement show the scale and
    // the offset directly.
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double, bool, const platform::PropertyList*,
                                                     platform::PropertyList*, VQRect*) override {
        auto group = VQDrawingGroup::create();
        auto r = VQDrawingPathRectangle::createWithRect({0, 0, size.width, size.height});
        r->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
        group->addObject(r);
        return group;
    }
};
}  // namespace

// The drawing fills the view along one direction and is centred, on whole
// points, along the other.
TEST(DataDocumentDrawing, ThePresentationGraphicFitsTheViewAndIsCentred) {
    // The scale is the smaller of the two ratios. For 400 x 200 in 800 x 600 that is min(2, 3) =
    // 2, giving 800 x 400 and a band of (600 - 400) / 2 = 100. In the third case min(3.01, 1) = 1
    // leaves (301 - 100) / 2 = 100.5, placed at 101.
    struct Case {
        double gw, gh, vw, vh;
        VQRect placed;
    } cases[] = {
        {400, 200, 800, 600, {0, 100, 800, 400}},   // wider than the view's shape: bands above and below
        {400, 200, 1000, 200, {300, 0, 400, 200}},  // taller: bands left and right
        {100, 100, 301, 100, {101, 0, 100, 100}},   // half a point of band rounds to a whole one
        {400, 200, 400, 200, {0, 0, 400, 200}},
    };
    for (const Case& c : cases) {
        DrawnGraph graph;
        graph.setDrawingViewSize(c.gw, c.gh);
        platform::View view;
        view.setFrame({0, 0, c.vw, c.vh});
        std::shared_ptr<VQDrawingGroup> placed = graph.presentationGraphicFor(view);
        ASSERT_TRUE(placed) << c.vw << "x" << c.vh;
        const VQRect r = placed->boundingRectangle();
        EXPECT_NEAR(r.x, c.placed.x, 1e-9) << c.vw << "x" << c.vh;
        EXPECT_NEAR(r.y, c.placed.y, 1e-9) << c.vw << "x" << c.vh;
        EXPECT_NEAR(r.width, c.placed.width, 1e-9) << c.vw << "x" << c.vh;
        EXPECT_NEAR(r.height, c.placed.height, 1e-9) << c.vw << "x" << c.vh;
    }
}

TEST(DataDocumentDrawing, NoPresentationGraphicWithoutADrawingOrAnArea) {
    platform::View view;
    view.setFrame({0, 0, 800, 600});
    DrawnGraph unsized;  // never shown: no drawing size
    EXPECT_FALSE(unsized.presentationGraphicFor(view));
    DrawnGraph graph;
    graph.setDrawingViewSize(400, 200);
    // Without a frame the view has no area to fit into, although the graph has a size.
    platform::View empty;
    EXPECT_FALSE(graph.presentationGraphicFor(empty));
    // Graph does not derive from KRDrawingViewDelegate, so there is nothing to ask for a picture
    // even with a size and a usable view.
    Graph drawsNothing;  // a graph that is no drawer
    drawsNothing.setDrawingViewSize(400, 200);
    EXPECT_FALSE(drawsNothing.presentationGraphicFor(view));
}
