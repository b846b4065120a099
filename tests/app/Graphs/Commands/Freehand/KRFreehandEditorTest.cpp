// The freehand editor: its mapping, and building the curve with the mouse and the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Commands/Freehand/KRFreehandTestSupport.h"

namespace {

using freehand_test::PL;
using freehand_test::row;

// An editor 100 points square over data 0 … 10: one data unit is 10 points.
struct Editor : freehand_test::FreehandFixture {
    Editor() {
        freehand->xRange().setRangeStringRecordUndo("0,10", false);
        freehand->yRange().setRangeStringRecordUndo("0,10", false);
        freehand->setEditorViewSize(100, 100);
    }
    // A press, moves and the release as one gesture; whether the press was taken.
    bool gesture(_Point2D press, std::vector<_Point2D> moves = {}, PL* data = nullptr) {
        PL local = PL::dictionary();
        PL& d = data ? *data : local;
        d = PL::dictionary();
        bool taken = false;
        doc.inStream([&] {
            taken = freehand->mouseDownAtExtraData(press, d);
            bool first = true;
            for (_Point2D m : moves) {
                freehand->mouseMovedExtraData(m, first, d);
                first = false;
            }
            if (taken) freehand->mouseUpWithData(d);
        });
        return taken;
    }
    std::string xy(int64_t i) { return freehand->objectValueForColumnRow("XY", i); }
    size_t count() { return freehand->tableContent().size(); }
};

}  // namespace

TEST_F(Editor, MappingOfTheRanges) {
    freehand->xRange().setRangeStringRecordUndo("0,1", false);
    freehand->setEditorViewSize(200, 100);
    freehand->setScaling();
    EXPECT_DOUBLE_EQ(freehand->toView(0.5, 0).x, 100);
    EXPECT_DOUBLE_EQ(freehand->toView(1, 0).x, 200);
    // Equal ends: the unit mapping with a shift of 1.
    freehand->xRange().setRangeStringRecordUndo("2,2", false);
    freehand->setScaling();
    const auto& m = freehand->editorMapping();
    EXPECT_EQ(m.xscale, 1);
    EXPECT_EQ(m.xshift, 1);
    EXPECT_EQ(m.yshift, 1);
}

TEST_F(Editor, CurveTablesAndComposedDrawing) {
    rows({row({{"XY", "0,0"}, {"After", "1,1"}}), row({{"XY", "2,2"}, {"Before", "-1,0"}}), row({{"XY", "bad"}}),
          row({{"XY", "5,5"}}), row({{"XY", "6,5"}})});
    freehand->makeBackground();
    ASSERT_EQ(freehand->segments().size(), 2u);
    EXPECT_TRUE(freehand->segments()[0].bezier);
    EXPECT_FALSE(freehand->segments()[1].bezier);
    std::vector<std::pair<int64_t, int>> ends;
    for (const auto& e : freehand->ends()) ends.push_back({e.index, e.kind});
    EXPECT_EQ(ends, (std::vector<std::pair<int64_t, int>>{{0, 1}, {1, 2}, {3, 1}, {4, 2}}));
    // Background 50: a half-opaque white veil first; 100: none.
    freehand->backgroundOption().setTagRecordUndo(50, false);
    auto drawing = freehand->editorDrawing();
    ASSERT_GE(drawing->count(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathRectangle>(drawing->objectAtIndex(0)));
    freehand->backgroundOption().setTagRecordUndo(100, false);
    EXPECT_EQ(freehand->editorDrawing()->count(), 1u);
    // A selected point adds its handle line and squares.
    freehand->setSelectedPoint(0);
    EXPECT_EQ(freehand->editorDrawing()->count(), 1u + 1u + 2u);
}

TEST_F(Editor, FirstPointThenNewEndsAndNothingFarAway) {
    // An empty editor: the press places the first point, dragging moves it, one undo step.
    EXPECT_TRUE(gesture({20, 30}, {{40, 30}}));
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(xy(0), "4,3");
    doc.undo.undo();
    EXPECT_EQ(count(), 0u);

    rows({row({{"XY", "1,1"}, {"After", "1,0"}}), row({{"XY", "3,1"}})});
    // 30 points beyond the last point: a new last point there, selected.
    PL data;
    EXPECT_TRUE(gesture({60, 10}, {}, &data));
    ASSERT_EQ(count(), 3u);
    EXPECT_EQ(xy(2), "6,1");
    EXPECT_EQ(freehand->selectedPoint(), 2);
    EXPECT_EQ(freehand->objectValueForColumnRow("Before", 2), "-1,0");
    // Dragging it bends the new segment; the old last point's handle keeps its direction.
    rows({row({{"XY", "1,1"}}), row({{"XY", "3,1"}, {"Before", "-1,0"}, {"After", "1,0"}})});
    EXPECT_TRUE(gesture({60, 10}, {{60, 40}}));
    ASSERT_EQ(count(), 3u);
    EXPECT_EQ(xy(2), "6,4");
    const auto& e = freehand->tableEntries();
    EXPECT_GT(e[1].ax, 0);           // along +x as before
    EXPECT_NEAR(e[1].ay, 0, 1e-9);
    EXPECT_NEAR(std::hypot(e[2].bx, e[2].by), std::hypot(3, 3) / 3, 1e-4);
    // The mirrored handle: (1, 0) mirrored across the perpendicular of the chord (1, 1)/√2 is (0, −1).
    EXPECT_NEAR(e[2].bx, 0, 1e-4);
    EXPECT_LT(e[2].by, 0);
    doc.undo.undo();
    EXPECT_EQ(count(), 2u);

    // 3 points from the last point drags that point; 80 points from everything does nothing.
    PL drag;
    EXPECT_TRUE(gesture({32, 10}, {}, &drag));
    EXPECT_EQ(drag.get("What")->asString(), "Drag");
    EXPECT_FALSE(gesture({95, 95}));
}

TEST_F(Editor, DraggedEndSnapsOntoTheOtherEnd) {
    rows({row({{"XY", "1,1"}}), row({{"XY", "5,1"}}), row({{"XY", "5,5"}}), row({{"XY", "2,4"}})});
    // The last point dragged within 5 points of the first one takes its text.
    EXPECT_TRUE(gesture({20, 40}, {{12, 12}}));
    ASSERT_EQ(count(), 4u);
    EXPECT_EQ(xy(3), "1,1");
    EXPECT_EQ(freehand->snapMarks(), nullptr);  // dropped at the release
    std::string text;
    freehand->snapPointForIndex({1.2, 3}, 3, text, true);
    EXPECT_EQ(text, "1,3");  // same x only
    ASSERT_TRUE(freehand->snapMarks());
}

TEST_F(Editor, SplittingASegmentKeepsTheCurve) {
    rows({row({{"XY", "1,1"}, {"After", "2,4"}}), row({{"XY", "9,1"}, {"Before", "-2,4"}})});
    freehand->makeBackground();
    // The middle of the curve: t = 0.5 lies at (5, 4) in data, (50, 40) in the view.
    EXPECT_TRUE(gesture({50, 40}));
    ASSERT_EQ(count(), 3u);
    EXPECT_EQ(xy(1), "5,4");
    EXPECT_EQ(freehand->objectValueForColumnRow("After", 0), "1,2");
    EXPECT_EQ(freehand->objectValueForColumnRow("Before", 2), "-1,2");
    doc.undo.undo();
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(freehand->objectValueForColumnRow("After", 0), "2,4");
}

TEST_F(Editor, HandlesThatAreOppositeTurnTogether) {
    rows({row({{"XY", "5,5"}, {"Before", "-1,0"}, {"After", "2,0"}})});
    freehand->setSelectedPoint(0);
    freehand->makeBackground();
    // The "After" handle at (70, 50) turned to point straight up.
    EXPECT_TRUE(gesture({70, 50}, {{50, 70}}));
    const auto& e = freehand->tableEntries()[0];
    EXPECT_NEAR(e.ax, 0, 1e-9);
    EXPECT_NEAR(e.ay, 2, 1e-9);
    EXPECT_NEAR(e.bx, 0, 1e-9);
    EXPECT_NEAR(e.by, -1, 1e-9);  // its length kept
}

TEST_F(Editor, DeleteAndArrowKeys) {
    rows({row({{"XY", "1,1"}}), row({{"XY", "x"}}), row({{"XY", "3,3"}}), row({{"XY", "4,4"}})});
    freehand->setSelectedPoint(2);
    EXPECT_TRUE(freehand->keyDown(123));  // left: skips the bad point
    EXPECT_EQ(freehand->selectedPoint(), 0);
    EXPECT_TRUE(freehand->keyDown(124));
    EXPECT_EQ(freehand->selectedPoint(), 2);
    // Forward delete on the first point selects the new first valid point.
    freehand->setSelectedPoint(0);
    doc.inStream([&] { freehand->keyDown(117); });
    EXPECT_EQ(xy(0), "x");
    EXPECT_EQ(freehand->selectedPoint(), 1);
    doc.undo.undo();
    EXPECT_EQ(xy(0), "1,1");
    EXPECT_TRUE(freehand->keyDown(7));  // any other key is taken and does nothing
}

TEST(FreehandInAGraph, SuggestedRangesPadTheDataAreaToTheEditor) {
    graph_test::GraphDocument doc;
    auto graph = doc.addGraph();
    graph_test::readGraph(*graph, {PL::dictionary({{"Type", PL::string("Freehand")}})});
    auto freehand = graph_test::firstOf<KRFreehandCommand>(*graph);
    ASSERT_TRUE(freehand);
    // Without a layout nothing changes.
    freehand->setEditorViewSize(100, 100);
    freehand->suggestRanges();
    EXPECT_EQ(freehand->xRange().currentString(), "0,1");
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    auto info = KRCartesianGraphLink::of(graph.get())->lastDrawingInfos()->objectAtIJ(0, 0);
    ASSERT_TRUE(info);
    doc.inStream([&] { freehand->suggestRanges(); });
    const VQBoundingRange x = freehand->xRange().range(), y = freehand->yRange().range();
    // A square editor: the data box drawn as a square, the graph's box inside it.
    const Box2D& b = info->boundingBox();
    EXPECT_NEAR(std::fabs((x.maxR - x.minR) * info->scaleX()), std::fabs((y.maxR - y.minR) * info->scaleY()),
                1e-3 * std::fabs((x.maxR - x.minR) * info->scaleX()));
    EXPECT_LE(x.minR, b.xmin + 1e-9);
    EXPECT_LE(y.minR, b.ymin + 1e-9);
    doc.undo.undo();
    EXPECT_EQ(freehand->xRange().currentString(), "0,1");
    EXPECT_EQ(freehand->yRange().currentString(), "0,1");
}

