// The pointer's shape over a graph before any press: what a press there
// would drag names it, and asking changes nothing of the document.
#include <gtest/gtest.h>

#include <optional>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace data_document_drawing_graph_hover_cursor_test_file {

namespace {

using platform::Cursor;
using Shape = std::optional<Cursor>;

struct HoverFixture : points_test::PointsFixture {
    void TestBody() override {}
    KRDrawingView view{{400, 300}};
    KRAxisSettings* main = nullptr;
    std::shared_ptr<KRLabelCommand> label;

    HoverFixture() {
        main = graph->mainAxisCommand();
        for (int a : {0, 1}) main->axis(a).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        choose("X", numbers("x", {"0", "2", "4", "6", "8", "10"}));
        choose("Y", numbers("y", {"0", "2", "4", "6", "8", "10"}));
        graph->appendCommand(command);
        label = DataDrawingCommand::createNewFor<KRLabelCommand>(graph.get());
        graph->appendCommand(label);
        label->anchor().setPointStringRecordUndo("3,7", false);
        label->establishDependencyConnections();
        graph->setDrawView(&view);
        view.setDrawingDelegate(graph.get());
        draw();
    }
    ~HoverFixture() override { view.setDrawingDelegate(nullptr); }
    void draw() { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
    std::shared_ptr<VQ1DAdezDrawingInfo> info() const { return graph->lastDrawInfo()->objectAtIJ(0, 0); }
    _Point2D at(double x, double y) const { return {info()->transformX(x), info()->transformY(y)}; }
    _Point2D labelText() const {
        const VQRect box = label->lastTextDrawn()->boundingRectangle();
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    Shape over(_Point2D p) const { return graph->cursorBeforePressAt(p, 1); }
};

TEST(DataDocumentDrawingGraphHoverCursor, APressWouldDragNamesTheShapeAndElsewhereTheArrow) {
    HoverFixture f;
    ASSERT_TRUE(f.label->lastTextDrawn()) << "the label was drawn";
    const _Point2D tip = f.at(3, 7);
    const VQRect region = f.info()->graphRegion();
    struct Case {
        const char* where;
        _Point2D point;
        Shape shape;
    };
    const Case cases[] = {
        {"the label's text", f.labelText(), Cursor::OpenHand},
        {"the label's tip at its anchor", tip, Cursor::OpenHand},
        {"a marker of the points", f.at(8, 8), std::nullopt},
        {"empty plot area", f.at(8, 2), std::nullopt},
        {"outside the plot", {region.x - 30, region.y + region.height + 20}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(f.over(c.point), c.shape) << c.where;

    // Through the view, at the view point where the drawing shows the text.
    const _Point2D text = f.labelText();
    EXPECT_EQ(f.view.hoverCursorAt({text.x + f.view.centringShift().x, text.y + f.view.centringShift().y}),
              Cursor::OpenHand);

    // A label that may not be dragged, and a document that is read only, show the arrow.
    f.label->allowDragging().setSelectionRecordUndo(false, false);
    EXPECT_EQ(f.over(text), std::nullopt);
    f.label->allowDragging().setSelectionRecordUndo(true, false);
    f.doc.readOnly = true;
    EXPECT_EQ(f.over(text), std::nullopt);
    f.doc.readOnly = false;

    // The tick labels of a cropped axis pan it: the arrows of its direction.
    f.main->axis(0).crop->setRangeStringRecordUndo("2,8", false);
    f.main->axis(1).crop->setRangeStringRecordUndo("2,8", false);
    f.draw();
    const VQRect g = f.info()->graphRegion();
    EXPECT_EQ(f.over({g.x + g.width / 2, g.y - 12}), Cursor::ResizeLeftRight) << "below the x axis";
    EXPECT_EQ(f.over({g.x - 14, g.y + g.height / 2}), Cursor::ResizeUpDown) << "left of the y axis";
}

TEST(DataDocumentDrawingGraphHoverCursor, AskingSelectsNothingAndRecordsNoUndo) {
    HoverFixture f;
    f.doc.undo.removeAllActions();
    const std::string anchor = f.label->anchor().currentString();
    const _Point2D text = f.labelText(), tip = f.at(3, 7);
    for (int pass = 0; pass < 3; ++pass)
        for (const _Point2D& p : {text, tip, f.at(8, 8), f.at(8, 2)}) f.over(p);
    EXPECT_EQ(f.graph->selectedCommand(), nullptr);
    EXPECT_FALSE(f.doc.undo.canUndo());
    EXPECT_EQ(f.label->anchor().currentString(), anchor);

    // A press at the same point does select the label: the check above can fail.
    platform::PropertyList record = platform::PropertyList::dictionary();
    EXPECT_EQ(f.graph->mouseDownAt(text, record).command, f.label.get());
    EXPECT_EQ(f.graph->selectedCommand(), f.label.get());
}

}  // namespace

}  // namespace data_document_drawing_graph_hover_cursor_test_file
