// The multidimensional fit: its stored form and input rows, and the fit of
// the linear models against R's lm and of an arbitrary expression against
// scipy's curve_fit (fixtures made by tests/data/fits/make_ndfit_*).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Fit/KRMultidimensionalFitTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_multidimensional_fit_command_test_file {

namespace {

using fit_test::fixture;
using PL = platform::PropertyList;
using Command = KRMultidimensionalFitCommand;

using KRMultidimensionalFitCommandTest = ndfit_test::NDFitFixture;

std::vector<std::string> rowNames(const Command& c) {
    std::vector<std::string> names;
    for (const auto& row : c.rows()) names.push_back(row->name());
    return names;
}

}  // namespace

TEST_F(KRMultidimensionalFitCommandTest, ANewCommandHasOneDrawnRowAndStoresIt) {
    auto made = KRCommandRegistry::shared().create("ND Fit", graph.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type(), "ND Fit");
    auto command = add();
    const PL list = command->propertyList();
    const PL* columns = list.get("Columns");
    ASSERT_TRUE(columns && columns->isArray());
    ASSERT_EQ(columns->size(), 1u);
    EXPECT_EQ(columns->asArray()[0].get("Name")->asString(), "x1");
    EXPECT_TRUE(columns->asArray()[0].contains("Column"));
    EXPECT_TRUE(columns->asArray()[0].contains("Include"));
    EXPECT_EQ(list.get("Which Column Drawn")->asInteger(-1), 0);
    ASSERT_TRUE(list.get("Constants"));
    EXPECT_EQ(list.get("Constants")->size(), 0u);
    EXPECT_FALSE(list.contains("Constant Memory"));
    EXPECT_EQ(command->commandName(), "Multivariable Fit");
    EXPECT_EQ(command->changeParameterName("\u03C3"), "RMSE");
    EXPECT_EQ(command->changeParameterName("s for residual"), "RMSE");
    EXPECT_EQ(command->changeParameterName("R\u00B2"), "R\u00B2");
}

// Each name of a setting line in the area (a label that takes no typing),
// with the view that holds it.
template <class Visit>
void eachLineName(const platform::View& area, Visit visit) {
    std::vector<const platform::View*> pending{&area};
    while (!pending.empty()) {
        const platform::View* view = pending.back();
        pending.pop_back();
        for (const auto& sub : view->subviews()) {
            pending.push_back(sub.get());
            if (auto* label = dynamic_cast<const platform::TextField*>(sub.get()); label && !label->isEditable())
                visit(*view, *label);
        }
    }
}

// The row opened shows the fit's settings, each named on a line with its
// control, inside the panel the row gives the settings area: no line or
// control runs past its width or falls under the input rows at its top, also
// once a second input row has taken more room.
TEST_F(KRMultidimensionalFitCommandTest, TheOpenedRowShowsEverySettingOnALine) {
    auto command = add();
    command->containingListView();
    command->setOpen(true);
    platform::RunLoop::main().drain();
    const std::shared_ptr<platform::View> area = command->rowView()->viewToToggle();
    ASSERT_TRUE(area);
    auto linesOf = [&](std::vector<std::string>& names) {
        std::vector<platform::GraphicsRect> lines;
        // Each view with whether it is in sight: a tab's page out of sight
        // holds its lines, but none in sight.
        std::vector<std::pair<const platform::View*, bool>> pending{{area.get(), true}};
        while (!pending.empty()) {
            const auto [view, inSight] = pending.back();
            pending.pop_back();
            for (const auto& sub : view->subviews()) {
                const platform::GraphicsRect at = view->convertRectToView(sub->frame(), area.get());
                if (sub.get() == command->panel()->rowList.get()) continue;  // the input rows: below
                pending.emplace_back(sub.get(), inSight && !sub->isHidden());
                if (!dynamic_cast<platform::Control*>(sub.get()) || sub->isHidden()) continue;
                if (inSight) lines.push_back(at);
                auto* label = dynamic_cast<platform::TextField*>(sub.get());
                if (label && !label->isEditable()) names.push_back(label->stringValue());
                EXPECT_GE(at.y, 0) << names.size() << " lies below the panel";
                EXPECT_LE(at.y + at.height, area->height()) << names.size() << " lies above the panel";
                EXPECT_LE(at.x + at.width, area->width()) << names.size() << " runs past the panel's right edge";
            }
        }
        return lines;
    };
    auto noLineUnderTheRows = [&](const std::vector<platform::GraphicsRect>& lines) {
        for (const auto& row : command->rows()) {
            const std::shared_ptr<platform::View> view = row->containingListView();
            ASSERT_TRUE(view->superview());
            const platform::GraphicsRect r = view->superview()->convertRectToView(view->frame(), area.get());
            EXPECT_LE(r.y + r.height, area->height()) << row->name() << " lies above the panel";
            for (const platform::GraphicsRect& line : lines)
                EXPECT_FALSE(line.y < r.y + r.height && r.y < line.y + line.height)
                    << "a setting line at y " << line.y << " lies under the input row " << row->name();
        }
    };
    std::vector<std::string> names;
    noLineUnderTheRows(linesOf(names));
    for (const char* name : {"Y Column", "Fit Type", "Line Style", "Data Point Style", "Weight", "Mask"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " has no line";

    const double height = area->height();
    command->addLineAfter(command->rows()[0].get());
    platform::RunLoop::main().drain();
    ASSERT_EQ(command->rows().size(), 2u);
    EXPECT_GE(area->height(), height + Command::kRowHeight) << "the panel grows by the new row";
    std::vector<std::string> again;
    noLineUnderTheRows(linesOf(again));
    EXPECT_EQ(again.size(), names.size());
}

// The arbitrary model's constants are listed in the panel, in a list as
// tall as their rows: an expression without constants leaves no empty band,
// and each constant it names adds its row.
TEST_F(KRMultidimensionalFitCommandTest, TheArbitraryModelsConstantsAreaIsAsTallAsItsRows) {
    auto command = add();
    command->containingListView();
    command->setOpen(true);
    platform::RunLoop::main().drain();
    const std::shared_ptr<platform::View> area = command->rowView()->viewToToggle();
    ASSERT_TRUE(area && command->panel());
    const double linear = area->height();
    command->functionType().setTagRecordUndo(Command::kArbitrary, false);
    platform::RunLoop::main().drain();
    const VQViewList& constants = *command->panel()->constantsList;
    ASSERT_TRUE(constants.isDescendantOf(area.get()));
    // An empty list: no taller than its edge.
    const double empty = constants.height();
    EXPECT_LT(empty, 2);
    // The expression's and residuals' lines come in, and Edit's line; no band of nothing with them.
    const double withoutConstants = area->height();
    EXPECT_LT(withoutConstants - linear, 3 * Command::kRowHeight);
    ASSERT_TRUE(command->parameterTable());
    const double table = command->parameterTable()->height();

    command->arbitraryExpression().setStringValueRecordUndo("a*x1 + b", false);
    platform::RunLoop::main().drain();
    ASSERT_EQ(command->constants().size(), 2u);
    EXPECT_GE(constants.height(), 2 * 20);
    // The panel grows by the rows the list gained, and by those the
    // parameter table gained (each constant and its error).
    ASSERT_TRUE(command->parameterTable());
    const double tableGrew = command->parameterTable()->height() - table;
    EXPECT_EQ(tableGrew, 4 * KRTextRowsView::kRowHeight);
    EXPECT_DOUBLE_EQ(area->height() - withoutConstants, constants.height() - empty + tableGrew);
    // Under the expression's line, over none of the other lines.
    const platform::GraphicsRect at = constants.superview()->convertRectToView(constants.frame(), area.get());
    EXPECT_GE(at.y, 0) << "the constants' rows lie below the panel";
    EXPECT_LE(at.y + at.height, area->height());
}

// A marker's settings have lines only where the marker uses them: a solid
// circle takes no fill colour, an open circle does, and no marker has no
// size; the lines are laid out anew once the choice is made.
TEST_F(KRMultidimensionalFitCommandTest, AMarkersSettingsHaveLinesOnlyWhereTheMarkerUsesThem) {
    auto command = add();
    const std::shared_ptr<platform::View> area = command->insideToggleView();
    ASSERT_TRUE(area);
    const auto lineShown = [&](const std::string& name) {
        bool shown = false;
        eachLineName(*area, [&](const platform::View&, const platform::TextField& label) {
            if (label.stringValue() == name && !label.isHidden()) shown = true;
        });
        return shown;
    };
    auto* style = dynamic_cast<KRMenuInputController*>(command->objectWithName("Data Point Style"));
    ASSERT_TRUE(style);
    const auto choose = [&](int32_t tag) {
        style->setTagRecordUndo(tag, false);
        platform::RunLoop::main().drain();
    };
    choose(3);  // a solid circle
    EXPECT_FALSE(lineShown("Data Point Fill"));
    EXPECT_TRUE(lineShown("Data Point Size"));
    choose(2);  // an open circle
    EXPECT_TRUE(lineShown("Data Point Fill"));
    EXPECT_TRUE(lineShown("Data Point Size"));
    choose(1);  // no marker
    EXPECT_FALSE(lineShown("Data Point Fill"));
    EXPECT_FALSE(lineShown("Data Point Size"));
    // The fit's own marker is another's: its lines stay.
    EXPECT_TRUE(lineShown("Fit Point Size"));
}

// Stored rows and constants read back; a drawn position out of range or of
// the wrong kind reads as 0, and a constant without a name is dropped.
TEST_F(KRMultidimensionalFitCommandTest, StoredFormsReadBackAndBadValuesReadAsDefaults) {
    const int64_t a = numbers("A", {1, 2, 3});
    auto command = add();
    command->addLineAfter(command->rows()[0].get());
    command->addLineAfter(command->rows()[1].get());
    command->rows()[2]->columnSelector().setSelectionRecordUndo(a, false);
    command->rows()[2]->include().setSelectionRecordUndo(false, false);
    command->rows()[2]->makeThisSelected();
    const PL stored = command->propertyList();
    EXPECT_EQ(stored.get("Which Column Drawn")->asInteger(-1), 2);

    auto copy = add();
    copy->fillFromPropertyListDataFile(stored, nullptr);
    copy->establishDependencyConnections();
    EXPECT_EQ(rowNames(*copy), (std::vector<std::string>{"x1", "x2", "x3"}));
    EXPECT_EQ(copy->whichIsSelected(), 2);
    EXPECT_TRUE(copy->rows()[2]->isSelected());
    EXPECT_EQ(copy->rows()[2]->selectedColumn()->name(), "A");
    EXPECT_FALSE(copy->rows()[2]->useInFit());
    EXPECT_EQ(copy->propertyList(), stored);

    const std::vector<PL> badPositions = {PL::integer(7), PL::integer(-1), PL::string("2")};
    for (const PL& bad : badPositions) {
        PL list = stored;
        list.set("Which Column Drawn", bad);
        PL constants = PL::array();
        PL named = PL::dictionary();
        named.set("Name", PL::string("k"));
        constants.push(named);
        constants.push(PL::dictionary());
        constants.push(PL::string("junk"));
        list.set("Constants", constants);
        auto read = add();
        read->fillFromPropertyListDataFile(list, nullptr);
        EXPECT_EQ(read->whichIsSelected(), 0);
        EXPECT_TRUE(read->rows()[0]->isSelected());
        ASSERT_EQ(read->constants().size(), 1u);
        EXPECT_EQ(read->theConstants(), (std::vector<std::string>{"k"}));
    }
}

TEST_F(KRMultidimensionalFitCommandTest, RowsAreNamedAddedAndRemovedAsTheUserExpects) {
    const int64_t y = numbers("Y", {1, 2}), a = numbers("A", {1, 2}), b = numbers("B", {3, 4});
    const int64_t t = doc.appendTexts("T", {"p", "q"});
    auto command = add();
    command->yColumn().setSelectionRecordUndo(y, false);
    command->addLineAfter(command->rows()[0].get());
    command->rows()[1]->text().setStringValueRecordUndo("x3", false);
    EXPECT_EQ(command->suggestName(), "x2");

    // The drawn row and the only row cannot go.
    const int beeps = platform::Application::beepCount();
    EXPECT_FALSE(command->removeLine(command->rows()[0].get()));
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_TRUE(command->removeLine(command->rows()[1].get()));
    EXPECT_FALSE(command->removeLine(command->rows()[0].get()));
    EXPECT_EQ(command->rows().size(), 1u);

    // Dropped columns: the empty row is reused, the text column skipped.
    std::vector<KRColumnLink*> dropped;
    for (int64_t c : {a, t, b}) dropped.push_back(doc.dataTable.columnNumber(c));
    command->addColumnsAsInputs(dropped);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"x1", "x2"}));
    EXPECT_EQ(command->rows()[1]->selectedColumn()->name(), "B");
    EXPECT_EQ(command->commandName(), "Y(A,B)");
    // Lists ask any command for its name through the base.
    EXPECT_EQ(static_cast<const DataDrawingCommand&>(*command).commandName(), "Y(A,B)");
    command->rows()[1]->include().setSelectionRecordUndo(false, false);
    EXPECT_EQ(command->commandName(), "Y(A)");

    // Moving the drawn row is undone.
    command->rows()[1]->radioButtonPressed();
    EXPECT_EQ(command->whichIsSelected(), 1);
    command->selectionUndo([] {
        PL back = PL::dictionary();
        back.set("Which", PL::integer(0));
        return back;
    }());
    EXPECT_EQ(command->whichIsSelected(), 0);
    EXPECT_TRUE(command->rows()[0]->isSelected());
    EXPECT_FALSE(command->rows()[1]->isSelected());
}

// The row's buttons as the user clicks them: "+" adds a row, the new row's
// radio makes it the drawn one (the first row's radio off, its "−" enabled),
// a click on the drawn row's radio leaves it drawn and records nothing.
TEST_F(KRMultidimensionalFitCommandTest, TheRowsRadioButtonsChooseTheDrawnRow) {
    auto command = add();
    command->rows()[0]->containingView();
    const std::shared_ptr<platform::Button>& first = command->rows()[0]->radioButton();
    ASSERT_TRUE(first && first->isRadio());
    ASSERT_TRUE(command->rows()[0]->text().field());
    EXPECT_EQ(command->rows()[0]->text().field()->stringValue(), "x1");
    EXPECT_EQ(first->state(), platform::Button::kOn);
    EXPECT_FALSE(command->rows()[0]->minusButton()->isEnabled());
    command->rows()[0]->plusButton()->click();
    ASSERT_EQ(command->rows().size(), 2u);
    command->rows()[1]->containingView();
    const std::shared_ptr<platform::Button>& second = command->rows()[1]->radioButton();
    EXPECT_EQ(second->state(), platform::Button::kOff);

    second->click();
    EXPECT_EQ(command->whichIsSelected(), 1);
    EXPECT_EQ(first->state(), platform::Button::kOff);
    EXPECT_TRUE(command->rows()[0]->minusButton()->isEnabled());
    EXPECT_EQ(second->state(), platform::Button::kOn);
    EXPECT_FALSE(command->rows()[1]->minusButton()->isEnabled());

    // Nothing recorded for the second click: one undo brings the first row back.
    second->click();
    EXPECT_EQ(command->whichIsSelected(), 1);
    EXPECT_EQ(second->state(), platform::Button::kOn);
    doc.undo.undo();
    EXPECT_EQ(command->whichIsSelected(), 0);
    EXPECT_EQ(first->state(), platform::Button::kOn);
    EXPECT_EQ(second->state(), platform::Button::kOff);
}

// Tags 1 and 2, plain and with weights, against lm (weights = w^2); R², RMSE
// and the standard errors are the unweighted sums at the fitted coefficients.
TEST_F(KRMultidimensionalFitCommandTest, LinearFitsAgreeWithLm) {
    auto f = fixture("ndfit_linear.txt");
    const int64_t a = numbers("a", f["a"]), b = numbers("b", f["b"]), c = numbers("c", f["c"]);
    const int64_t y = numbers("y", f["y"]), w = numbers("w", f["w"]);
    struct Case {
        const char* tag;
        int32_t model;
        bool weighted;
    };
    for (const Case& k : {Case{"tag1 plain", 1, false}, Case{"tag1 weighted", 1, true}, Case{"tag2 plain", 2, false},
                          Case{"tag2 weighted", 2, true}}) {
        SCOPED_TRACE(k.tag);
        auto command = fitOf(y, {{"a", a}, {"b", b}, {"c", c}}, k.model, k.weighted ? w : -1);
        ASSERT_TRUE(command->fitResult());
        const std::vector<double>& coefficients = f[std::string(k.tag) + " coefficients"];
        const std::vector<double>& se = f[std::string(k.tag) + " se"];
        const size_t first = k.model == 1 ? 1 : 0;
        if (k.model == 1) {
            EXPECT_NEAR(parameter(*command, "Constant"), coefficients[0], 1e-7);
            EXPECT_NEAR(parameter(*command, "SE C"), se[0], 1e-7);
        } else {
            EXPECT_TRUE(std::isnan(parameter(*command, "Constant")));
            EXPECT_TRUE(std::isnan(parameter(*command, "SE C")));
        }
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(parameter(*command, "x" + std::to_string(i)), coefficients[first + i], 1e-7);
            EXPECT_NEAR(parameter(*command, "SE C" + std::to_string(i)), se[first + i], 1e-7);
        }
        EXPECT_NEAR(parameter(*command, "R\u00B2"), f[std::string(k.tag) + " r.squared"][0], 1e-9);
        EXPECT_NEAR(parameter(*command, "RMSE"), f[std::string(k.tag) + " rmse"][0], 1e-8);
        EXPECT_EQ(parameter(*command, "Sample Size"), 24);
        EXPECT_EQ(command->fitResult()->conversionNames.at("b"), "x1");
    }
}

TEST_F(KRMultidimensionalFitCommandTest, AnExactPlaneIsFoundAndShownInTheUsersNames) {
    const std::vector<double> av = {0, 1, 2, 3, 4, 1}, bv = {1, 0, 2, 5, 1, 3};
    std::vector<double> yv;
    for (size_t i = 0; i < av.size(); ++i) yv.push_back(1 + 2 * av[i] + 3 * bv[i]);
    const int64_t a = numbers("a", av), b = numbers("b", bv), y = numbers("y", yv);
    auto command = fitOf(y, {{"a", a}, {"b", b}});
    ASSERT_TRUE(command->fitResult());
    EXPECT_NEAR(parameter(*command, "Constant"), 1, 1e-10);
    EXPECT_NEAR(parameter(*command, "x0"), 2, 1e-10);
    EXPECT_NEAR(parameter(*command, "x1"), 3, 1e-10);
    EXPECT_NEAR(parameter(*command, "R\u00B2"), 1, 1e-12);
    EXPECT_NEAR(parameter(*command, "RMSE"), 0, 1e-9);
    const std::string& display = command->fitResult()->display;
    EXPECT_NE(display.find('a'), std::string::npos) << display;
    EXPECT_NE(display.find('b'), std::string::npos) << display;
    EXPECT_EQ(display.find("x0"), std::string::npos) << display;
    EXPECT_EQ(command->functionDisplay(), display);
    const std::vector<double>& r = command->fitResult()->residual;
    for (double d : r) EXPECT_NEAR(d, 0, 1e-9);
}

// Which rows take part: weights of 0, ∞ and NaN drop a row, a negative one
// keeps it; a masked row, a missing input value, an excluded row's column and
// a second row of the same name take no part.
TEST_F(KRMultidimensionalFitCommandTest, RowsThatCannotTakePartAreLeftOut) {
    const int64_t a = numbers("a", {0, 1, 2, 3, 4, 5, NAN, 7, 8});
    const int64_t z = numbers("z", {9, -4, 7, 1, 0, 2, 5, 3, 4});
    const int64_t y = numbers("y", {1, 3, 5, 7, 9, 11, 13, 15, 17});
    const int64_t w = numbers("w", {1, 0, 1, -2, 1, 1, 1, 1, 1});
    const int64_t m = numbers("m", {1, 1, 1, 1, 1, 0, 1, 1, 1});
    auto command = fitOf(y, {{"a", a}, {"a", z}, {"q", z}}, Command::kLinear, w);
    command->rows()[2]->include().setSelectionRecordUndo(false, false);
    command->mask().maskColumn().setSelectionRecordUndo(m, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    command->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(command->fitResult());
    EXPECT_EQ(command->fitResult()->locations, (std::vector<int64_t>{0, 2, 3, 4, 7, 8}));
    EXPECT_FALSE(command->fitResult()->singleBlock);
    EXPECT_EQ(command->fitResult()->minimumNumber, 9);
    EXPECT_NEAR(parameter(*command, "Constant"), 1, 1e-10);
    EXPECT_NEAR(parameter(*command, "x0"), 2, 1e-10);
    EXPECT_TRUE(std::isnan(parameter(*command, "x1")));
    EXPECT_EQ(command->fitResult()->conversionNames.size(), 1u);
}

TEST_F(KRMultidimensionalFitCommandTest, DegenerateFits) {
    const int64_t a = numbers("a", {1, 2, 3, 4}), y = numbers("y", {2, 4, 3, 5}), flat = numbers("f", {3, 3, 3, 3});
    const int64_t row = 0;  // the row-number column
    // Tag 1 without a usable input fits the constant alone.
    auto alone = fitOf(y, {{"", a}});
    ASSERT_TRUE(alone->fitResult());
    EXPECT_NEAR(parameter(*alone, "Constant"), 3.5, 1e-8);
    EXPECT_EQ(alone->fitResult()->functionValues,
              std::vector<double>(4, parameter(*alone, "Constant")));
    // Tag 2 without one has nothing to fit.
    EXPECT_FALSE(fitOf(y, {{"", a}}, Command::kThroughOrigin)->fitResult());
    // Equal y values: R² is not a number.
    auto equal = fitOf(flat, {{"a", a}});
    ASSERT_TRUE(equal->fitResult());
    EXPECT_FALSE(std::isfinite(parameter(*equal, "R\u00B2")));
    // As many rows as free parameters: RMSE is NaN. The row-number column
    // does not shorten the common length.
    auto two = fitOf(numbers("y2", {1, 4}), {{"r", row}});
    ASSERT_TRUE(two->fitResult());
    EXPECT_EQ(two->fitResult()->minimumNumber, 2);
    EXPECT_NEAR(parameter(*two, "x0"), 3, 1e-9);
    EXPECT_TRUE(std::isnan(parameter(*two, "RMSE")));
    // No y column: no fit.
    auto none = add();
    none->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(none->fitResult());
}

// Tag 30: the constants follow the expression (input names and document
// parameters are not constants), fixed constants stay, and the fit agrees
// with curve_fit on the values and, in the logarithmic mode, on their logarithms.
TEST_F(KRMultidimensionalFitCommandTest, AnArbitraryExpressionAgreesWithCurveFit) {
    auto f = fixture("ndfit_expression.txt");
    const int64_t u = numbers("u", f["u"]), v = numbers("v", f["v"]), y = numbers("y", f["y"]);
    auto command = fitOf(y, {{"u", u}, {"v", v}}, Command::kArbitrary);
    command->arbitraryExpression().setStringValueRecordUndo("p*exp(q*u) + k*v", false);
    EXPECT_EQ(command->theConstants(), (std::vector<std::string>{"k", "p", "q"}));
    auto constant = [&](const std::string& name) {
        for (const auto& c : command->constants())
            if (c->name() == name) return c;
        return Command::ConstantPtr();
    };
    constant("k")->setInitialGuessRecordUndo("0.5", false);
    constant("k")->setOptimizedRecordUndo(false, false);
    constant("q")->setInitialGuessRecordUndo("0.1", false);
    for (const char* mode : {"plain", "log"}) {
        SCOPED_TRACE(mode);
        command->valueErrorType().setTagRecordUndo(std::string(mode) == "log" ? 2 : 1, false);
        command->updateEverythingXLinearYLinear(true, true);
        ASSERT_TRUE(command->fitResult());
        const std::vector<double>& pq = f[std::string(mode) + " p q"];
        EXPECT_NEAR(parameter(*command, "p"), pq[0], 1e-7);
        EXPECT_NEAR(parameter(*command, "q"), pq[1], 1e-7);
        EXPECT_EQ(parameter(*command, "k"), 0.5);
        EXPECT_TRUE(std::isfinite(parameter(*command, "SE p")));
        EXPECT_TRUE(std::isnan(parameter(*command, "SE k")));
        EXPECT_FALSE(constant("p")->optimizedResultString().empty());
        // The residual is f - y in both modes.
        const auto& r = *command->fitResult();
        EXPECT_NEAR(r.residual[3], r.functionValues[3] - r.yValues[3], 1e-12);
    }

    // A constant that leaves and comes back keeps its settings.
    command->arbitraryExpression().setStringValueRecordUndo("p*exp(q*u)", false);
    EXPECT_EQ(command->theConstants(), (std::vector<std::string>{"p", "q"}));
    EXPECT_TRUE(command->propertyList().contains("Constant Memory"));
    command->arbitraryExpression().setStringValueRecordUndo("p*exp(q*u) + k*v", false);
    ASSERT_TRUE(constant("k"));
    EXPECT_FALSE(constant("k")->optimized());
    EXPECT_EQ(constant("k")->number(), 0.5);

    // An included input without a column is no constant, and the fit fails.
    command->addLineAfter(command->rows().back().get());
    command->rows().back()->text().setStringValueRecordUndo("s", false);
    command->arbitraryExpression().setStringValueRecordUndo("p*exp(q*u) + s", false);
    EXPECT_EQ(command->theConstants(), (std::vector<std::string>{"p", "q"}));
    command->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(command->fitResult());
    EXPECT_EQ(command->functionDisplay(), "Failed");
}

// Row and constant changes are undone as the user made them.
TEST_F(KRMultidimensionalFitCommandTest, RowAndConstantChangesAreUndone) {
    auto command = add();
    command->rows()[0]->addLine();
    command->rows()[1]->text().setStringValueRecordUndo("z", false);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"x1", "z"}));
    command->rows()[1]->radioButtonPressed();
    EXPECT_EQ(command->whichIsSelected(), 1);
    doc.undo.undo();
    EXPECT_EQ(command->whichIsSelected(), 0);
    EXPECT_TRUE(command->rows()[0]->isSelected());
    command->rows()[1]->removeLine();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"x1"}));
    doc.undo.undo();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"x1", "z"}));
    doc.undo.undo();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"x1"}));

    command->functionType().setTagRecordUndo(Command::kArbitrary, false);
    command->arbitraryExpression().setStringValueRecordUndo("a*x1", false);
    ASSERT_EQ(command->constants().size(), 1u);
    doc.inStream([&] { command->constants()[0]->setInitialGuessRecordUndo("4", true); });
    EXPECT_EQ(command->constants()[0]->number(), 4);
    doc.undo.undo();
    EXPECT_EQ(command->constants()[0]->number(), 1);
}

// The graph reader's seeds: stored rows and constants of the wrong kind, or
// without a name, and drawn rows out of range read as the defaults, and the
// command fits and writes itself again.
TEST_F(KRMultidimensionalFitCommandTest, DamagedStoredFormsReadAsDefaults) {
    numbers("y", {1, 2, 3, 5}), numbers("u", {0.5, 1, 1.5, 2});
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    for (const char* seed : {"ndfit-wrong-kinds.plist", "ndfit-expression.plist"}) {
        std::ifstream in(std::filesystem::path(source) / "fuzz/corpus/graph_fuzz" / seed);
        ASSERT_TRUE(in.good()) << seed;
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<PL> graphList = platform::PropertyListCodec::fromXML(text.str());
        ASSERT_TRUE(graphList && graphList->get("Command")) << seed;
        int read = 0;
        for (const PL& stored : graphList->get("Command")->asArray()) {
            if (stored.get("Type")->asString() != "ND Fit") continue;
            SCOPED_TRACE(platform::PropertyListCodec::toXML(stored));
            auto command = add();
            command->fillFromPropertyListDataFile(stored, nullptr);
            command->establishDependencyConnections();
            command->updateDataXLinearYLinear(true, true);
            const auto rows = command->rows();
            EXPECT_GE(command->whichIsSelected(), 0);
            if (!rows.empty()) {
                EXPECT_LT(command->whichIsSelected(), static_cast<int64_t>(rows.size()));
                EXPECT_TRUE(rows[command->whichIsSelected()]->isSelected());
            }
            for (const auto& c : command->constants()) EXPECT_FALSE(c->name().empty());
            const PL again = command->propertyList();
            EXPECT_TRUE(again.get("Columns")->isArray());
            EXPECT_TRUE(again.get("Constants")->isArray());
            ++read;
        }
        EXPECT_EQ(read, 4) << seed;
    }
}

// Published values by the parameter table's names, and the derived columns
// as rows of the table: unused rows hold NaN with mask 0 ("Mask" marks them 0).
TEST_F(KRMultidimensionalFitCommandTest, PublishedValuesAndDerivedColumns) {
    const int64_t a = numbers("A", {0, 1, 2, 3, 4, 5}), y = numbers("Y", {1, 8, 5, 7, 2, 11});
    const int64_t m = numbers("m", {1, 0, 1, 1, 0, 1});
    auto command = fitOf(y, {{"a", a}});
    command->mask().maskColumn().setSelectionRecordUndo(m, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(command->numericalValueNames(),
              (std::vector<std::string>{"Constant", "C a", "R\u00B2", "RMSE", "Sample Size"}));
    const std::optional<PL> slope = command->numericalValueFor("C a");
    ASSERT_TRUE(slope && slope->get("Number"));
    // y = 1 + 2a exactly on rows 0, 2, 3 and 5.
    EXPECT_NEAR(slope->get("Number")->asReal(), 2, 1e-8);
    EXPECT_NEAR(command->numericalValueFor("Constant")->get("Number")->asReal(), 1, 1e-8);
    EXPECT_EQ(command->numericalValueFor("Sample Size")->get("Number")->asReal(), 4);
    EXPECT_FALSE(command->numericalValueFor("nothing")->contains("Number"));

    struct Expected {
        const char* name;
        std::vector<double> values;
        std::vector<int> mask;
    };
    const double n = NAN;
    for (const Expected& e : {Expected{"Y Values", {1, n, 5, 7, n, 11}, {1, 0, 1, 1, 0, 1}},
                              Expected{"Mask", {1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1}},
                              Expected{"Other", {}, {}}}) {
        SCOPED_TRACE(e.name);
        const std::optional<KRDerivedColumn> column = command->derivedColumnWithName(e.name);
        ASSERT_TRUE(column && column->values && column->mask);
        ASSERT_EQ(column->values->length(), static_cast<int64_t>(e.values.size()));
        for (size_t i = 0; i < e.values.size(); ++i) {
            const double v = column->values->constDoublePointer()[i];
            if (std::isnan(e.values[i]))
                EXPECT_TRUE(std::isnan(v)) << i;
            else
                EXPECT_NEAR(v, e.values[i], 1e-12) << i;
            EXPECT_EQ(column->mask->constCharPointer()[i], e.mask[i]) << i;
        }
    }
    const std::optional<KRDerivedColumn> residual = command->derivedColumnWithName("Residual");
    ASSERT_TRUE(residual && residual->values);
    EXPECT_NEAR(residual->values->constDoublePointer()[3], 0, 1e-8);
    EXPECT_TRUE(std::isnan(residual->values->constDoublePointer()[4]));

    // A request made while the command computes is answered as circular.
    command->lockForDerivedData().run([&] {
        EXPECT_TRUE(command->derivedColumnWithName("Fit")->circular);
        EXPECT_TRUE(command->numericalValueFor("RMSE")->contains("Circular"));
        return 0;
    });
}

}  // namespace kr_multidimensional_fit_command_test_file
