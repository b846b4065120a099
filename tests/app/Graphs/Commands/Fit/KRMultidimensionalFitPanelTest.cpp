// The multidimensional fit's panel as the user reads it: the titles over the
// input rows' controls, the fitted function and the parameter table after a
// fit (a linear plane and an arbitrary expression, both exact), following
// each fit, and Edit beside the function for the arbitrary expression only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/Commands/Fit/KRMultidimensionalFitTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_multidimensional_fit_panel_test_file {

namespace {

using Command = KRMultidimensionalFitCommand;

struct NDFitPanel : ndfit_test::NDFitFixture {
    // y = 2·x1 + 3·x2 + 1 exactly over six rows.
    int64_t x1 = -1, x2 = -1, y = -1;
    void plane() {
        const std::vector<double> a = {0, 1, 2, 3, 4, 1}, b = {1, 0, 2, 5, 1, 3};
        std::vector<double> v;
        for (size_t i = 0; i < a.size(); ++i) v.push_back(2 * a[i] + 3 * b[i] + 1);
        x1 = numbers("x1", a), x2 = numbers("x2", b), y = numbers("y", v);
    }
    // The command fitted with its panel made first, as a row opened before its columns are chosen.
    // The command's row opened: its settings area, laid out by the panel builder.
    static std::shared_ptr<platform::View> openArea(Command& command) {
        command.containingListView();
        command.setOpen(true);
        platform::RunLoop::main().drain();
        return command.rowView() ? command.rowView()->viewToToggle() : nullptr;
    }
    std::shared_ptr<Command> opened(int32_t tag, const std::string& expression = {}) {
        auto command = add();
        const std::shared_ptr<platform::View> area = openArea(*command);
        EXPECT_TRUE(area && command->panel());
        command->yColumn().setSelectionRecordUndo(y, false);
        command->functionType().setTagRecordUndo(tag, false);
        command->rows()[0]->columnSelector().setSelectionRecordUndo(x1, false);
        command->addLineAfter(command->rows()[0].get());
        command->rows()[1]->columnSelector().setSelectionRecordUndo(x2, false);
        if (!expression.empty()) command->arbitraryExpression().setStringValueRecordUndo(expression, false);
        command->updateEverythingXLinearYLinear(true, true);
        platform::RunLoop::main().drain();
        return command;
    }
};

platform::GraphicsRect in(const platform::View& view, const platform::View& area) {
    return view.superview()->convertRectToView(view.frame(), &area);
}

platform::View* labelledIn(const platform::View& view, const std::string& label) {
    for (const auto& sub : view.subviews())
        if (sub->accessibilityLabel() == label) return sub.get();
    return nullptr;
}

std::string titleText(const platform::View& view) {
    auto* label = dynamic_cast<const platform::TextField*>(&view);
    return label ? label->stringValue() : std::string();
}

}  // namespace

// Each title stands over its control of the first row, in the panel, and
// the rows' − and + are small buttons; a second row leaves the titles over
// the first.
TEST_F(NDFitPanel, TheInputRowsStandUnderTheTitlesOfTheirControls) {
    auto command = add();
    const std::shared_ptr<platform::View> area = openArea(*command);
    ASSERT_TRUE(area && command->panel() && command->panel()->inputTitles);
    const platform::View& titles = *command->panel()->inputTitles;
    const auto check = [&] {
        auto first = command->rows()[0];
        const std::shared_ptr<platform::View> row = first->containingListView();
        const platform::GraphicsRect r = in(*row, *area), t = in(titles, *area);
        EXPECT_GE(t.y, r.y + r.height) << "the titles lie over the first row";
        EXPECT_LE(t.y + t.height, area->height()) << "the titles lie inside the panel";
        const std::pair<std::string, platform::View*> over[] = {{"Name", first->text().field().get()},
                                                                {"Column", labelledIn(*row, "Input Column")},
                                                                {"x", first->radioButton().get()}};
        for (const auto& [text, control] : over) {
            ASSERT_TRUE(control) << text;
            const platform::View* title = nullptr;
            for (const auto& sub : titles.subviews())
                if (titleText(*sub) == text) title = sub.get();
            ASSERT_TRUE(title) << "no title " << text;
            const platform::GraphicsRect a = in(*title, *area), c = in(*control, *area);
            EXPECT_LT(a.x, c.x + c.width) << text << " stands right of its control";
            EXPECT_GT(a.x + a.width, c.x) << text << " stands left of its control";
            EXPECT_FALSE(a.x < c.x - 4) << text << " begins before its control";
        }
        for (const auto& button : {first->minusButton(), first->plusButton()}) {
            EXPECT_LE(button->frame().width, 20);
            EXPECT_LE(button->frame().height, 20);
        }
        EXPECT_EQ(first->minusButton()->imageName(), "Minus");
        EXPECT_EQ(first->plusButton()->imageName(), "Plus");
    };
    check();
    command->addLineAfter(command->rows()[0].get());
    platform::RunLoop::main().drain();
    ASSERT_EQ(command->rows().size(), 2u);
    check();
}

// A row's column pop-up offers the table's columns, as the Y column's does.
TEST_F(NDFitPanel, AnInputRowsColumnPopUpOffersTheTablesColumns) {
    plane();
    auto command = add();
    ASSERT_TRUE(command->insideToggleView());
    const std::shared_ptr<platform::PopUpButton>& popUp = command->rows()[0]->columnSelector().popUpMenu();
    ASSERT_TRUE(popUp) << "the row's pop-up is not the column selector's";
    popUp->menu()->open();
    std::vector<std::string> titles;
    for (int k = 0; k < popUp->menu()->numberOfItems(); ++k) titles.push_back(popUp->menu()->itemAtIndex(k)->title());
    for (const char* name : {"x1", "x2", "y"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), name), titles.end())
            << name << " not offered: " << ::testing::PrintToString(titles);
}

// The plane's fit shows its function in the inputs' names and a table of
// the constant, a coefficient per input, R², RMSE and the sample size; the
// table holds its rows in the panel, under the function, which stands under
// the input rows, and a model without the constant loses that row and the
// room it took.
TEST_F(NDFitPanel, ALinearFitShowsItsFunctionAndItsParameters) {
    plane();
    auto command = opened(Command::kLinear);
    ASSERT_TRUE(command->fitResult());
    const std::shared_ptr<platform::TextField> function = command->functionField();
    ASSERT_TRUE(function) << "no fitted function's line";
    const std::string shown = function->stringValue();
    EXPECT_EQ(shown, command->functionDisplay());
    EXPECT_NE(shown.find("x1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("x2"), std::string::npos) << shown;
    EXPECT_NE(shown.find('2'), std::string::npos) << shown;
    EXPECT_NE(shown.find('3'), std::string::npos) << shown;
    EXPECT_FALSE(function->isEditable());
    EXPECT_FALSE(command->editButton()) << "Edit is for the arbitrary expression";
    const std::string table = command->parameterTableText();
    EXPECT_EQ(table.rfind("Constant\t1\nC x1\t2\nC x2\t3\nR\u00B2\t1\nRMSE\t", 0), 0u) << table;
    EXPECT_LT(parameter(*command, "RMSE"), 1e-9) << "an exact plane's RMSE is rounding only";
    EXPECT_NE(table.find("\nSample Size\t6\n"), std::string::npos) << table;

    const std::shared_ptr<platform::View> area = command->rowView()->viewToToggle();
    ASSERT_TRUE(area);
    const auto tableFits = [&](size_t rows) {
        const std::shared_ptr<KRTextRowsView> shownTable = command->parameterTable();
        ASSERT_TRUE(shownTable);
        const std::shared_ptr<platform::TextField> f = command->functionField();
        ASSERT_TRUE(f);
        const platform::GraphicsRect t = in(*shownTable, *area);
        EXPECT_EQ(t.height, rows * KRTextRowsView::kRowHeight);
        EXPECT_GE(t.y, 0);
        const platform::GraphicsRect fr = in(*f, *area), r = in(*command->panel()->rowList, *area);
        EXPECT_GE(fr.y, t.y + t.height) << "the function stands over the table";
        EXPECT_LE(fr.y + fr.height, r.y) << "the function lies under the input rows";
        EXPECT_LE(r.y + r.height, area->height());
    };
    tableFits(6);
    const double height = area->height();

    command->functionType().setTagRecordUndo(Command::kThroughOrigin, false);
    command->updateEverythingXLinearYLinear(true, true);
    platform::RunLoop::main().drain();
    const std::string text = command->parameterTableText();
    EXPECT_EQ(text.rfind("C x1\t", 0), 0u) << text;
    EXPECT_EQ(text.find("Constant"), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(area->height(), height - KRTextRowsView::kRowHeight);
    tableFits(5);
}

// An expression's fit names its constants in the table with their errors,
// shows the fitted expression, and shows Edit, which a linear model hides;
// Edit gives the expression's field the keys.
TEST_F(NDFitPanel, AnArbitraryExpressionsFitShowsItsConstantsAndEdit) {
    plane();
    auto command = opened(Command::kArbitrary, "a*x1 + b*x2 + c");
    ASSERT_TRUE(command->fitResult());
    const std::shared_ptr<platform::Button> edit = command->editButton();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "Edit");
    EXPECT_EQ(edit->action(), "editArbitraryExpression:");
    const std::shared_ptr<platform::TextField> function = command->functionField();
    ASSERT_TRUE(function);
    const std::string shown = function->stringValue();
    EXPECT_EQ(shown, command->functionDisplay());
    EXPECT_NE(shown.find("x1"), std::string::npos) << shown;
    const std::string text = command->parameterTableText();
    for (const char* row : {"a\t2\n", "b\t3\n", "c\t1\n", "R\u00B2\t1\n", "Sample Size\t6\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row << " not in\n" << text;
    for (const char* error : {"SE a\t", "SE b\t", "SE c\t"})
        EXPECT_NE(text.find(error), std::string::npos) << error << " not in\n" << text;
    ASSERT_TRUE(command->parameterTable());
    EXPECT_EQ(command->parameterTable()->frame().height, 9 * KRTextRowsView::kRowHeight);
    // The constants' rows stand in the panel, in the list under the expression.
    const VQViewList& constants = *command->panel()->constantsList;
    EXPECT_TRUE(constants.isDescendantOf(command->rowView()->viewToToggle().get()));
    EXPECT_GE(constants.height(), 3 * 20);

    command->functionType().setTagRecordUndo(Command::kLinear, false);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(command->editButton());
    EXPECT_FALSE(constants.superview()) << "the constants show for the arbitrary expression only";
}

// The function's text and the table follow each fit: a changed column
// gives another function and other coefficients once the change is done.
TEST_F(NDFitPanel, TheResultsFollowAFit) {
    plane();
    auto command = opened(Command::kLinear);
    const std::string before = command->functionField()->stringValue();
    const int64_t doubled = numbers("2x1", {0, 2, 4, 6, 8, 2});
    command->rows()[0]->columnSelector().setSelectionRecordUndo(doubled, false);
    command->updateEverythingXLinearYLinear(true, true);
    platform::RunLoop::main().drain();
    const std::string after = command->functionField()->stringValue();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, command->functionDisplay());
    const std::string table = command->parameterTableText();
    EXPECT_NE(table.find("C x1\t1\n"), std::string::npos) << "the coefficient of 2·x1 is 1:\n" << table;
}

}  // namespace kr_multidimensional_fit_panel_test_file
