// A graph's command list as the user sees it: one row box per command in
// list order, following every change of the list and its undo; the boxes
// open with the command's settings; the Delete keys, a selection in the
// graph and the group rows.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {
using cartesian_test::GraphFixture;
using cartesian_test::StandInCommand;

// The graph's list shown in a short scroll view of a window.
struct ShownCommandList : ::testing::Test, GraphFixture {
    ShownCommandList() {
        window->setFrame({100, 100, 320, 120});
        window->setContentView(content);
        scroll->setFrame({0, 0, 320, 120});
        scroll->setContentSize(320, 120);
        content->addSubview(scroll);
        scroll->setDocumentView(viewList);
        list().connectViewList(viewList);
    }
    ~ShownCommandList() override {
        list().disconnectViewList();
        platform::RunLoop::main().drain();
    }
    VQDraggableViewsController& list() { return graph->commandController(); }
    KRCommandView* box(const std::shared_ptr<DataDrawingCommand>& c) {
        return dynamic_cast<KRCommandView*>(list().viewForItem(c).get());
    }
    // The list shows the graph's commands, in its order.
    void expectRowsFollowTheList() {
        const auto& commands = graph->commandList();
        ASSERT_EQ(list().numberOfControllers(), static_cast<int64_t>(commands.size()));
        for (size_t i = 0; i < commands.size(); ++i)
            EXPECT_EQ(list().controllerAtIndex(static_cast<int64_t>(i)).get(), static_cast<VQDraggableEntry*>(commands[i].get()))
                << "row " << i;
    }

    // Whether the row lies inside the visible part of the list.
    bool inSight(const KRCommandView& row) const {
        const platform::GraphicsRect r = row.convertRectToView(row.bounds(), scroll->contentView().get());
        const platform::GraphicsRect shown = scroll->contentView()->bounds();
        return r.y >= shown.y - 3 && r.y + r.height <= shown.y + shown.height + 3;
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
};

TEST_F(ShownCommandList, OneRowPerCommandThroughPlacingMovingRemovingAndUndo) {
    expectRowsFollowTheList();  // the head commands
    auto a = command();
    auto b = command();
    expectRowsFollowTheList();
    const int64_t at = *graph->numberOfCommand(b.get());
    graph->moveCommandOldPlaceNewPlace(at, at - 1);
    expectRowsFollowTheList();
    doc.undo.undo();
    expectRowsFollowTheList();
    graph->removeCommandAtIndexRecordUndo(at);
    expectRowsFollowTheList();
    EXPECT_EQ(list().indexOfController(b.get()), VQDraggableViewsController::kNotFound);
    doc.undo.undo();
    expectRowsFollowTheList();
    list().forceViewReset();
    // Every row of the view list is a command's box, showing its command.
    ASSERT_EQ(viewList->subviews().size(), graph->commandList().size());
    for (size_t i = 0; i < graph->commandList().size(); ++i) {
        auto* row = dynamic_cast<KRCommandView*>(viewList->subviews()[i].get());
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->drawingCommand(), static_cast<KRCommandViewCommand*>(graph->commandList()[i].get())) << i;
    }
}

TEST_F(ShownCommandList, ABoxOpensWithItsSettingsBuiltAtEachOpeningAndKeepsItsHeights) {
    auto c = command();
    // A split x axis: the axis choice has a line too, there being axes to choose among.
    auto* drawing = dynamic_cast<KRDrawingCommand*>(c.get());
    ASSERT_TRUE(drawing);
    drawing->setAxisWithXCountYCount(1, 0);
    KRCommandView* view = box(c);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(view->height(), KRCommandView::kDefaultClosedHeight);
    // One line per setting, the exclude and hide switches aside (the row's icons).
    std::vector<std::string> lines = c->objectNames();
    std::erase(lines, "Exclude");
    std::erase(lines, "Hide");
    ASSERT_EQ(lines.size() + 2, c->objectNames().size());
    const double settings = 22.0 * static_cast<double>(lines.size());
    ASSERT_GT(settings, 0);
    c->setOpen(true);
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(view->height(), KRCommandView::kDefaultClosedHeight + settings);
    const std::shared_ptr<platform::View> first = view->viewToToggle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(view->toggleViewCreatedOnTheFly());
    std::vector<std::string> labels;
    for (const auto& subview : first->subviews())
        if (auto* field = dynamic_cast<platform::TextField*>(subview.get()); field && !field->isEditable())
            labels.push_back(field->stringValue());
    EXPECT_EQ(labels, lines) << "one line per setting, named as it is saved";
    EXPECT_EQ(first->height(), settings);
    EXPECT_EQ(first->superview(), view);

    // The triangle closes and opens it again, through the command.
    ASSERT_NE(view->disclosureTriangle(), nullptr);
    view->disclosureTriangle()->click();
    EXPECT_FALSE(c->isOpen());
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(view->height(), KRCommandView::kDefaultClosedHeight);
    EXPECT_EQ(view->viewToToggle(), nullptr) << "a settings area built on the fly goes with the closing";
    view->disclosureTriangle()->click();
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(view->height(), KRCommandView::kDefaultClosedHeight + settings);
    EXPECT_NE(view->viewToToggle(), nullptr);
    EXPECT_NE(view->viewToToggle(), first) << "built again";

    // A row dropped and built again shows the command's state.
    list().forceViewReset();
    c->clearView();
    KRCommandView* again = box(c);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view);
    EXPECT_TRUE(again->isOpen());
    EXPECT_EQ(again->height(), KRCommandView::kDefaultClosedHeight + settings);
}

TEST_F(ShownCommandList, SelectingACommandSelectsItsRowInSightAndDeleteRemovesItWithUndo) {
    std::vector<std::shared_ptr<StandInCommand>> added;
    for (int i = 0; i < 8; ++i) added.push_back(command());
    list().forceViewReset();
    const auto& last = added.back();
    KRCommandView* view = box(last);
    ASSERT_NE(view, nullptr);
    graph->selectCommandWithEvent(last.get());
    EXPECT_TRUE(view->entryIsSelected());
    ASSERT_EQ(list().howManySelected(), 1);
    EXPECT_EQ(list().selectedControllersListOrder().front().get(), static_cast<VQDraggableEntry*>(last.get()));
    EXPECT_TRUE(inSight(*view)) << "the last row";
    const platform::GraphicsRect atLast = scroll->contentView()->bounds();
    const auto style = graph->commandList().front();
    graph->selectCommandWithEvent(style.get());
    EXPECT_TRUE(inSight(*box(style))) << "the first row";
    EXPECT_NE(scroll->contentView()->bounds().y, atLast.y) << "the list is taller than its view: it scrolled";

    // Selecting another without Shift moves the row selection along.
    graph->selectCommandWithEvent(added.front().get());
    EXPECT_FALSE(view->entryIsSelected());
    EXPECT_TRUE(box(added.front())->entryIsSelected());

    const size_t count = graph->commandList().size();
    box(added.front())->keyDown(platform::Event::key(platform::KeyCode::kDelete));
    ASSERT_EQ(graph->commandList().size(), count - 1);
    EXPECT_FALSE(graph->numberOfCommand(added.front().get()));
    expectRowsFollowTheList();
    doc.undo.undo();
    ASSERT_EQ(graph->commandList().size(), count);
    expectRowsFollowTheList();

    // The style sheet at the head of the list stays.
    list().deselectAll();
    list().forceViewReset();
    graph->selectCommandWithEvent(style.get());
    box(style)->keyDown(platform::Event::key(platform::KeyCode::kForwardDelete));
    EXPECT_EQ(graph->commandList().size(), count);
    EXPECT_EQ(graph->commandList().front(), style);
}

TEST_F(ShownCommandList, GroupRowsTakeTheirWidthsAndAClosedGroupHidesItsRows) {
    auto opener = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
    graph->appendCommand(opener);
    auto inside = command();
    auto closer = DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get());
    graph->appendCommand(closer);
    list().forceViewReset();
    KRCommandView* open = box(opener);
    KRCommandView* close = box(closer);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(open->toggleViewHasSameWidth());
    EXPECT_EQ(close->disclosureTriangle(), nullptr);
    EXPECT_EQ(close->height(), KRCommandView::kDefaultClosedHeight);

    // As wide as the plain command's row between them, whatever the axes;
    // closed, the opener 20 points narrower.
    const KRCommandView* plain = box(inside);
    ASSERT_NE(plain, nullptr);
    struct Case {
        bool open;
        int64_t xAxes;
        double openerNarrower;
    };
    for (const Case& c : {Case{false, 0, 20}, Case{true, 0, 0}, Case{true, 1, 0}, Case{false, 1, 20}}) {
        opener->setAxisWithXCountYCount(c.xAxes, 0);
        closer->setAxisWithXCountYCount(c.xAxes, 0);
        opener->setOpenCollapser(c.open);
        EXPECT_EQ(open->width(), plain->width() - c.openerNarrower) << c.open << " " << c.xAxes;
        EXPECT_EQ(close->width(), plain->width()) << c.xAxes;
    }
    // Every control of the opened opener's lines lies inside its row.
    opener->setOpenCollapser(true);
    std::vector<const platform::View*> views{open};
    size_t controls = 0;
    while (!views.empty()) {
        const platform::View* v = views.back();
        views.pop_back();
        for (const auto& sub : v->subviews()) {
            if (sub->isHidden()) continue;
            const platform::GraphicsRect r = sub->convertRectToView(sub->bounds(), open);
            EXPECT_LE(r.x + r.width, open->width() + 0.5) << "a control past the row's right edge";
            EXPECT_GE(r.x, -0.5);
            views.push_back(sub.get());
            ++controls;
        }
    }
    EXPECT_GT(controls, 6u);

    opener->setOpenCollapser(true);
    const int64_t shown = list().numberOfShownViews();
    opener->setOpenCollapser(false);
    EXPECT_EQ(list().numberOfShownViews(), shown - 2) << "the command inside and the closer";
}

TEST_F(ShownCommandList, ACommandInsideAClosedGroupSelectsTheGroupsRowAndLeavesItClosed) {
    auto group = [this] {
        auto opener = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
        graph->appendCommand(opener);
        return opener;
    };
    auto end = [this] { graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get())); };
    // outer { inner { deep } }
    auto outer = group();
    auto inner = group();
    auto deep = command();
    end();
    end();
    struct Case {
        bool outerOpen, innerOpen;
        std::shared_ptr<DataDrawingCommand> row;
    };
    for (const Case& c : {Case{false, true, outer}, Case{false, false, outer}, Case{true, false, inner},
                          Case{true, true, deep}}) {
        outer->setOpenCollapser(c.outerOpen);
        inner->setOpenCollapser(c.innerOpen);
        list().forceViewReset();
        graph->selectCommandWithEvent(deep.get());
        EXPECT_EQ(graph->selectedCommand(), deep.get()) << "the graph still selects the command itself";
        ASSERT_EQ(list().howManySelected(), 1);
        EXPECT_EQ(list().selectedControllersListOrder().front().get(), static_cast<VQDraggableEntry*>(c.row.get()))
            << c.outerOpen << c.innerOpen;
        EXPECT_EQ(outer->isOpen(), c.outerOpen) << "the groups stay as they were";
        EXPECT_EQ(inner->isOpen(), c.innerOpen);
        ASSERT_NE(box(c.row), nullptr);
        EXPECT_TRUE(box(c.row)->entryIsSelected());
    }
}

// An open row the list shows whole that grows (a panel relaid, a line per
// new constant) keeps its last line in sight, and its title when it becomes
// taller than the list's view; a row scrolled out of sight does not pull
// the list back to it.
TEST_F(ShownCommandList, AnOpenRowShownWholeStaysInSightAsItGrows) {
    for (int i = 0; i < 3; ++i) command();
    auto c = command();
    platform::RunLoop::main().drain();
    c->setOpen(true);
    KRCommandView* view = box(c);
    ASSERT_NE(view, nullptr);
    c->scrollToMakeVisible();
    ASSERT_TRUE(inSight(*view));
    c->changeToggleViewSizeBy(30);
    EXPECT_TRUE(inSight(*view)) << "grown within the list's view";
    EXPECT_GE(viewList->height(), view->frame().y + view->height());
    c->changeToggleViewSizeBy(200);
    const platform::GraphicsRect shown = scroll->contentView()->bounds();
    EXPECT_NEAR(view->frame().y, shown.y, 3) << "taller than the view: its title at the top";
    scroll->contentView()->scrollToPoint({0, 0});
    ASSERT_FALSE(inSight(*view));
    c->changeToggleViewSizeBy(20);
    EXPECT_EQ(scroll->contentView()->bounds().y, 0) << "a row out of sight leaves the list where it is";
}


// An open row taller than the list's view, in the middle of the list or its
// last, can be scrolled by the wheel until its foot is in sight (and on to
// the row below it); the wheel back up brings the list's top again.
void wheelToTheFootOfATallRow(ShownCommandList& t, bool last) {
    for (int i = 0; i < 2; ++i) t.command();
    auto tall = t.command();
    std::shared_ptr<DataDrawingCommand> below;
    if (!last) below = t.command();
    platform::RunLoop::main().drain();
    tall->setOpen(true);
    tall->changeToggleViewSizeBy(300);
    KRCommandView* view = t.box(tall);
    ASSERT_NE(view, nullptr);
    platform::ClipView& clip = *t.scroll->contentView();
    ASSERT_GT(view->height(), clip.bounds().height + 200);
    clip.scrollToPoint({0, 0});
    // One wheel step (40 points down) at a time, as far as the list goes.
    const platform::Event down = platform::Event::scrollWheel({10, 60}, 0, -40);
    for (int steps = 0; steps < 100 && t.scroll->canScrollByWheel(down); ++steps) t.scroll->scrollByWheel(down);
    const platform::GraphicsRect shown = clip.bounds();
    EXPECT_GE(shown.y + shown.height, view->frame().y + view->height()) << "the row's foot is out of reach";
    EXPECT_GT(shown.y, view->frame().y + 200) << "the list stopped near the row's top";
    if (below) EXPECT_TRUE(t.inSight(*t.box(below))) << "the row below it is out of reach";
    const platform::Event up = platform::Event::scrollWheel({10, 60}, 0, 40);
    for (int steps = 0; steps < 100 && t.scroll->canScrollByWheel(up); ++steps) t.scroll->scrollByWheel(up);
    EXPECT_EQ(clip.bounds().y, 0);
}

TEST_F(ShownCommandList, TheWheelReachesTheFootOfATallRowWithRowsBelowIt) { wheelToTheFootOfATallRow(*this, false); }

TEST_F(ShownCommandList, TheWheelReachesTheFootOfATallLastRow) { wheelToTheFootOfATallRow(*this, true); }

}  // namespace
