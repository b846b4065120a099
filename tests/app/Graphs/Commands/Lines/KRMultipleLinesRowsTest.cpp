// The rows of a text block and the block under the mouse: rows added,
// removed, dropped, copied and reordered with undo, the undo addressing of
// rows, the streamed language's hooks; drags of the block, double clicks into
// the mini panel, the context menu with its scratch lines, and the moves of
// the placement menu.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "tests/app/Graphs/Commands/Lines/KRMultipleLinesTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_multiple_lines_rows_test_file {

namespace {

using namespace text_test;
using PL = platform::PropertyList;

// Changes the rows of a text block by drops, buttons, row names and the streamed calls, then
// presses, drags and double-clicks the drawn block and uses its menus. After a change the tests
// compare the row texts or the setting that places the block, and many undo it to show that it was
// one step. Edits made inside the document's stream are undone together, while settings prepared
// with a false undo flag leave no step behind. The mouse tests draw first, because hits are judged
// against the drawn box, and then hand one dictionary from the press on to the moves.
std::string text(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

struct TextRows : TextFixture {};

TEST_F(TextRows, DroppedTextFillsTheRowsOneLineEach) {
    auto c = add({"1", "2", "3", "4", "5"});
    // A carriage return with a line feed is one line break, so this text makes three rows. The two
    // rows left over from the five are removed, not emptied.
    doc.inStream([&] { EXPECT_TRUE(c->takeDroppedText("a\nb\r\nc")); });
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"a", "b", "c"}));
    doc.undo.undo();
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << "one undo step";

    setRows(*c, {"only"});
    std::string many;
    // Every line ends in a line feed, and the last one doesn't open an empty row: the result is
    // 300 rows, not 301.
    for (int i = 0; i < 300; ++i) many += "line " + std::to_string(i) + "\n";
    doc.inStream([&] { EXPECT_TRUE(c->takeDroppedText(many)); });
    ASSERT_EQ(c->rows().size(), 300u);
    EXPECT_EQ(c->rows()[299]->textValue(), "line 299");
    const int beeps = platform::Application::beepCount();
    // 300 rows are the limit. A text of 301 lines is refused as a whole with one beep, instead of
    // being cut off.
    EXPECT_FALSE(c->takeDroppedText(many + "one more\n"));
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_EQ(c->rows().size(), 300u);
    EXPECT_FALSE(c->takeDroppedText("")) << "a command keeps its rows";
    // The two refused drops recorded nothing, so this undo takes back the drop of 300 lines.
    doc.undo.undo();
    EXPECT_EQ(texts(*c), std::vector<std::string>{"only"});

    // A drop released on the command's row reaches it through the drag pasteboard.
    auto board = platform::Pasteboard::dragPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    // The drop record carries just the type; the text itself is fetched from the drag pasteboard,
    // so it must be there before the release.
    board->setStringForType("x\ny", platform::Pasteboard::kStringType);
    EXPECT_TRUE(c->dragReleased(KRRowDrop{{platform::Pasteboard::kStringType}, nullptr, nullptr}));
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(c->additionalDraggingTypes(), std::vector<std::string>{platform::Pasteboard::kStringType});
    // The pasteboards are shared by the whole test program, so they are reset to keep this text
    // out of later tests.
    platform::Pasteboard::resetForTesting();
}

TEST_F(TextRows, CopyTextLinesPutsEachRowAndALineFeed) {
    auto c = add({"a", "b"});
    platform::Menu menu;
    c->addToContextMenu(menu);
    ASSERT_EQ(menu.numberOfItems(), 1);
    EXPECT_EQ(menu.itemAtIndex(0)->title(), "Copy text lines");
    EXPECT_TRUE(c->validateMenuItem("copyTextFromLines:"));
    // Choosing the item runs the copy, and the general pasteboard then holds plain text as its one
    // type.
    menu.itemAtIndex(0)->choose();
    auto board = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->types(), std::vector<std::string>{platform::Pasteboard::kStringType});
    // The last row gets a line feed too, so two rows give two line feeds.
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "a\nb\n");
}

TEST_F(TextRows, RowsAreNamedByTheirPlaceInUndoSteps) {
    auto c = add({"one", "two", "three"});
    const auto rows = c->rows();
    EXPECT_EQ(c->findKeyFor(rows[1]->text()), "2");
    EXPECT_EQ(c->findKeyFor(*rows[1]), "line 2");
    // Numbers outside 1 to 3 and keys that aren't numbers find nothing and return null, so a step
    // whose row is gone has no target.
    EXPECT_EQ(c->targetForKey("line 4"), nullptr);
    EXPECT_EQ(c->targetForKey("line 0"), nullptr);
    EXPECT_EQ(c->targetForKey("3"), &rows[2]->text());
    EXPECT_EQ(c->targetForKey("line 1"), rows[0].get());
    EXPECT_EQ(c->targetForKey("0"), nullptr);
    EXPECT_EQ(c->targetForKey("x"), nullptr);
    EXPECT_EQ(c->targetForKey("Position"), nullptr) << "settings are found by their names first";
    // An edit of a row's text is undone through that name.
    doc.inStream([&] { rows[1]->text().setStringValueRecordUndo("TWO", true); });
    EXPECT_EQ(texts(*c)[1], "TWO");
    doc.undo.undo();
    EXPECT_EQ(texts(*c)[1], "two");
}

TEST_F(TextRows, AddingAndRemovingRowsWithTheButtonsAndUndo) {
    auto c = add({"one"});
    const auto first = c->rows()[0];
    // With a single row the minus button is off, as a block keeps at least one row. Once there are
    // two, it is on for both.
    EXPECT_FALSE(first->minusButtonEnabled());
    first->addLine();
    ASSERT_EQ(c->rows().size(), 2u);
    EXPECT_TRUE(c->rows()[0]->minusButtonEnabled());
    EXPECT_TRUE(c->rows()[1]->minusButtonEnabled());
    doc.undo.undo();
    ASSERT_EQ(c->rows().size(), 1u) << "the plus button is one undo step";
    doc.undo.redo();
    ASSERT_EQ(c->rows().size(), 2u);
    // Set without recording, so the undo further down concerns the removal alone.
    c->rows()[1]->text().setStringValue("two");
    c->rows()[0]->removeLine();
    EXPECT_EQ(texts(*c), std::vector<std::string>{"two"});
    EXPECT_FALSE(c->rows()[0]->minusButtonEnabled());
    const int beeps = platform::Application::beepCount();
    c->rows()[0]->removeLine();
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1) << "the last row stays";
    EXPECT_EQ(c->rows().size(), 1u);
    // The refused removal left no undo step, so this one brings back "one", at its old place above
    // "two".
    doc.undo.undo();
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"one", "two"}));

    std::string message;
    const auto entries = c->lineController().controllers();
    // Removing both rows is refused with a message that can be shown to the user; removing one of
    // the two is allowed.
    EXPECT_FALSE(c->canRemoveEntriesFromControllerError(entries, c->lineController(), message));
    EXPECT_EQ(message, "Can't delete all of the lines.  Need to leave at least one.");
    EXPECT_TRUE(c->canRemoveEntriesFromControllerError({entries[0]}, c->lineController(), message));

    doc.readOnly = true;
    c->rows()[0]->addLine();
    EXPECT_EQ(c->rows().size(), 2u) << "nothing in a read-only document";
}

TEST_F(TextRows, TheStreamedLanguageAddsLinesAndReordersThem) {
    auto c = add({"a", "b"});
    // A location equal to the number of rows appends; location 0 puts the new row on top.
    doc.inStream([&] { c->addLineAtLocation(c->lineController().numberOfControllers())->text().setStringValue("c"); });
    doc.inStream([&] { c->addLineAtLocation(0)->text().setStringValue("top"); });
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"top", "a", "b", "c"}));
    EXPECT_EQ(&c->fontStyle(), c->objectWithName("Font Style"));
    // Both places count from 0, and the target is the place in the finished order: "c" goes from 3
    // to 1, and "a" and "b" move down by one.
    doc.inStream([&] { c->lineController().moveFromTo(3, 1); });
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"top", "c", "a", "b"}));
    doc.undo.undo();
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"top", "a", "b", "c"})) << "the move is undone";
    // Steps are undone newest first: the move went before, and now the row "top" goes.
    doc.undo.undo();
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"a", "b", "c"}));
    PL lines = PL::array({PL::string("new")});
    // The given array replaces the rows as a whole, and a single undo brings all three back.
    doc.inStream([&] { c->setLines(lines); });
    EXPECT_EQ(texts(*c), std::vector<std::string>{"new"});
    doc.undo.undo();
    EXPECT_EQ(texts(*c), (std::vector<std::string>{"a", "b", "c"}));
}

// ---- the mouse ----

struct TextMouse : TextFixture {
    // Starts a drag with an empty dictionary and reports whether the block took the press. It
    // draws first, since the hit is tested against the box of the latest drawing. The command
    // notes its starting values in the dictionary, and the moves that follow read them there.
    bool press(KRMultipleLinesCommand& c, _Point2D p) {
        drag = PL::dictionary();
        draw(c, info);
        return c.respondToMouseDownAt(p, drag);
    }
    // Plays the moves after a press. The first one is flagged and runs inside the stream, which
    // gives the drag its undo step; the later ones change the setting without adding another. Call
    // it after a successful press, or the dictionary lacks the starting values.
    void dragThrough(KRMultipleLinesCommand& c, std::initializer_list<_Point2D> points) {
        bool first = true;
        for (const _Point2D& p : points) {
            if (first) doc.inStream([&] { c.mouseMovedFirstEvent(p, true, drag); });
            else c.mouseMovedFirstEvent(p, false, drag);
            first = false;
        }
    }
    // The middle of the drawn box. The block must have been drawn, as the box is used without a
    // check.
    _Point2D centre(const KRMultipleLinesCommand& c) const {
        const VQRect& B = *c.layout()->drawingBox;
        return {B.x + B.width / 2, B.y + B.height / 2};
    }
    // One plot description for both drawing and pressing, so a title line set on it by a test
    // applies to the two alike.
    std::shared_ptr<VQ1DAdezDrawingInfo> info = plotInfo();
    PL drag;
};

TEST_F(TextMouse, DraggingChangesTheOffsetThatPlacesTheBlock) {
    auto c = add({"Drag me"});
    c->insideOffset().setPointStringRecordUndo("10,10", false);
    // The last point is 4 right and 3 up from the press. At the upper right the offset counts
    // inwards, so 10,10 becomes 6,7; at the lower left it becomes 14,13.
    for (const auto& [anchor, expected] : {std::pair{1, "6,7"}, std::pair{3, "14,13"}}) {
        c->insideAnchor().setTagRecordUndo(anchor, false);
        c->insideOffset().setPointStringRecordUndo("10,10", false);
        draw(*c, info);
        const _Point2D p = centre(*c);
        ASSERT_TRUE(press(*c, p));
        EXPECT_EQ(text(drag, "Starting Rect"), VQDrawingRectText(*c->layout()->drawingBox));
        // Moves are measured from the press and not added up: adding 1,1 and 4,3 would give 15,14
        // for the lower left anchor.
        dragThrough(*c, {{p.x + 1, p.y + 1}, {p.x + 4, p.y + 3}});
        EXPECT_EQ(c->insideOffset().currentString(), expected) << anchor;
    }
    // Anchor and offset were set up without recording, so this undo meets the second drag first.
    doc.undo.undo();
    EXPECT_EQ(c->insideOffset().currentString(), "10,10") << "one undo step per drag";

    c->allowDragging().setSelectionRecordUndo(false, false);
    EXPECT_FALSE(press(*c, centre(*c)));
    c->allowDragging().setSelectionRecordUndo(true, false);
    EXPECT_FALSE(press(*c, {1, 1})) << "outside the box";
    // A single empty row is drawn with a box of width 0, and a press exactly on its corner isn't
    // taken.
    setRows(*c, {""});
    c->insideOffset().setPointStringRecordUndo("0,0", false);
    draw(*c, info);
    EXPECT_EQ(c->layout()->drawingBox->width, 0);
    EXPECT_FALSE(press(*c, {c->layout()->drawingBox->x, c->layout()->drawingBox->y})) << "a box of no width";
}

TEST_F(TextMouse, TitlesMoveAlongTheirLineAndCoordinatesByTheWholeDisplacement) {
    auto c = add({"X title"});
    info->setStartOfXTitles(20);
    c->position().setTagRecordUndo(3, false);
    c->leftRightAnchor().setTagRecordUndo(3, false);
    c->leftRightXOffset().setNumberStringRecordUndo("10", false);
    draw(*c, info);
    _Point2D p = centre(*c);
    ASSERT_TRUE(press(*c, p));
    // A title can slide along its line but not leave it, so the vertical part of a move is
    // ignored.
    dragThrough(*c, {{p.x, p.y - 30}});
    EXPECT_EQ(c->leftRightXOffset().currentString(), "10") << "a vertical drag changes nothing";
    // A second drag from the same press: 7 to the right takes the offset from 10 to 10 - 7 = 3.
    dragThrough(*c, {{p.x + 7, p.y - 30}});
    EXPECT_EQ(c->leftRightXOffset().currentString(), "3") << "anchored right: the offset shrinks";

    c->position().setTagRecordUndo(30, false);
    c->insideCoordinate().setPointStringRecordUndo("5,5", false);
    draw(*c, info);
    p = centre(*c);
    ASSERT_TRUE(press(*c, p));
    // The press stores the place of the coordinate on the page: 5 lies at 50 + 5 * 30 = 200.
    EXPECT_EQ(drag.get("X")->asReal(), 200);
    // 60 to the right is 60 / 30 = 2 units and 40 up is 40 / 20 = 2, so 5,5 becomes 7,7. If the
    // first move were counted as well, x would end at 8.
    dragThrough(*c, {{p.x + 30, p.y}, {p.x + 60, p.y + 40}});
    EXPECT_EQ(c->insideCoordinate().currentString(), "7,7");
    EXPECT_EQ(drag.get("MouseX")->asReal(), p.x) << "measured from the press";
}

TEST_F(TextMouse, ADoubleClickOpensTheRowOfTheLineUnderIt) {
    auto c = add({"first", "second\nthird"});
    for (int32_t position : {1, 17, 18}) {
        c->position().setTagRecordUndo(position, false);
        draw(*c, info);
        // The line drawn from the second row's second visual line.
        const auto r = c->hitRectOfLine(2);
        ASSERT_TRUE(r);
        // Closed before each round, so a target left from the round before can't satisfy the
        // check.
        KRMiniPanel::closeMiniView();
        ASSERT_TRUE(c->handleDoubleClickAtScale({r->x + r->width / 2, r->y + r->height / 2}, 1)) << position;
        EXPECT_EQ(KRMiniPanel::sharedPanel()->currentTarget(), &c->rows()[1]->text());
        // The panel holds the row's text to edit.
        ASSERT_TRUE(c->rows()[1]->text().miniField());
        EXPECT_EQ(c->rows()[1]->text().miniField()->displayStrings(), std::vector<std::string>{"second\nthird"});
        // Turned text has its lines side by side, so the order of the first and third line is told
        // by x.
        const auto top = c->hitRectOfLine(0);
        if (position == 18) {
            EXPECT_GT(top->x, r->x) << "turned clockwise the first line is the rightmost";
        }
        if (position == 17) {
            EXPECT_LT(top->x, r->x) << "turned counter-clockwise, the leftmost";
        }
    }
    // Away from the lines the double click is not handled, which leaves it to others.
    EXPECT_FALSE(c->handleDoubleClickAtScale({1, 1}, 1));
}

TEST_F(TextMouse, TheContextMenuOffersThePlacementAndTheLinesUnderThePoint) {
    auto c = add({"one", "two", "three"});
    draw(*c, info);
    const auto r = c->hitRectOfLine(1);
    platform::Menu menu;
    // An item that is already there shows that the block's entries are added after it, behind a
    // separator.
    menu.addItem(platform::MenuItem::create("Earlier"));
    c->addToContextMenuIfPointMatches(menu, {r->x + 1, r->y + r->height / 2});
    // The scratch lines hold the line under the point and then the whole block joined by line
    // feeds.
    ASSERT_EQ(c->scratchLines().size(), 2u);
    EXPECT_EQ(text(c->scratchLines().asArray()[0], "Line"), "two");
    EXPECT_EQ(text(c->scratchLines().asArray()[1], "Line"), "one\ntwo\nthree");
    EXPECT_EQ(text(c->scratchLines().asArray()[1], "Description"), "All 3 lines");
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) titles.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Earlier", "-", "Where", "Alignment", "Anchor", "Font"}));
}

TEST_F(TextMouse, MovesOfThePlacementMenuKeepTheBlockWhereItIsOnThePage) {
    auto c = add({"Block"});
    graph->addSplitYAxis();
    graph->updateAxisSelectors();
    // The y axes joined: both pairs of axes share the plot.
    auto* stacking = dynamic_cast<KRMenuInputController*>(graph->canvasSettingsCommandForGraph()->objectWithName("Stacking Choice"));
    ASSERT_TRUE(stacking);
    // With both y axes on the same plot, a change of axis leaves the block's region as it is.
    stacking->setTagRecordUndo(3, false);
    c->insideOffset().setPointStringRecordUndo("5,20", false);
    // The graph is drawn so that the command has a layout and a box; the moves start from where
    // the block is on the page.
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    ASSERT_TRUE(c->layout() && c->layout()->drawingBox);
    const auto menu = c->gearMenuFor(nullptr);
    std::vector<std::string> titles;
    for (const auto& item : menu->items()) titles.push_back(item->title());
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Move to y axis 2");
    // The command list's context menu asks with no button: the same placement menu.
    EXPECT_EQ(c->contextMenu()->itemAtIndex(0)->title(), "Move to y axis 2");
    // Another button gets the menu every command ends with, without the placement.
    const platform::Button other;
    // The identity of the button decides the menu: none means the placement menu, a button that
    // isn't the command's own means the common one.
    const auto common = c->gearMenuFor(&other);
    EXPECT_EQ(common->indexOfItemWithTitle("Move to y axis 2"), -1);
    // Asserted first, because an empty menu would make the index below -1.
    ASSERT_GT(common->numberOfItems(), 0);
    EXPECT_EQ(common->itemAtIndex(common->numberOfItems() - 1)->title(), "Help");
    menu->itemAtIndex(0)->choose();
    // Both axes share the plot, so anchor and offset stay as they were and just the axis index
    // goes from 0 to 1. One undo takes the move back.
    EXPECT_EQ(c->insideAnchor().whichTagSelected(), 2) << "upper left";
    EXPECT_EQ(c->insideOffset().currentString(), "5,20");
    EXPECT_EQ(c->whichYAxis(), 1);
    doc.undo.undo();
    EXPECT_EQ(c->whichYAxis(), 0);
    // Moved above the plot: the title position, its offsets keeping the block in place.
    c->insideAnchor().setTagRecordUndo(1, false);
    // Drawn again after the anchor changed, so that the next move works from the block's new place
    // near the right edge.
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    c->moveToXAxisTitle(0);
    EXPECT_EQ(c->position().whichTagSelected(), 3);
    // The move picks the anchor from the block's place along the plot: 5 in from the right edge
    // lies in the last third, hence the right anchor.
    EXPECT_EQ(c->leftRightAnchor().whichTagSelected(), 3) << "in the right third";
}

}  // namespace

}  // namespace kr_multiple_lines_rows_test_file
