// The lines of a kind's own rows in its open command row: the bars' and the
// plots' value columns, one row each. The row's button adds a row and its
// lines, the other takes the last away (never the only one), undo takes an
// added row and its lines away again, and a column chosen in a row's line
// is that row's column.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace row_setting_lines_test {

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct RowSettingLines : command_base_test::OpenCommandFixture {
    RowSettingLines() {
        numbers(*doc, "a", {"3", "5", "2"});
        numbers(*doc, "b", {"1", "2", "4"});
    }
    // The controls of the open row's lines, every tab's page, by what they are read out as.
    static std::set<std::string> shown(DataDrawingCommand& command) {
        std::set<std::string> names;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (!(label && !label->isEditable()) && !view.accessibilityLabel().empty())
                names.insert(view.accessibilityLabel());
        });
        return names;
    }
    static platform::Button* button(DataDrawingCommand& command, const std::string& name) {
        platform::Button* found = nullptr;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == name) found = dynamic_cast<platform::Button*>(&view);
        });
        return found;
    }
    // The button clicked as the user clicks it; the lines follow once the run loop turns.
    static void click(DataDrawingCommand& command, const std::string& name) {
        platform::Button* pressed = button(command, name);
        ASSERT_TRUE(pressed) << name;
        pressed->click();
        platform::RunLoop::main().drain();
    }
};

TEST_F(RowSettingLines, EachRowOfTheBarsAndPlotsHasItsLines) {
    struct Case {
        const char* action;
        const char* add;
        const char* remove;
        std::vector<std::string> firstRow, secondRow;
    };
    const Case cases[] = {
        {"addSimpleBars:", "Add Bar", "Remove Last Bar", {"Values", "Error Type", "Positive Error", "Label", "Legend"},
         {"Values 2", "Error Type 2", "Positive Error 2", "Label 2", "Legend 2"}},
        {"addPlots:", "Add Plot", "Remove Last Plot", {"Values", "Color", "Marker", "Marker Color", "Legend"},
         {"Values 2", "Color 2", "Marker 2", "Marker Color 2", "Legend 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Nothing selected in the table or the column list: the new command's rows start without columns.
        doc->dataTable().selectColumnNumbers({});
        doc->dataTable().deselectAllColumnControllers();
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        ASSERT_TRUE(command);
        platform::RunLoop::main().drain();
        std::set<std::string> lines = shown(*command);
        for (const std::string& name : c.firstRow) EXPECT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(lines.count(c.add));
        // One row stays: nothing takes it away.
        EXPECT_FALSE(lines.count(c.remove));
        for (const std::string& name : c.secondRow) EXPECT_FALSE(lines.count(name)) << name;

        click(*command, c.add);
        lines = shown(*command);
        for (const std::string& name : c.secondRow) EXPECT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(lines.count(c.remove));
        // The second row's line sets the second row's column.
        auto* second = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values 2"));
        ASSERT_TRUE(second);
        second->setSelectedColumn(doc->dataTable().columnWithName("b"));
        auto* first = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values"));
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->somethingSelected());
        if (auto* bars = dynamic_cast<KRSimpleBarsCommand*>(command.get())) {
            ASSERT_EQ(bars->numberOfLines(), 2);
            EXPECT_EQ(bars->columnNumber(1), second);
        } else {
            auto* plots = dynamic_cast<KRPlotsCommand*>(command.get());
            ASSERT_TRUE(plots);
            ASSERT_EQ(plots->numberOfRows(), 2);
            EXPECT_EQ(plots->columnNumber(1), second);
        }

        // The last row taken away by its button, then put back by undo.
        click(*command, c.remove);
        lines = shown(*command);
        for (const std::string& name : c.secondRow) EXPECT_FALSE(lines.count(name)) << name;
        EXPECT_FALSE(lines.count(c.remove));
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
        EXPECT_TRUE(shown(*command).count("Values 2"));
        // The row put back holds its column again.
        auto* back = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values 2"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->selectedColumn(), doc->dataTable().columnWithName("b"));
    }
}

TEST_F(RowSettingLines, ABarRowShowsItsNegativeErrorWhileItsSidesAreApart) {
    std::shared_ptr<DataDrawingCommand> command = add("addSimpleBars:");
    auto* bars = dynamic_cast<KRSimpleBarsCommand*>(command.get());
    ASSERT_TRUE(bars);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(shown(*bars).count("Negative Error"));
    auto* type = dynamic_cast<KRMenuInputController*>(bars->lineInput("Error Type"));
    ASSERT_TRUE(type);
    type->setTagRecordUndo(2, true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(shown(*bars).count("Negative Error"));
    EXPECT_EQ(bars->lineInput("Negative Error"), &bars->rows().front()->negativeError());
    type->setTagRecordUndo(1, true);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(shown(*bars).count("Negative Error"));
}

}  // namespace row_setting_lines_test
