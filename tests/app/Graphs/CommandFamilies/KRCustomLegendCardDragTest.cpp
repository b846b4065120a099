// The cards of a custom legend's entry list pressed and dragged as the user
// does it, in a window: a Shift-click adds a card to the selection, a drag
// of a selected card carries the whole selection as one block (one undo
// step), a drag into another custom legend of the document copies the
// entries there, and another document's legend does not take them. A press
// in a card's control, there or on a plots command's row card, is the
// control's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendEntryView.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Model/CommandBase/KRSectionHeader.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace custom_legend_card_drag_test {

using Legend = std::shared_ptr<KRCustomLegendCommand>;

struct CardDrag : command_base_test::OpenCommandFixture {
    CardDrag() {
        platform::EventTracking::resetForTesting();
        platform::DragSession::resetForTesting();
        window->setFrame({0, 0, 700, 700});
        window->setContentView(content);
    }
    ~CardDrag() override { platform::RunLoop::main().drain(); }

    // A legend of the graph with entries of these kinds, each with its text,
    // its entry list shown in the window at x.
    Legend legendWith(DataDocumentDrawingGraph& in, const std::vector<std::string>& kinds,
                      const std::vector<std::string>& texts, double x) {
        auto command = in.addCommandForAction("addCustomLegend:");
        command->containingListView();
        command->setOpen(true);
        auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(command);
        EXPECT_TRUE(legend);
        if (!legend) return nullptr;
        for (size_t i = 0; i < kinds.size(); ++i) {
            auto entry = legend->addEntryOfType(kinds[i]);
            if (auto* withText = dynamic_cast<KRCustomLegendCommandEntryWithText*>(entry.get()))
                withText->legend().setStringValue(texts[i]);
        }
        platform::RunLoop::main().drain();
        std::shared_ptr<VQViewList> list = legend->viewList();
        EXPECT_TRUE(list);
        if (!list) return legend;
        list->removeFromSuperview();
        list->setFrameOrigin({x, 0});
        content->addSubview(list);
        legend->entryList().forceViewReset();
        return legend;
    }
    static std::vector<std::string> texts(const KRCustomLegendCommand& legend) {
        std::vector<std::string> out;
        for (const auto& entry : legend.entries()) out.push_back(entry->nameForLegend(0, nullptr));
        return out;
    }
    static KRCustomLegendEntryView& card(const KRCustomLegendCommand& legend, size_t i) {
        return dynamic_cast<KRCustomLegendEntryView&>(*legend.viewList()->viewList().at(i));
    }
    // A point of the card's heading left of its icon, off every control.
    static platform::GraphicsPoint heading(const KRCustomLegendCommand& legend, size_t i) {
        KRCustomLegendEntryView& c = card(legend, i);
        return c.convertPointToView({4, c.height() - KRCustomLegendEntryView::kHeadingHeight / 2}, nullptr);
    }
    void click(const KRCustomLegendCommand& legend, size_t i, unsigned flags = 0) {
        const platform::GraphicsPoint at = heading(legend, i);
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, at, flags));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at, flags));
        platform::RunLoop::main().drain();
    }
    // Card i pressed, moved past the threshold and let go over the list at y (its coordinates).
    void drag(const KRCustomLegendCommand& from, size_t i, const VQViewList& onto, double y) {
        platform::DragSession::scriptNextDrag(
            {{const_cast<VQViewList*>(&onto), onto.convertPointToView({20, y}, nullptr)}}, platform::DragEnding::Drop);
        const platform::GraphicsPoint press = heading(from, i);
        platform::EventTracking::post(
            platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 12}));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press));
        platform::RunLoop::main().drain();
    }
    static platform::View* labelled(platform::View& view, const std::string& name) {
        if (view.accessibilityLabel() == name) return &view;
        for (const auto& sub : view.subviews())
            if (platform::View* found = labelled(*sub, name)) return found;
        return nullptr;
    }
    // The first control in the view that takes presses (no label).
    static platform::Control* controlIn(platform::View& view) {
        auto* control = dynamic_cast<platform::Control*>(&view);
        auto* text = dynamic_cast<platform::TextField*>(&view);
        if (control && !(text && !text->isEditable())) return control;
        for (const auto& sub : view.subviews())
            if (platform::Control* found = controlIn(*sub)) return found;
        return nullptr;
    }
    static double below(const VQViewList& list) {
        const auto& last = *list.viewList().back();
        return last.frameOrigin().y + last.height() + 1;
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
};

TEST_F(CardDrag, AShiftClickedSelectionMovesAsOneBlockWithOneUndo) {
    Legend legend = legendWith(*graph, {"Color", "Marker", "Title", "Pattern"}, {"a", "b", "c", "d"}, 0);
    ASSERT_TRUE(legend && legend->viewList());
    click(*legend, 0);
    click(*legend, 2, platform::ModifierFlags::kShift);
    ASSERT_EQ(legend->entryList().selectedControllers().size(), 2u);
    EXPECT_TRUE(card(*legend, 0).entryIsSelected());
    EXPECT_FALSE(card(*legend, 1).entryIsSelected());
    EXPECT_TRUE(card(*legend, 2).entryIsSelected());
    // A click without Shift keeps one.
    click(*legend, 1);
    EXPECT_EQ(legend->entryList().selectedControllers().size(), 1u);
    click(*legend, 0);
    click(*legend, 2, platform::ModifierFlags::kShift);

    // The selected "a" carried below the last card takes "c" with it.
    drag(*legend, 0, *legend->viewList(), below(*legend->viewList()));
    EXPECT_EQ(texts(*legend), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(card(*legend, 2).accessibilityLabel(), "Entry 3: Color");
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_EQ(texts(*legend), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A read-only document's legend keeps its entries where they are: a card
// carried below the last moves nothing and leaves nothing to undo.
TEST_F(CardDrag, AReadOnlyDocumentRefusesAMove) {
    Legend legend = legendWith(*graph, {"Color", "Marker", "Title"}, {"a", "b", "c"}, 0);
    ASSERT_TRUE(legend && legend->viewList());
    doc->banChanges();
    drag(*legend, 0, *legend->viewList(), below(*legend->viewList()));
    EXPECT_EQ(texts(*legend), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(doc->undoManager()->undoActionName(), "Move Entries");
    doc->allowChangesAgain();
}

TEST_F(CardDrag, DraggedIntoAnotherLegendOfTheDocumentTheEntriesAreCopied) {
    Legend source = legendWith(*graph, {"Color", "Marker", "Title"}, {"a", "b", "c"}, 0);
    Legend target = legendWith(*graph, {"Title"}, {"t"}, 350);
    ASSERT_TRUE(source && target && source->viewList() && target->viewList());
    click(*source, 1);
    click(*source, 2, platform::ModifierFlags::kShift);
    // Let go above the target's only card: the copies come first there.
    drag(*source, 1, *target->viewList(), 3);
    EXPECT_EQ(texts(*target), (std::vector<std::string>{"b", "c", "t"}));
    EXPECT_EQ(target->entries()[0]->entryType(), "Marker");
    EXPECT_EQ(texts(*source), (std::vector<std::string>{"a", "b", "c"}));
    // The copies are the target's own, with cards of their own.
    EXPECT_NE(target->entries()[0], source->entries()[1]);
    EXPECT_EQ(target->viewList()->numberOfViews(), 3);
    EXPECT_EQ(card(*target, 0).accessibilityLabel(), "Entry 1: Marker");
    // The drop is one step: undo takes both copies away.
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_EQ(texts(*target), (std::vector<std::string>{"t"}));
    EXPECT_EQ(texts(*source), (std::vector<std::string>{"a", "b", "c"}));
}

// A legend without entries keeps a card's room on its Entries page, where
// a card of another legend is let go and copied.
TEST_F(CardDrag, AnEmptyLegendsListKeepsRoomForADrop) {
    Legend source = legendWith(*graph, {"Color"}, {"a"}, 0);
    Legend target = legendWith(*graph, {}, {}, 350);
    ASSERT_TRUE(source && target && target->viewList());
    EXPECT_EQ(target->viewList()->height(), KRCustomLegendEntryView::kHeadingHeight);
    EXPECT_EQ(target->wholeLineHeight(KRCustomLegendCommand::kEntryListLine), KRCustomLegendEntryView::kHeadingHeight);
    drag(*source, 0, *target->viewList(), KRCustomLegendEntryView::kHeadingHeight / 2);
    EXPECT_EQ(texts(*target), (std::vector<std::string>{"a"}));
    EXPECT_EQ(texts(*source), (std::vector<std::string>{"a"}));
}

TEST_F(CardDrag, AnotherDocumentsLegendDoesNotTakeTheCards) {
    auto other = AmbrelDocument::makeEmpty(false);
    auto* otherGraph = dynamic_cast<DataDocumentDrawingGraph*>(other->currentGraph());
    ASSERT_TRUE(otherGraph);
    Legend source = legendWith(*graph, {"Color", "Title"}, {"a", "b"}, 0);
    Legend elsewhere = legendWith(*otherGraph, {"Title"}, {"t"}, 350);
    ASSERT_TRUE(source && elsewhere && elsewhere->viewList());
    EXPECT_NE(doc->documentSerialNumber(), other->documentSerialNumber());
    drag(*source, 0, *elsewhere->viewList(), 3);
    EXPECT_EQ(texts(*elsewhere), (std::vector<std::string>{"t"}));
    EXPECT_EQ(texts(*source), (std::vector<std::string>{"a", "b"}));
    EXPECT_LT(elsewhere->viewList()->drawLineAt(), 0);
}

// A press in one of a card's controls is the control's, in either card
// list (a custom legend's entries, a plots command's rows): the card is not
// selected and draws no selection frame; a press on its heading selects it.
TEST_F(CardDrag, APressInACardsControlLeavesTheCardUnselected) {
    Legend legend = legendWith(*graph, {"Color", "Marker"}, {"a", "b"}, 0);
    ASSERT_TRUE(legend && legend->viewList());
    numbers(*doc, "x", {"1", "2", "3"});
    numbers(*doc, "y1", {"1", "3", "2"});
    numbers(*doc, "y2", {"5", "6", "5"});
    doc->dataTable().selectColumnNumbers({1, 2, 3});
    auto plots = std::dynamic_pointer_cast<KRPlotsCommand>(graph->addCommandForAction("addPlots:"));
    ASSERT_TRUE(plots);
    plots->containingListView();
    plots->setOpen(true);
    platform::RunLoop::main().drain();
    const std::shared_ptr<VQViewList> rows = plots->viewListForEntries();
    ASSERT_TRUE(rows);
    rows->removeFromSuperview();
    rows->setFrameOrigin({360, 0});
    content->addSubview(rows);
    plots->lineList().forceViewReset();

    struct List {
        const VQViewList& view;
        VQDraggableViewsController& controller;
        double headingHeight;
    };
    const List legendCards{*legend->viewList(), legend->entryList(), KRCustomLegendEntryView::kHeadingHeight};
    // A plots card's heading is its first line, under the card's margin.
    const List plotsCards{*rows, plots->lineList(), KRSectionHeaderHeight() + 4};
    struct Case {
        const List& list;
        const char* line;
    };
    const Case cases[] = {
        {legendCards, "Text 1"},      {legendCards, "Point Size 2"}, {legendCards, "Color 1"},
        {legendCards, "Border 1"},    {legendCards, "Point Style 2"}, {plotsCards, "Values"},
        {plotsCards, "Color 2"},      {plotsCards, "Legend"},        {plotsCards, "Row Mask 2"},
    };
    auto noneSelected = [](const List& list) {
        if (!list.controller.selectedControllers().empty()) return false;
        for (const auto& c : list.view.viewList())
            if (dynamic_cast<VQDragView&>(*c).entryIsSelected()) return false;
        return true;
    };
    auto press = [&](platform::GraphicsPoint at) {
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, at));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
        platform::RunLoop::main().drain();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        platform::View* line = nullptr;
        for (const auto& card : c.list.view.viewList())
            if (!line) line = labelled(*card, c.line);
        ASSERT_TRUE(line);
        platform::Control* field = controlIn(*line);
        ASSERT_TRUE(field);
        platform::View& control = *field;
        press(control.convertPointToView({4, control.height() / 2}, nullptr));
        EXPECT_TRUE(noneSelected(c.list));
    }
    // Pressed on its heading, left of everything the heading holds, the card is selected.
    for (const List* list : {&legendCards, &plotsCards}) {
        platform::View& second = *list->view.viewList().at(1);
        press(second.convertPointToView({4, second.height() - list->headingHeight / 2}, nullptr));
        EXPECT_TRUE(dynamic_cast<VQDragView&>(second).entryIsSelected());
        list->controller.deselectAll();
    }
}

}  // namespace custom_legend_card_drag_test
