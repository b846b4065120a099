// The freehand settings as a display shows them: the editor's square at the
// panel's top taking a press, a drag and the release as one undo step, its
// keys, the point table following the rows and the selection, and the graph
// told of every change of the rows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Freehand/KRFreehandEditorView.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "tests/app/Graphs/Commands/Freehand/KRFreehandTestSupport.h"

namespace {

using freehand_test::PL;
using freehand_test::row;
using platform::Event;
using platform::EventType;

// The panel made as the command's row opens, over data 0 … 26 (ten points a unit).
struct EditorOnScreen : freehand_test::FreehandFixture {
    EditorOnScreen() {
        freehand->xRange().setRangeStringRecordUndo("0,26", false);
        freehand->yRange().setRangeStringRecordUndo("0,26", false);
        panel = freehand->settingsPanel();
        view = freehand->panel().editorView.get();
        platform::EventTracking::resetForTesting();
    }
    ~EditorOnScreen() override { platform::EventTracking::resetForTesting(); }
    // A point of the editor as a point of the panel (the root, standing for the window).
    platform::GraphicsPoint inPanel(double x, double y) const {
        return {view->frame().x + x, view->frame().y + y};
    }
    // A press at the first point, drags through the others, then the release.
    void gesture(std::vector<platform::GraphicsPoint> points) {
        for (size_t i = 1; i < points.size(); ++i)
            platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, inPanel(points[i].x, points[i].y)));
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, inPanel(points.back().x, points.back().y)));
        view->mouseDown(Event::mouse(EventType::LeftMouseDown, inPanel(points[0].x, points[0].y)));
    }
    std::string xy(int64_t i) { return freehand->objectValueForColumnRow("XY", i); }
    std::shared_ptr<platform::View> panel;
    KRFreehandEditorView* view = nullptr;
};

TEST_F(EditorOnScreen, TheEditorLeadsThePanelAndAGestureIsOneUndoStep) {
    ASSERT_TRUE(panel && view);
    ASSERT_EQ(view->command(), freehand.get());
    EXPECT_EQ(freehand->xRange().currentString(), "0,26") << "the settings' lines keep the editor's ranges";
    EXPECT_EQ(freehand->yRange().currentString(), "0,26");
    // The square and its suggest button at the top, the points listed at the foot.
    EXPECT_EQ(view->superview(), panel.get());
    EXPECT_DOUBLE_EQ(view->frame().y + view->height(), panel->height() - 8);
    EXPECT_DOUBLE_EQ(view->width(), KRFreehandCommand::kEditorSide);
    const auto& scroll = freehand->panel().tableScroll;
    ASSERT_TRUE(scroll && scroll->superview() == panel.get());
    EXPECT_EQ(scroll->documentView(), freehand->panel().table.get()) << "the point table scrolls in it";
    EXPECT_LT(scroll->frame().y, freehand->panel().suggest->frame().y);

    // A press in the empty editor places a point, the drag moves it (rounded
    // to the editor's tenths), and one Ctrl+Z takes the whole gesture back.
    const int graphChangesBefore = doc.graphChanges;
    const int32_t changesBefore = freehand->changeCount();
    gesture({{50, 50}, {60, 70}, {100, 120}});
    ASSERT_EQ(freehand->tableContent().size(), 1u);
    EXPECT_EQ(xy(0), "10,12");
    EXPECT_GT(doc.graphChanges, graphChangesBefore) << "the graph is told to draw the curve again";
    EXPECT_GT(freehand->changeCount(), changesBefore) << "the cached drawing is dropped";
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_TRUE(freehand->tableContent().empty());

    // A stroke drawn on: a press 30 points beyond the end, dragged away, is one more step.
    gesture({{50, 50}});
    gesture({{80, 50}, {120, 60}, {160, 90}});
    ASSERT_EQ(freehand->tableContent().size(), 2u);
    EXPECT_EQ(xy(1), "16,9");
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    doc.undo.undo();
    EXPECT_EQ(freehand->tableContent().size(), 1u);
}

TEST_F(EditorOnScreen, KeysAndThePointsListFollowTheSelection) {
    rows({row({{"XY", "1,1"}}), row({{"XY", "bad"}, {"Before", "0,1"}}), row({{"XY", "3,1"}, {"After", "1,0"}})});
    KRDataTableView& points = *freehand->panel().table;
    // A click on a point without moving selects it, in the list too.
    gesture({{30, 10}});
    EXPECT_EQ(freehand->selectedPoint(), 2);
    EXPECT_EQ(points.selectedRowIndexes(), (std::set<int64_t>{2}));
    // A click on a row of the table selects its point; none clears it.
    points.mouseDown(Event::mouse(EventType::LeftMouseDown,
                                  points.convertPointToView({60, 1.5 * KRFreehandCommand::kPointRowHeight}, nullptr)));
    EXPECT_EQ(points.selectedRowIndexes(), (std::set<int64_t>{1}));
    EXPECT_EQ(freehand->selectedPoint(), 1);
    // Down Arrow in the table chooses the next row, and its point.
    points.keyDown(Event::key(platform::KeyCode::kDownArrow));
    EXPECT_EQ(freehand->selectedPoint(), 2);
    EXPECT_EQ(freehand->panel().cells[0]->stringValue(), "3,1");
    points.keyDown(Event::key(platform::KeyCode::kUpArrow));
    EXPECT_EQ(freehand->selectedPoint(), 1);
    points.deselectAll(nullptr);
    EXPECT_EQ(freehand->selectedPoint(), -1);

    // Delete removes the selected point as one undo step; Left Arrow steps back
    // over the point that cannot be read; a letter changes nothing.
    points.selectRowIndexes({2}, false);
    view->keyDown(Event::key(platform::KeyCode::kLeftArrow));
    EXPECT_EQ(freehand->selectedPoint(), 0);
    view->keyDown(Event::key(0, 0, "a"));
    EXPECT_EQ(freehand->tableContent().size(), 3u);
    view->keyDown(Event::key(platform::KeyCode::kDelete));
    ASSERT_EQ(freehand->tableContent().size(), 2u);
    EXPECT_EQ(xy(0), "bad");
    doc.undo.undo();
    EXPECT_EQ(xy(0), "1,1");

    // Losing the keyboard focus (to the cells under the list, say) lets the
    // selected point go; the list keeps the row, whose texts the cells show.
    points.selectRowIndexes({2}, false);
    view->resignFocus();
    EXPECT_EQ(freehand->selectedPoint(), -1);
    EXPECT_EQ(points.selectedRowIndexes(), (std::set<int64_t>{2}));
    EXPECT_EQ(freehand->panel().cells[0]->stringValue(), "3,1");
}

// The cells under the list: the chosen row's texts, each typed in as one
// undo step that the graph and the editor follow; with no row chosen, or
// the list's last (empty) row, a typed point is a new one at the end.
TEST_F(EditorOnScreen, TheCellsUnderTheListTypeAPointAsOneUndoStep) {
    rows({row({{"XY", "1,1"}}), row({{"XY", "3,1"}, {"After", "1,0"}})});
    doc.undo.removeAllActions();
    KRDataTableView& points = *freehand->panel().table;
    const auto& [xyCell, beforeCell, afterCell] = freehand->panel().cells;
    ASSERT_TRUE(xyCell && beforeCell && afterCell);
    EXPECT_EQ(xyCell->superview(), panel.get());
    EXPECT_LT(xyCell->frame().y, freehand->panel().tableScroll->frame().y) << "the cells lie under the table";
    points.selectRowIndexes({1}, false);
    EXPECT_EQ(xyCell->stringValue(), "3,1");
    EXPECT_EQ(afterCell->stringValue(), "1,0");
    EXPECT_EQ(beforeCell->stringValue(), "");

    const int graphChangesBefore = doc.graphChanges;
    xyCell->enter("5,2");
    EXPECT_EQ(xy(1), "5,2");
    ASSERT_EQ(freehand->tableEntries().size(), 2u);
    EXPECT_EQ(freehand->tableEntries()[1].x, 5);
    EXPECT_EQ(freehand->tableEntries()[1].y, 2);
    EXPECT_GT(doc.graphChanges, graphChangesBefore) << "the graph draws the moved point";
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // The same text again is no step.
    xyCell->enter("5,2");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(xy(1), "3,1");
    EXPECT_EQ(xyCell->stringValue(), "3,1") << "the cell shows the text undone";

    // A new point: typed with no row chosen, it is appended and stays chosen,
    // so that its handle is typed next to it.
    points.deselectAll(nullptr);
    EXPECT_EQ(xyCell->stringValue(), "");
    xyCell->enter("6,6");
    ASSERT_EQ(freehand->tableContent().size(), 3u);
    EXPECT_EQ(xy(2), "6,6");
    EXPECT_EQ(points.selectedRowIndexes(), (std::set<int64_t>{2}));
    beforeCell->enter("-1,0");
    EXPECT_EQ(freehand->objectValueForColumnRow("Before", 2), "-1,0");
    // A text that gives no point is kept as typed and shown as unreadable.
    afterCell->enter("far");
    EXPECT_TRUE(freehand->cellIsInvalid("After", 2));
    EXPECT_EQ(doc.undo.undoCount(), 3u);
    for (int step = 0; step < 3; ++step) doc.undo.undo();
    EXPECT_EQ(freehand->tableContent().size(), 2u);
}

TEST_F(EditorOnScreen, AnExcludedCommandKeepsItsRowsFromTheGraph) {
    freehand->setExclude(true);
    const int graphChangesBefore = doc.graphChanges;
    rows({row({{"XY", "1,1"}}), row({{"XY", "2,2"}})});
    EXPECT_EQ(doc.graphChanges, graphChangesBefore);
    // Let go of, the square takes no more presses.
    freehand->disconnectUI();
    EXPECT_EQ(view->command(), nullptr);
    view->mouseDown(Event::mouse(EventType::LeftMouseDown, inPanel(50, 50)));
    EXPECT_EQ(freehand->tableContent().size(), 2u);
}

}  // namespace
