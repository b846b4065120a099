// The column merge: quick paths, connections, the remembered choices.
#include <gtest/gtest.h>

#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Misc/VQHelpSite.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Connections = std::map<size_t, size_t>;

struct ColumnMerge : table_test::Fixture {
    KRColumnMergeController& merge = KRColumnMergeController::mergeControllerOf(table());
    std::shared_ptr<AmbrelColumn> input(const std::string& name, const Cells& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, nullptr);
        if (!name.empty()) c->setName(name);
        return c;
    }
    ~ColumnMerge() override { merge.cancelMergeAction(); }

    // x, then a group G holding p and q; the sheet opened for an input m
    // (no target has its name) and an unnamed input with a long first cell.
    std::shared_ptr<KRDataColumnCollapserOpen> g;
    void openOverAGroup() {
        numbers("x", {"1"});
        g = group("G");
        numbers("p", {"2"});
        numbers("q", {"3"});
        close();
        platform::EventTracking::resetForTesting();
        std::vector<AmbrelColumn*> targets = table().allColumns();
        targets.erase(targets.begin());  // the row numbers
        ASSERT_TRUE(merge.askWithInputColumnsRowNumbersInsertIntoColumns(
            {input("m", {"7"}), input("", {"a first cell longer than twenty"})}, {0}, targets));
        ASSERT_TRUE(merge.isOpen());
    }
    _Point2D knob(size_t i) const {
        const auto& c = merge.infoForInputColumns()[i].connect;
        return {c.x + 7, c.y};
    }
    _Point2D end(size_t j) const { return merge.infoForOutputColumns()[j].connect; }
    // The user presses at `from`, drags through `path` and lets go at its last point.
    void drag(_Point2D from, const std::vector<_Point2D>& path) {
        for (size_t k = 0; k < path.size(); ++k)
            platform::EventTracking::post(platform::Event::mouse(
                k + 1 < path.size() ? platform::EventType::LeftMouseDragged : platform::EventType::LeftMouseUp,
                {path[k].x, path[k].y}));
        merge.mouseDownInGraphicView(merge.graphicView(),
                                     platform::Event::mouse(platform::EventType::LeftMouseDown, {from.x, from.y}));
    }
    static std::vector<std::string> labels(const VQDrawingGroup& boxes) {
        std::vector<std::string> out;
        for (size_t k = 0; k < boxes.count(); ++k)
            if (auto* text = dynamic_cast<const VQDrawingExpressionText*>(boxes.objectAtIndex(k).get()))
                out.push_back(text->textDescription());
        return out;
    }
};

TEST_F(ColumnMerge, InputsThatFitByPositionAndNameMergeAtOnce) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"3", "4"});
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("a", {"7"}), input("", {"8"})}, {2}));
    EXPECT_FALSE(merge.isOpen());
    EXPECT_EQ(cells(*a), (Cells{"1", "2", "7"}));
    EXPECT_EQ(cells(*b), (Cells{"3", "4", "8"}));
    EXPECT_EQ(table().selectedRows(), (std::vector<int64_t>{2}));
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"1", "2"}));
    EXPECT_FALSE(merge.askWithInputColumnsRowNumbers({input("a", {"7"})}, {}));  // no rows
}

TEST_F(ColumnMerge, ConnectingByNameGivesEachTargetOneInput) {
    auto x1 = numbers("x", {"1"});
    auto y = numbers("y", {"2"});
    auto x2 = numbers("x", {"3"});
    // Two inputs named x: only the first meets the first x when the sheet opens.
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("x", {"7"}), input("x", {"8"})}, {0}));
    ASSERT_TRUE(merge.isOpen());
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}}));
    EXPECT_FALSE(merge.canConnectOneToOne());
    // The gear menu's form: the k-th x to the k-th x.
    merge.connectByName();
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 2}}));
    // A target that has an input refuses a second one; an input let go frees it.
    EXPECT_FALSE(merge.connectInputToTarget(1, 0));
    merge.removeConnectionOfInput(1);
    EXPECT_TRUE(merge.connectInputToTarget(1, 1));
    merge.mergeAction();
    EXPECT_FALSE(merge.isOpen());
    EXPECT_EQ(cells(*x1), (Cells{"7"}));
    EXPECT_EQ(cells(*y), (Cells{"8"}));
    EXPECT_EQ(cells(*x2), (Cells{"3"}));
}

TEST_F(ColumnMerge, ChoicesAreRememberedForTheSameNamesAndTheOldestOfFiveIsDropped) {
    numbers("p", {"1"});
    numbers("q", {"2"});
    const auto open = [&](const std::string& name) {
        return merge.askWithInputColumnsRowNumbers({input(name, {"7"})}, {0});
    };
    ASSERT_TRUE(open("m0"));
    merge.connectInputToTarget(0, 1);
    merge.mergeAction();
    ASSERT_TRUE(open("m0"));
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    merge.cancelMergeAction();
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(open("m" + std::to_string(i)));
        merge.mergeAction();
    }
    EXPECT_EQ(merge.cachedLists().asArray().size(), KRColumnMergeController::kRememberedChoices);
    ASSERT_TRUE(open("m0"));
    EXPECT_TRUE(merge.connections().empty());
    merge.cancelMergeAction();

    // A stored choice that gives one target two inputs is not used.
    using PL = platform::PropertyList;
    merge.setFromPropertyList(PL::array({PL::dictionary(
        {{"Input", PL::array({PL::string("m9"), PL::string("m8")})},
         {"Output", PL::array({PL::string("p"), PL::string("q")})},
         {"Connections", PL::dictionary({{"0", PL::integer(1)}, {"1", PL::integer(1)}})}})}));
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("m9", {"7"}), input("m8", {"8"})}, {0}));
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 1}}));  // the default: by order
}

// Rows from the top at 19 points, groups indented by 15, the boxes' ends
// where lines attach, group lines, knobs and arrows.
TEST_F(ColumnMerge, ThePictureShowsBoxesInRowsWithGroupLinesAndConnections) {
    openOverAGroup();
    // Four target rows (x, G, p, q; a group end takes none) against two inputs.
    EXPECT_EQ(merge.rectForBackground().height, 4 * 19 + 6);
    const auto& inputs = merge.infoForInputColumns();
    const auto& targets = merge.infoForOutputColumns();
    ASSERT_EQ(inputs.size(), 2u);
    ASSERT_EQ(targets.size(), 3u);  // the group marker has no record
    struct Box {
        double x, y;
    };
    const Box inputBoxes[] = {{5, 61}, {5, 42}};
    const Box targetBoxes[] = {{300, 61}, {315, 23}, {315, 4}};
    for (size_t i = 0; i < 2; ++i) {
        const VQRect& r = inputs[i].rectangle;
        EXPECT_EQ(r.x, inputBoxes[i].x - 0.5);
        EXPECT_EQ(r.y, inputBoxes[i].y - 0.5);
        EXPECT_EQ(r.height, 17);
        EXPECT_EQ(inputs[i].connect.x, r.x + r.width);  // the middle of the right edge
        EXPECT_EQ(inputs[i].connect.y, inputBoxes[i].y + 8.5);
    }
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(targets[j].connect.x, targetBoxes[j].x - 0.5);  // the middle of the left edge
        EXPECT_EQ(targets[j].connect.y, targetBoxes[j].y + 8.5);
    }
    EXPECT_EQ(targets[1].column->displayName(), "p");
    double right = 0;
    for (const auto& t : targets) right = std::max(right, t.rectangle.x + t.rectangle.width);
    EXPECT_EQ(merge.rectForBackground().width, right);

    // Labels: names, one space for an unnamed target, the first cell of an unnamed input.
    const auto& background = *merge.backgroundGroup();
    ASSERT_EQ(background.count(), 2u);
    const auto& lines = static_cast<const VQDrawingGroup&>(*background.objectAtIndex(0));
    const auto& boxes = static_cast<const VQDrawingGroup&>(*background.objectAtIndex(1));
    EXPECT_EQ(labels(boxes), (std::vector<std::string>{"m", "(a first cell long...)", "x", "G", "p", "q"}));
    // G's line runs down from under its box to q's middle, with a branch to p and to q.
    ASSERT_EQ(lines.count(), 1u);
    auto* groupLine = dynamic_cast<const VQDrawingPathFromCGPath*>(lines.objectAtIndex(0).get());
    ASSERT_TRUE(groupLine);
    const auto& e = groupLine->path().elements();
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[0].points[0].x, 304.5);
    EXPECT_EQ(e[0].points[0].y, 42);
    EXPECT_EQ(e[1].points[0].x, 304.5);
    EXPECT_EQ(e[1].points[0].y, 12.5);
    EXPECT_EQ(e.back().points[0].x, 315);
    EXPECT_EQ(e.back().points[0].y, 12.5);

    // Two discs per knob and no lines; a connection adds its line and arrowhead.
    EXPECT_EQ(merge.connectingLines()->count(), 4u);
    ASSERT_TRUE(merge.connectInputToTarget(0, 2));
    ASSERT_EQ(merge.connectingLines()->count(), 6u);
    auto* head = dynamic_cast<const VQDrawingPathFromCGPath*>(merge.connectingLines()->objectAtIndex(5).get());
    ASSERT_TRUE(head);
    const auto& corners = head->path().elements();
    ASSERT_GE(corners.size(), 4u);
    const double expected[4][2] = {{end(2).x, end(2).y},
                                   {end(2).x - 6.5, end(2).y + 3.75},
                                   {end(2).x - 3.75, end(2).y},
                                   {end(2).x - 6.5, end(2).y - 3.75}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(corners[k].points[0].x, expected[k][0]) << k;
        EXPECT_EQ(corners[k].points[0].y, expected[k][1]) << k;
    }
    // The line from the knob bends between 150 and 280 and ends 2 points before the target.
    auto* line = dynamic_cast<const VQDrawingPathFromCGPath*>(merge.connectingLines()->objectAtIndex(4).get());
    ASSERT_TRUE(line);
    const auto& parts = line->path().elements();
    ASSERT_EQ(parts.size(), 4u);  // from the knob, straight to 150, the curve to 280, straight on
    EXPECT_EQ(parts[1].points[0].x, 150);
    EXPECT_EQ(parts[2].points[2].x, 280);
    EXPECT_EQ(parts[3].points[0].x, end(2).x - 2);
    // The view shows boxes, connections and the overlay in the picture's rectangle.
    EXPECT_EQ(merge.graphicView().graphic()->count(), 3u);
    EXPECT_EQ(merge.graphicView().groupRect(), merge.rectForBackground());
    merge.cancelMergeAction();
    EXPECT_FALSE(merge.graphicView().graphic());
    EXPECT_TRUE(merge.infoForInputColumns().empty());
}

TEST_F(ColumnMerge, DraggingFromAKnobOrAnArrowConnectsOnlyToAFreeTarget) {
    openOverAGroup();
    // From input 0's knob to p's end: connected.
    drag(knob(0), {{200, 50}, end(1)});
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    EXPECT_EQ(merge.overlay()->count(), 0u);
    // Input 1 dropped on p, which has an input: nothing; released near q's box: q.
    drag(knob(1), {end(1)});
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    drag(knob(1), {{end(2).x + 30, end(2).y + 5}});
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}, {1, 2}}));
    // An arrow dragged into empty space lets its input go.
    drag({end(1).x - 2, end(1).y}, {{250, 40}, {200, 45}});
    EXPECT_EQ(merge.connections(), (Connections{{1, 2}}));
    // A press beside every knob and arrow does nothing; the events stay for others.
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {0, 0}));
    merge.mouseDownInGraphicView(merge.graphicView(), platform::Event::mouse(platform::EventType::LeftMouseDown, {100, 30}));
    EXPECT_EQ(platform::EventTracking::pendingCount(), 1u);
    platform::EventTracking::resetForTesting();
    // What was dragged is what the merge writes.
    drag(knob(0), {end(0)});
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 2}}));
    merge.mergeAction();
    EXPECT_EQ(cells(*table().allColumns()[1]), (Cells{"7"}));
}

TEST_F(ColumnMerge, TheDragHeardInStepsConnectsAsTheTrackedOne) {
    openOverAGroup();
    // A press beside every knob starts nothing; the moves and the release after it do nothing.
    EXPECT_FALSE(merge.beginConnectionDrag({100, 30}));
    merge.continueConnectionDrag(end(1));
    merge.endConnectionDrag();
    EXPECT_TRUE(merge.connections().empty());
    // Knob to a free target: connected at the release, with the line drawn.
    ASSERT_TRUE(merge.beginConnectionDrag(knob(0)));
    merge.continueConnectionDrag({200, 40});
    EXPECT_GT(merge.overlay()->count(), 0u);
    merge.continueConnectionDrag(end(1));
    EXPECT_TRUE(merge.connections().empty());  // not before the release
    merge.endConnectionDrag();
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    EXPECT_EQ(merge.overlay()->count(), 0u);
    // Its arrow carried into empty space lets the input go.
    ASSERT_TRUE(merge.beginConnectionDrag({end(1).x - 2, end(1).y}));
    merge.continueConnectionDrag({250, 40});
    merge.endConnectionDrag();
    EXPECT_TRUE(merge.connections().empty());
    // A sheet cancelled in the middle of a drag connects nothing.
    ASSERT_TRUE(merge.beginConnectionDrag(knob(1)));
    merge.continueConnectionDrag(end(2));
    merge.cancelMergeAction();
    merge.endConnectionDrag();
    EXPECT_TRUE(merge.connections().empty());
}

TEST_F(ColumnMerge, DraggingNearAnEdgeScrollsTheSheet) {
    merge.setVisibleSize(200, 30);
    openOverAGroup();
    // Opened at its top left corner.
    EXPECT_EQ(merge.visibleRect().y, merge.rectForBackground().height - 30);
    EXPECT_EQ(merge.visibleRect().x, 0);
    drag(knob(0), {{60, 40}, {60, 8}});
    EXPECT_EQ(merge.visibleRect().y, 0);  // the square around the pointer is shown
    EXPECT_TRUE(merge.connections().empty());
}

TEST_F(ColumnMerge, TheGearMenuConnectsAndRetargetsKeepingConnections) {
    numbers("x", {"1"});
    g = group("G");
    auto p = numbers("p", {"2"});
    auto q = numbers("q", {"3"});
    close();
    const std::vector<AmbrelColumn*> all = table().allColumns();  // #, x, G, p, q, the group's end
    ASSERT_EQ(all.size(), 6u);
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbersInsertIntoColumns({input("q", {"7"}), input("", {"8"})}, {0},
                                                                     {all.begin() + 2, all.end()}));
    ASSERT_TRUE(merge.isOpen());
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    auto menu = merge.gearMenuFor();
    EXPECT_EQ(app_test::menuTitles(*menu),
              (std::vector<std::string>{"Remove all connections", "Connect by column order", "Connect by column name", "-",
                                        "Show all columns in table", "Show displayed columns only", "Show columns in G"}));
    const auto choose = [&](const std::string& title) {
        auto m = merge.gearMenuFor();
        auto item = m->itemAtIndex(m->indexOfItemWithTitle(title));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->choose());
    };
    EXPECT_TRUE(menu->itemAtIndex(1)->isEnabled());  // two inputs, two targets
    choose("Connect by column order");
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 1}}));
    // All columns: x comes first, so p and q move one place on.
    choose("Show all columns in table");
    EXPECT_EQ(merge.targetCount(), 3u);
    EXPECT_EQ(merge.infoForOutputColumns().size(), 3u);
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}, {1, 2}}));
    EXPECT_FALSE(merge.gearMenuFor()->itemAtIndex(1)->isEnabled());
    choose("Show columns in G");
    EXPECT_EQ(merge.targetCount(), 2u);
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 1}}));
    choose("Remove all connections");
    EXPECT_TRUE(merge.connections().empty());
    EXPECT_EQ(merge.connectingLines()->count(), 4u);  // knobs only
    // The help button opens the article about appending to columns.
    std::vector<std::string> opened;
    platform::Workspace::setOpenHandler([&](const std::string& path, const std::string&) {
        opened.push_back(path);
        return true;
    });
    merge.helpMergeAction();
    platform::Workspace::setOpenHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{VQHelpSite::knowledgeBaseAddress("append-to-existing-columns")}));
}

TEST_F(ColumnMerge, AControllerGoneWithItsListsStillHeldSaysWhichOnes) {
    numbers("x", {"1"});
    g = group("G");
    numbers("p", {"2"});
    close();
    {
        KRColumnMergeController lone(table());
        auto marker = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        ASSERT_TRUE(lone.askWithInputColumnsRowNumbers({marker, input("m", {"7"})}, {0}));
        ASSERT_EQ(lone.inputDataAndGroupColumns().size(), 2u);
    }
    // Inputs with and without markers, targets with and without, both box record lists.
    EXPECT_TRUE(app_test::received("Didn't clean up the merge controller properly (63)"));
    // A target asked for that is missing is passed over.
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbersInsertIntoColumns({input("y", {"5"})}, {0},
                                                                     {nullptr, table().allColumns()[1]}));
    EXPECT_TRUE(merge.isOpen());
    EXPECT_EQ(merge.targetCount(), 1u);
}

}  // namespace
