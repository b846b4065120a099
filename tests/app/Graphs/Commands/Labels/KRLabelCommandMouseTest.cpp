// A label under the mouse: what a press takes, what a drag of the tip, the
// text or a corner label changes (with its snapping and one undo step per
// drag), the document's refusal, double clicks into the mini panel, the
// context menu and the button that copies the arrow settings to the other
// labels of the graph.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_label_command_mouse_test_file {

namespace {

using namespace label_test;
using PL = platform::PropertyList;

// Returns an empty string for a key that is absent or not a string, so a missing entry shows up as
// a failed comparison instead of a null dereference.
std::string text(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

// A document whose embedding client may refuse interactive changes.
class RefusingDocument : public graph_test::GraphDocument {
public:
    // Notes the kind of change before answering, so refused requests are recorded as well as
    // granted ones.
    bool allowInteractiveChangeFor(const KRDependencyBase*, const PL& info) override {
        asked.push_back(text(info, "Change"));
        return allow;
    }
    bool allow = true;
    std::vector<std::string> asked;
};

// The helpers share one drag record: press() fills it, the moves read and update it, and mouse up
// receives it. The usual order is add, press, dragThrough. Setup passes false for recording undo,
// so the undo steps counted in the tests come from the drags alone.
struct LabelMouse : ::testing::Test {
    // Messages are kept outside the fixture, so those left by an earlier test have to be cleared.
    LabelMouse() { app_test::clearMessages(); }
    std::shared_ptr<KRLabelCommand> add(const std::string& anchor = "5,5") {
        auto label = DataDrawingCommand::createNewFor<KRLabelCommand>(graph.get());
        graph->appendCommand(label);
        label->anchor().setPointStringRecordUndo(anchor, false);
        label->establishDependencyConnections();
        return label;
    }
    void draw(KRLabelCommand& label) {
        KRClickRegions regions;
        // Without clearing the cache, a setting changed since the last drawing might not show, and
        // presses would be tested against the old position.
        label.clearCachedDrawing();
        label.drawingObjectForScale(info, 1, regions);
    }
    bool press(KRLabelCommand& label, _Point2D c) {
        // A fresh record for each press keeps keys of an earlier drag, such as Drag or
        // SwitchedSides, from leaking into the next one.
        drag = PL::dictionary();
        drag.set("Scale", PL::real(1));
        // A label that was never drawn takes no press, so it is drawn with its current settings
        // first.
        draw(label);
        return label.respondToMouseDownAt(c, drag);
    }
    // A whole drag after the press: the first move inside an undo stream, as the graph view does.
    void dragThrough(KRLabelCommand& label, std::initializer_list<_Point2D> points) {
        label.startingADrag();
        bool first = true;
        for (const _Point2D& p : points) {
            // Only the first move carries the flag true and runs inside a stream. Later moves
            // change the same fields outside it and must still end up in that one undo step.
            if (first) doc.inStream([&] { label.mouseMovedFirstEvent(p, true, drag); });
            else label.mouseMovedFirstEvent(p, false, drag);
            first = false;
        }
        label.mouseUpWithData(drag);
    }

    // Members are initialised in the order they are declared, and the graph is created by the
    // document, so doc has to stay above graph.
    RefusingDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<VQ1DAdezDrawingInfo> info = plotInfo();  // (5, 5) is at (200, 140)
    PL drag;
};

TEST_F(LabelMouse, NoPressIsTakenWithoutDraggingOrAfterNoDrawing) {
    auto label = add();
    // This has to come before any press(), which would draw the label.
    EXPECT_FALSE(label->respondToMouseDownAt({200, 140}, drag)) << "never drawn";
    label->allowDragging().setSelectionRecordUndo(false, false);
    EXPECT_FALSE(press(*label, {200, 140}));
    EXPECT_FALSE(press(*label, {225, 155}));
    label->allowDragging().setSelectionRecordUndo(true, false);
    EXPECT_TRUE(press(*label, {200, 140}));
    EXPECT_EQ(text(drag, "Drag"), "Arrow");
    EXPECT_FALSE(press(*label, {300, 60})) << "nothing of the label there";
}

TEST_F(LabelMouse, DraggingTheTextChangesOnlyTheOffsetSnappedToAxesAndDiagonals) {
    auto label = add();
    ASSERT_TRUE(press(*label, {225, 155}));
    EXPECT_EQ(text(drag, "Drag"), "End");
    // A slow drag ending 1 point above the tip's height: y below 2 becomes 0.
    dragThrough(*label, {{226, 150}, {228, 146}, {230, 141}});
    // The last move leaves the text 230 - 200 = 30 points right of the tip and 141 - 140 = 1 point
    // above it, and the 1 is dropped.
    EXPECT_EQ(label->offset().currentString(), "30,0");
    EXPECT_EQ(label->anchor().currentString(), "5,5");
    EXPECT_EQ(label->endType().whichTagSelected(), KRLabelCommand::kEndOffset);

    struct Case {
        _Point2D offset;
        const char* snapped;
    };
    // Nearly equal lengths snap to a diagonal with the signs kept: -30,29 becomes -29,29. A small
    // component is judged beside the other one, so 2 is dropped next to 40 but kept next to 1.4.
    // Halves round away from zero, as 12.5,-7.5 shows.
    for (const Case& c : {Case{{30, 29}, "29,29"}, Case{{-30, 29}, "-29,29"}, Case{{40, 2}, "40,0"},
                          Case{{2, -40}, "0,-40"}, Case{{1.4, -1.4}, "0,0"}, Case{{1.4, 2}, "0,2"}, Case{{12.5, -7.5}, "13,-8"}}) {
        label->offset().setPointStringRecordUndo("25,15", false);
        ASSERT_TRUE(press(*label, {225, 155}));
        // The press was exactly on the text point, so moving to the tip plus the wanted offset
        // yields that offset before any snapping.
        dragThrough(*label, {{200 + c.offset.x, 140 + c.offset.y}});
        EXPECT_EQ(label->offset().currentString(), c.snapped) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(LabelMouse, EveryDragIsOneUndoStep) {
    auto label = add();
    ASSERT_TRUE(press(*label, {225, 155}));
    dragThrough(*label, {{240, 160}, {250, 170}, {260, 150}});
    // Only the last point counts, not the path: 25 + (260 - 225) = 60 and 15 + (150 - 155) = 10.
    EXPECT_EQ(label->offset().currentString(), "60,10");
    ASSERT_TRUE(press(*label, {200, 140}));
    EXPECT_EQ(text(drag, "Drag"), "Arrow");
    dragThrough(*label, {{215, 150}, {230, 160}});
    // The tip moved 30 points right and 20 up, which is one data unit each way.
    EXPECT_EQ(label->anchor().currentString(), "6,6");
    // The first undo takes back the whole anchor drag with both of its moves and leaves the
    // earlier text drag alone; the second takes back that one.
    doc.undo.undo();
    EXPECT_EQ(label->anchor().currentString(), "5,5");
    EXPECT_EQ(label->offset().currentString(), "60,10");
    doc.undo.undo();
    EXPECT_EQ(label->offset().currentString(), "25,15");
}

// With a zero offset the tip and the text point coincide. A press near the right end of the text
// then drags the anchor instead of opening up an offset.
TEST_F(LabelMouse, ALabelAtItsAnchorWithoutOffsetIsMovedWhole) {
    auto label = add();
    label->offset().setPointStringRecordUndo("0,0", false);
    draw(*label);
    ASSERT_TRUE(label->lastTextDrawn());
    const VQRect box = label->lastTextDrawn()->boundingRectangle();
    ASSERT_TRUE(press(*label, {box.x + box.width - 2, box.y + box.height / 2}));
    EXPECT_EQ(text(drag, "Drag"), "Arrow");
    dragThrough(*label, {{box.x + box.width - 2 + 60, box.y + box.height / 2 - 40}});
    // 60 points right are 2 units and 40 points down are 2 units, so 5,5 becomes 7,3.
    EXPECT_EQ(label->anchor().currentString(), "7,3");
}

TEST_F(LabelMouse, NearTheTipOfAnEndPointLabelTheEndPointIsDragged) {
    auto label = add();
    label->endType().setTagRecordUndo(KRLabelCommand::kEndCoordinate, false);
    label->endPoint().setPointStringRecordUndo("5.1,5.1", false);  // 3 points from the tip
    // The press is closer to the tip at (200, 140) than to the end point at (203, 142), yet the
    // end point wins. Otherwise an end point this near its tip could not be pulled away from it.
    ASSERT_TRUE(press(*label, {201, 141}));
    EXPECT_EQ(text(drag, "Drag"), "End Coordinate");
    dragThrough(*label, {{231, 161}});
    EXPECT_EQ(label->endPoint().currentString(), "6.1,6.1");
    EXPECT_EQ(label->anchor().currentString(), "5,5");
}

TEST_F(LabelMouse, ACornerLabelFollowsTheDragToTheNearerCorner) {
    auto label = add();
    label->endType().setTagRecordUndo(KRLabelCommand::kTopRight, false);
    label->endOffset().setPointStringRecordUndo("10,10", false);  // the text point at (340, 230)
    ASSERT_TRUE(press(*label, {340, 230}));
    EXPECT_EQ(text(drag, "Drag"), "Corner Offset");
    const VQRect R0 = *VQDrawingRectFromText(text(drag, "Rect"));
    // The moves are made by hand instead of through dragThrough() so that the state can be checked
    // between them. The order of start, first move in a stream, later moves and mouse up is the
    // same.
    label->startingADrag();
    // A small move keeps the corner: the offset shrinks as the text nears it.
    doc.inStream([&] { label->mouseMovedFirstEvent({343, 232}, true, drag); });
    // The text moved 3 points right and 2 up, towards its corner, so the inset shrinks from 10,10
    // to 7,8.
    EXPECT_EQ(label->endOffset().currentString(), "7,8");
    // Across the middle of the plot to the lower left.
    label->mouseMovedFirstEvent({100, 60}, false, drag);
    EXPECT_EQ(label->endType().whichTagSelected(), KRLabelCommand::kBottomLeft);
    EXPECT_EQ(text(drag, "SwitchedSides"), "YES");
    // After a switch the inset is taken from the text's rectangle, not from the text point. The
    // rectangle recorded at the press is shifted by the whole mouse movement and measured from the
    // lower left corner of the plot at (50, 40).
    const VQRect R{R0.x + 100 - 340, R0.y + 60 - 230, R0.width, R0.height};
    const std::string expected = std::to_string(static_cast<int>(std::lround(R.x - 50))) + "," +
                                 std::to_string(static_cast<int>(std::lround(R.y - 40)));
    EXPECT_EQ(label->endOffset().currentString(), expected) << "measured from the new corner";
    // From then on each move is measured from the one before, from the new corner.
    label->mouseMovedFirstEvent({104, 63}, false, drag);
    EXPECT_EQ(label->endOffset().currentString(), std::to_string(static_cast<int>(std::lround(R.x - 50 + 4))) + "," +
                                                      std::to_string(static_cast<int>(std::lround(R.y - 40 + 3))));
    label->mouseUpWithData(drag);
    // The corner and its inset changed together over three moves, and a single undo has to restore
    // both.
    doc.undo.undo();
    EXPECT_EQ(label->endType().whichTagSelected(), KRLabelCommand::kTopRight) << "the whole drag is one step";
    EXPECT_EQ(label->endOffset().currentString(), "10,10");
}

TEST_F(LabelMouse, PositionsAlongAnAxisDragTheirTipAndTheirOffset) {
    auto label = add();
    label->arrowLocationType().setTagRecordUndo(4, false);
    label->arrowX_Xpos().setNumberStringRecordUndo("5", false);
    label->arrowX_Ypos().setNumberStringRecordUndo("20", false);  // the tip at (200, 20), text at (200, 45)
    ASSERT_TRUE(press(*label, {202, 21}));
    EXPECT_EQ(text(drag, "Drag"), "Arrow X Axis");
    // 30 points right are one data unit, so 5 becomes 6. The 19 points upward are ignored, because
    // the distance from the axis is not part of this drag.
    dragThrough(*label, {{232, 40}});
    EXPECT_EQ(label->arrowX_Xpos().currentString(), "6");
    EXPECT_EQ(label->arrowX_Ypos().currentString(), "20") << "only x follows the mouse";
    // The text point followed its tip to x = 230, so the press has to aim there and not at the old
    // 200. The drag then adds 1,30 to the offset 0,25, and the 1 is dropped.
    ASSERT_TRUE(press(*label, {230, 45}));
    EXPECT_EQ(text(drag, "Drag"), "End X Axis");
    dragThrough(*label, {{231, 75}});
    EXPECT_EQ(label->arrowX_Offset().currentString(), "0,55") << "x below 2 is dropped";
}

TEST_F(LabelMouse, ARefusedChangeTakesThePressWithoutADrag) {
    auto label = add();
    label->arrowLocationType().setTagRecordUndo(4, false);
    label->arrowX_Xpos().setNumberStringRecordUndo("5", false);
    label->arrowX_Ypos().setNumberStringRecordUndo("20", false);
    doc.allow = false;
    ASSERT_TRUE(press(*label, {203, 22}));
    // The press counts as handled, but without a Drag entry the moves that follow have nothing to
    // change.
    EXPECT_FALSE(drag.get("Drag"));
    dragThrough(*label, {{260, 40}});
    EXPECT_EQ(label->arrowX_Xpos().currentString(), "5");
    // At the anchor too: taken at the tip, but nothing to drag.
    label->arrowLocationType().setTagRecordUndo(1, false);
    ASSERT_TRUE(press(*label, {200, 140}));
    EXPECT_FALSE(drag.get("Drag"));
    EXPECT_FALSE(press(*label, {225, 155})) << "the text needs the change allowed";
}

TEST_F(LabelMouse, ADoubleClickOpensTheTextOrTheArrowInTheMiniPanel) {
    auto label = add();
    draw(*label);
    const VQRect box = label->lastTextDrawn()->boundingRectangle();
    // The panel is shared by the whole program, so a target left by another test must not be
    // mistaken for the result of this one.
    KRMiniPanel::closeMiniView();
    ASSERT_TRUE(label->handleDoubleClickAtScale({box.x + box.width / 2, box.y + box.height / 2}, 1));
    EXPECT_EQ(KRMiniPanel::sharedPanel()->currentTarget(), &label->label());
    EXPECT_EQ(doc.asked.back(), "Mini Panel");
    // On the arrow's line, halfway: the label's arrow controls.
    ASSERT_TRUE(label->handleDoubleClickAtScale({212.5, 147.5}, 1));
    EXPECT_EQ(KRMiniPanel::sharedPanel()->currentTarget(), label.get());
    ASSERT_TRUE(label->miniViews());
    EXPECT_EQ(label->miniViews()->title, "Label");
    EXPECT_EQ(label->miniViews()->lineStyle->itemAtIndex(0)->title(), "") << "the route menu shows arrows";
    EXPECT_EQ(label->arrowSize().currentString(), "pen");
    label->disconnectFromMiniView();
    EXPECT_FALSE(label->handleDoubleClickAtScale({320, 60}, 1));
    // The same point that opened the panel before must now be declined, because the document is
    // asked before the panel opens.
    doc.allow = false;
    EXPECT_FALSE(label->handleDoubleClickAtScale({212.5, 147.5}, 1));
}

TEST_F(LabelMouse, TheContextMenuOffersTheTextToTheScratchPadAndTheFonts) {
    auto label = add();
    label->label().setStringValueRecordUndo("\\alpha decay", false);
    draw(*label);
    platform::Menu menu;
    const VQRect box = label->lastTextDrawn()->boundingRectangle();
    ASSERT_TRUE(label->addToContextMenuIfPointMatches(menu, {box.x + 2, box.y + box.height / 2}));
    ASSERT_EQ(label->scratchLines().size(), 1u);
    const PL& entry = label->scratchLines().asArray()[0];
    // The scratch pad receives the text as it is displayed, with the command for the Greek letter
    // already replaced by the character.
    EXPECT_EQ(text(entry, "Line"), "\u03B1 decay");
    EXPECT_EQ(text(entry, "Description"), "\u03B1 decay");
    ASSERT_GE(menu.numberOfItems(), 1);
    EXPECT_EQ(menu.items().back()->title(), "Font");
    // A miss also has to empty the scratch lines, or the text from the previous hit would still be
    // on offer.
    EXPECT_FALSE(label->addToContextMenuIfPointMatches(menu, {60, 230}));
    EXPECT_EQ(label->scratchLines().size(), 0u);
    platform::Menu arrows;
    label->addToContextMenu(arrows);
    ASSERT_EQ(arrows.numberOfItems(), 1);
    EXPECT_EQ(arrows.itemAtIndex(0)->title(), "Arrow Type");
}

TEST_F(LabelMouse, SetAllCopiesTheArrowSettingsToTheOtherLabelsInOneStep) {
    auto a = add("1,1"), b = add("2,2"), c = add("3,3");
    a->arrowType().setTagRecordUndo(5, false);
    a->arrowSize().setNumberStringRecordUndo("3", false);
    a->arrowHeadSize().setNumberStringRecordUndo("9", false);
    a->lineStyle().setTagRecordUndo(6, false);
    a->arrowStyle().setTagRecordUndo(4, false);
    a->labelAlignment().setTagRecordUndo(3, false);
    a->arrowColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    a->label().setStringValueRecordUndo("mine", false);
    // Counted before the call so that the next check sees only the streams setAllLabels() opens.
    // Two other labels with seven settings each must share one stream, which is what makes the
    // single undo below sufficient.
    const int streams = doc.streamsOpened;
    a->setAllLabels();
    EXPECT_EQ(doc.streamsOpened, streams + 1);
    for (const auto& other : {b, c}) {
        EXPECT_EQ(other->arrowType().whichTagSelected(), 5);
        EXPECT_EQ(other->arrowSize().currentString(), "3");
        EXPECT_EQ(other->arrowHeadSize().currentString(), "9");
        EXPECT_EQ(other->lineStyle().whichTagSelected(), 6);
        EXPECT_EQ(other->arrowStyle().whichTagSelected(), 4);
        EXPECT_EQ(other->labelAlignment().whichTagSelected(), 3);
        EXPECT_EQ(*other->arrowColor().color(), VQColor::rgb(1, 0, 0));
        EXPECT_EQ(other->labelText(), "Here") << "texts are not copied";
    }
    // Anchors stay with their own labels, as the texts do; copying them would pile all labels onto
    // one point.
    EXPECT_EQ(b->anchor().currentString(), "2,2");
    doc.undo.undo();
    for (const auto& other : {b, c}) {
        EXPECT_EQ(other->arrowType().whichTagSelected(), 3);
        EXPECT_EQ(other->lineStyle().whichTagSelected(), 1);
        EXPECT_EQ(other->arrowColor().colorType(), KRColorSelectorController::kPen);
    }
    // The first label still has type 5, so if anything were copied in a read-only document, the 3
    // checked here would change.
    doc.readOnly = true;
    a->setAllLabels();
    EXPECT_EQ(b->arrowType().whichTagSelected(), 3);
}

TEST_F(LabelMouse, LinesAreHitAlongTheirRoute) {
    auto label = add();
    draw(*label);
    const _Point2D P{200, 140}, Q{260, 180};
    EXPECT_TRUE(label->pointLiesOnLineFromScaleTo({230, 160}, P, 1, Q));
    // Five points above the middle of the line is about 4.2 points away from it at a right angle,
    // which is too far for a hit.
    EXPECT_FALSE(label->pointLiesOnLineFromScaleTo({230, 165}, P, 1, Q));
    EXPECT_FALSE(label->pointLiesOnLineFromScaleTo({259.5, 179.66}, P, 1, Q)) << "the last 2 units are the text's";
    // Style 2 runs from the tip straight up to (200, 180) and then across to the text point. The
    // middle of the direct line, (230, 160), is 20 points or more from both legs and no longer
    // hits.
    label->lineStyle().setTagRecordUndo(2, false);
    EXPECT_TRUE(label->pointLiesOnLineFromScaleTo({200.5, 160}, P, 1, Q)) << "the vertical leg at the tip";
    EXPECT_TRUE(label->pointLiesOnLineFromScaleTo({230, 181}, P, 1, Q)) << "the horizontal leg at the text";
    EXPECT_FALSE(label->pointLiesOnLineFromScaleTo({230, 160}, P, 1, Q));
    label->lineStyle().setTagRecordUndo(8, false);
    // The point is 5 points from each leg of the angular route, near its bend. The curve of style
    // 8 does not pass there.
    EXPECT_FALSE(label->pointLiesOnLineFromScaleTo({205, 175}, P, 1, Q));
}

}  // namespace

}  // namespace kr_label_command_mouse_test_file
