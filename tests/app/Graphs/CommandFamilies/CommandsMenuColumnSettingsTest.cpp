// Every kind the Commands menu adds, added as the menu adds it, has each of
// its column settings on its open row: the setting's pop-up is inside the
// row, and a column chosen in it by the user is the setting's column.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/PanelLayoutSupport.h"

namespace {

struct CommandsMenu : document_test::Fixture {
    CommandsMenu() {
        doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "2", "3"});
        numbers(*doc, "height", {"4", "6", "5"});
        texts(*doc, "label", {"a", "b", "c"});
    }
    std::unique_ptr<AmbrelDocument> doc;
};

// Whether the view lies inside the row, on a page of its tabs included.
bool within(const platform::View& view, const platform::View& row) {
    for (const platform::View* v = &view; v; v = v->superview())
        if (v == &row) return true;
    return false;
}

}  // namespace

TEST_F(CommandsMenu, EveryColumnSettingOfEveryKindIsChosenOnItsRow) {
    std::set<std::pair<std::string, std::string>> chosen;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        SCOPED_TRACE(item.action);
        std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(item.action);
        if (item.action == "addColorLegend:") continue;  // no graph takes it
        ASSERT_TRUE(command);
        ASSERT_TRUE(command->containingListView());
        command->setOpen(true);
        KRCommandView* row = command->rowView();
        ASSERT_TRUE(row);
        for (const std::string& name : command->objectNames()) {
            auto* column = dynamic_cast<KRColumnSelectorController*>(command->objectWithName(name));
            if (!column) continue;
            SCOPED_TRACE(name);
            // A column its kind uses only for some choices: those made first.
            panel_layout_support::revealLine(*command, name);
            const std::shared_ptr<platform::PopUpButton>& popUp = column->popUpMenu();
            ASSERT_TRUE(popUp) << "no control on the row";
            EXPECT_TRUE(within(*popUp, *row)) << "the control is not on the row";
            // The first column the setting takes that it does not hold yet.
            AmbrelColumn* wanted = nullptr;
            int at = -1;
            for (const char* title : {"height", "label", "x"})
                if (const int index = popUp->menu()->indexOfItemWithTitle(title);
                    index >= 0 && popUp->itemAtIndex(index)->isEnabled()) {
                    for (int64_t c = 0; c < doc->dataTable().numberOfColumns(); ++c)
                        if (doc->dataTable().columnNumber(c)->name() == title) wanted = doc->dataTable().columnNumber(c);
                    if (wanted && column->selectedColumn() != wanted) {
                        at = index;
                        break;
                    }
                }
            ASSERT_GE(at, 0) << "the pop-up offers no column";
            popUp->userSelects(at);
            EXPECT_EQ(column->selectedColumn(), wanted);
            chosen.insert({item.action, name});
        }
        command->setOpen(false);
    }
    // The bars' value columns among them, which once had no line at all.
    for (const char* name : {"Position", "Values", "From Values", "Width", "Labels", "Negative Error", "Positive Error"})
        EXPECT_TRUE(chosen.contains({"addBars:", name})) << name;
}

TEST_F(CommandsMenu, GroupPutsTheSelectedCommandsBetweenAGroupsStartAndEnd) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->canAddCommandForAction("addCollapser:"));
    std::shared_ptr<DataDrawingCommand> first = doc->performAddCommandAction("addPlot:");
    std::shared_ptr<DataDrawingCommand> second = doc->performAddCommandAction("addBars:");
    std::shared_ptr<DataDrawingCommand> third = doc->performAddCommandAction("addPlot:");
    ASSERT_TRUE(first && second && third);
    auto kinds = [&] {
        std::string out;
        for (const auto& c : graph->commandList())
            if (c == first || c == second || c == third || c->collapserType() != 0)
                out += c->collapserType() == 1 ? "[" : c->collapserType() == 2 ? "]" : c == second ? "b" : "p";
        return out;
    };
    graph->commandController().deselectAll();
    graph->commandController().selectEntry(first);
    graph->commandController().selectEntry(second);
    doc->undoManager()->removeAllActions();
    std::shared_ptr<DataDrawingCommand> start = doc->performAddCommandAction("addCollapser:");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->collapserType(), 1);
    EXPECT_EQ(kinds(), "[pb]p");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Group");
    // The group's row offers its visibility by title: "Hidden" hides the group.
    ASSERT_TRUE(start->containingListView());
    start->setOpen(true);
    auto* visibility = dynamic_cast<KRMenuInputController*>(start->objectWithName("Visibility"));
    ASSERT_TRUE(visibility && visibility->popUpMenu());
    EXPECT_TRUE(within(*visibility->popUpMenu(), *start->rowView()));
    const int hidden = visibility->popUpMenu()->menu()->indexOfItemWithTitle("Hidden");
    ASSERT_GE(hidden, 0);
    visibility->popUpMenu()->userSelects(hidden);
    EXPECT_TRUE(start->hide());
    doc->undoManager()->undo();
    EXPECT_FALSE(start->hide());
    doc->undoManager()->undo();
    EXPECT_EQ(kinds(), "pbp") << "one step";
    // With nothing selected the group is added, empty, at the end.
    graph->commandController().deselectAll();
    ASSERT_TRUE(doc->performAddCommandAction("addCollapser:"));
    EXPECT_EQ(kinds(), "pbp[]");
}
