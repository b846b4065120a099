// The fit command's settings panel as a model: the areas each model shows,
// the select-outliers button, the residual toggle, the texts of the fitted
// function and the table reloads; and the icon drawn from the settings.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::range;

struct KRFitCommandPanelTest : fit_test::FitFixture {
    // The stroke widths of the icon's paths after the backdrop, in order.
    static std::vector<double> strokeWidths(const VQDrawingGroup& icon) {
        std::vector<double> widths;
        for (size_t i = 1; i < icon.children().size(); ++i)
            if (auto path = std::dynamic_pointer_cast<VQDrawingPathBezier>(icon.children()[i]))
                if (path->curveStyle()) widths.push_back(path->curveStyle()->lineWidth());
        return widths;
    }
    // The shown blocks fill the row from its top without a gap or an
    // overlap, the areas above the parameters and the settings' lines last.
    static void expectStackedFromTheTop(const KRFitCommand::Panel& p) {
        double top = p.row->height();
        for (const auto& block : {p.readouts, p.expressionArea, p.confidenceArea, p.parameters, p.residualArea, p.main}) {
            EXPECT_EQ(block->superview(), p.row.get()) << "every block is in the row";
            if (block->isHidden()) continue;
            EXPECT_EQ(block->frame().y + block->frame().height, top);
            top = block->frame().y;
        }
        EXPECT_EQ(top, 0);
    }
    // A view's frame in the coordinates of an enclosing view.
    static platform::GraphicsRect frameIn(const platform::View& view, const platform::View& in) {
        return view.convertRectToView(view.bounds(), &in);
    }
};

TEST_F(KRFitCommandPanelTest, AreasFollowTheModelTheResidualToggleAndOutlierRemoval) {
    const auto c = fit(range(1, 6), {2, 4.1, 5.9, 8.2, 9.9, 12.1});
    c->containingView();
    ASSERT_TRUE(c->panelExists());
    const KRFitCommand::Panel& p = *c->panel();
    struct Case {
        int32_t model;
        bool expression, confidence;
    };
    for (const Case k : {Case{KRFitCommand::kLinear, false, true}, Case{KRFitCommand::kArbitrary, true, false},
                         Case{KRFitCommand::kPower, false, true}, Case{KRFitCommand::kGaussian, false, false}}) {
        SCOPED_TRACE(k.model);
        c->functionType().setTagRecordUndo(k.model, false);
        EXPECT_EQ(!p.expressionArea->isHidden(), k.expression);
        EXPECT_EQ(!p.confidenceArea->isHidden(), k.confidence);
        const double shown = (k.expression ? KRFitCommand::kExpressionAreaHeight : 0) +
                             (k.confidence ? KRFitCommand::kConfidenceAreaHeight : 0);
        EXPECT_EQ(p.detailHeight, shown);
        expectStackedFromTheTop(p);
    }

    EXPECT_TRUE(p.selectOutliersButton->isHidden());
    c->removeOutliers().setSelectionRecordUndo(true, false);
    EXPECT_FALSE(p.selectOutliersButton->isHidden());
    c->removeOutliers().setSelectionRecordUndo(false, false);
    EXPECT_TRUE(p.selectOutliersButton->isHidden());

    c->toggleResidual(true);
    EXPECT_TRUE(c->residualVisible());
    EXPECT_FALSE(p.residualArea->isHidden());
    EXPECT_EQ(p.detailHeight, KRFitCommand::kResidualAreaHeight);
    expectStackedFromTheTop(p);
    c->toggleResidual(false);
    EXPECT_TRUE(p.residualArea->isHidden());
    EXPECT_EQ(p.detailHeight, 0);

    c->clearView();
    EXPECT_FALSE(c->panelExists());
    app_test::clearMessages();
    c->moveUIFrom(&c->functionType());
    EXPECT_TRUE(app_test::received("Wrong type - KRFitCommand"));
}

TEST_F(KRFitCommandPanelTest, FunctionTextsShowTheFitWithTheChosenDigits) {
    const auto c = fit({1, 2, 3, 4}, {1.2345678, 2.3456789, 3.4567891, 4.5678912});
    c->containingView();
    const KRFitCommand::Panel& p = *c->panel();
    c->digitsInExpression().setNumberStringRecordUndo("3", false);
    c->updateViewIfNeeded();
    EXPECT_EQ(p.functionOutput->stringValue(),
              KRFitCommand::formulaText(c->resultInForce()->expression, 3, false));
    EXPECT_NE(p.functionOutput->stringValue().find("1.11"), std::string::npos) << p.functionOutput->stringValue();
    EXPECT_FALSE(c->needToUpdateFunctionOutput());
    const int64_t reloads = p.tableReloads;
    EXPECT_GE(reloads, 1);

    // A polynomial shows its display text.
    c->functionType().setTagRecordUndo(KRFitCommand::kPolynomial, false);
    c->polynomialOrder().setNumberStringRecordUndo("2", false);
    c->updateViewIfNeeded();
    EXPECT_EQ(p.functionOutput->stringValue(), c->resultInForce()->display);
    EXPECT_GT(p.tableReloads, reloads);

    // An expression fit writes into its own text.
    c->functionType().setTagRecordUndo(KRFitCommand::kArbitrary, false);
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x", false);
    c->updateViewIfNeeded();
    ASSERT_TRUE(c->resultInForce());
    EXPECT_FALSE(p.arbitraryFunctionOutput->stringValue().empty());

    // No fit result: the text is empty.
    const auto none = add(numbers("x0", {}), numbers("y0", {}));
    none->containingView();
    none->updateFunctionOutput();
    none->updateViewIfNeeded();
    EXPECT_EQ(none->panel()->functionOutput->stringValue(), "");
}

// The row opened shows the fitted function as a readout above the settings'
// lines, inside the area the row gives its settings.
TEST_F(KRFitCommandPanelTest, TheOpenedRowShowsTheFittedFunctionAboveTheSettings) {
    const auto c = fit({1, 2, 3, 4}, {3, 5, 7, 9});
    const std::shared_ptr<platform::View> area = c->insideToggleView();
    ASSERT_TRUE(area);
    c->updateViewIfNeeded();
    const KRFitCommand::Panel& p = *c->panel();
    EXPECT_EQ(area, p.row);
    EXPECT_NE(p.functionOutput->stringValue().find('2'), std::string::npos) << p.functionOutput->stringValue();
    EXPECT_FALSE(p.functionOutput->isEditable());
    const double readoutAt = frameIn(*p.functionOutput, *area).y;
    double highestLine = -1;
    for (const auto& view : p.main->subviews()) {
        const platform::GraphicsRect at = frameIn(*view, *area);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.y + at.height, area->height());
        highestLine = std::max(highestLine, at.y + at.height);
    }
    EXPECT_GT(readoutAt, highestLine) << "the readout leads the settings";
    EXPECT_GT(highestLine, 0) << "the settings have their lines";
    EXPECT_LE(frameIn(*p.functionOutput, *area).y + p.functionOutput->height(), area->height());
}

// The row's box, opened, gives its settings area the panel's whole height:
// the readouts and every line lie inside it.
TEST_F(KRFitCommandPanelTest, TheOpenedBoxHoldsTheReadoutsAndEveryLine) {
    const auto c = fit({1, 2, 3, 4}, {3, 5, 7, 9});
    ASSERT_TRUE(c->containingListView());
    c->setOpen(true);
    ASSERT_TRUE(c->panel());
    const platform::View& area = *c->panel()->main;
    ASSERT_NE(area.superview(), nullptr) << "the box shows the panel";
    ASSERT_FALSE(area.subviews().empty());
    for (const auto& view : area.subviews()) {
        EXPECT_GE(view->frame().y, 0);
        EXPECT_LE(view->frame().y + view->frame().height, area.height());
    }
}

TEST_F(KRFitCommandPanelTest, TheIconShowsTheModelTheBandAndCappedLineWidths) {
    const auto c = fit({1, 2, 3}, {1, 2, 3});
    c->lineStyle().lineWidthController()->setNumberStringRecordUndo("9", false);
    c->confidenceLineStyle().lineWidthController()->setNumberStringRecordUndo("9", false);
    auto icon = c->updateIcon();
    EXPECT_EQ(c->updateIcon(), icon) << "kept while nothing changed";
    EXPECT_EQ(strokeWidths(*icon), (std::vector<double>{5})) << "a straight line over the area below it";

    c->functionType().setTagRecordUndo(KRFitCommand::kExponential, false);
    icon = c->updateIcon();
    ASSERT_EQ(strokeWidths(*icon).size(), 1u);
    auto curve = std::dynamic_pointer_cast<VQDrawingPathBezier>(icon->children().back());
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->bezierPath().path.elements().size(), 2u) << "the curved icon without a band";

    c->confidenceOption().setTagRecordUndo(2, false);
    icon = c->updateIcon();
    EXPECT_EQ(strokeWidths(*icon), (std::vector<double>{4, 4, 5})) << "both edges of the band, then the line";
}

TEST_F(KRFitCommandPanelTest, ThePanelsControlsActOnTheCommandItTookThemFrom) {
    const auto c = fit(range(1, 4), {2, 4.5, 5.5, 8});
    c->containingView();
    const KRFitCommand::Panel& p = *c->panel();
    // The row is shown in a window (text is selected only in a shown field).
    auto window = std::make_shared<platform::Window>();
    window->setContentView(p.row);

    // Export items that act on something act on the command, not on the twin they were made for.
    int acting = 0;
    for (const auto& item : p.exportPopUp->menu()->items()) {
        if (!item->target()) continue;
        EXPECT_EQ(item->target(), c.get()) << item->title();
        ++acting;
    }
    EXPECT_GE(acting, 9);
    std::shared_ptr<platform::MenuItem> copyY;
    for (const auto& item : p.exportPopUp->menu()->items())
        if (item->action() == "copyYColumn:") copyY = item;
    ASSERT_TRUE(copyY);
    ASSERT_TRUE(copyY->choose());
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType),
              std::string("2\n4.5\n5.5\n8\n"));

    // The residual toggle, its area scrolled into sight.
    const int scrolls = p.residualArea->scrollRequestCount();
    p.residualToggle->setState(platform::Button::kOn);
    ASSERT_TRUE(p.residualToggle->sendAction());
    EXPECT_TRUE(c->residualVisible());
    EXPECT_GT(p.residualArea->scrollRequestCount(), scrolls);

    // Either precision slider sets "Digits in Expression"; both follow it.
    p.precisionSlider2->userSets(3.4);
    EXPECT_EQ(c->digitsInExpression().number().value_or(NAN), 3.0);
    EXPECT_EQ(c->howManyDigitsInExpression(), 3);
    EXPECT_EQ(p.precisionSlider->doubleValue(), 3.0);
    c->digitsInExpression().setNumberStringRecordUndo("7", false);
    EXPECT_EQ(p.precisionSlider->doubleValue(), 7.0);
    EXPECT_EQ(p.precisionSlider2->doubleValue(), 7.0);

    // The edit button opens the row and selects the expression.
    c->functionType().setTagRecordUndo(KRFitCommand::kArbitrary, false);
    const int expressionScrolls = p.expressionArea->scrollRequestCount();
    ASSERT_TRUE(p.editButton->sendAction());
    EXPECT_TRUE(c->isOpen());
    EXPECT_TRUE(p.expressionField->isTextSelected());
    EXPECT_GT(p.expressionArea->scrollRequestCount(), expressionScrolls);

    // The presets gear offers the library; no button has no menu; another gear gets the base's.
    const auto presets = c->gearMenuForButton(p.presetsGear.get());
    ASSERT_TRUE(presets);
    EXPECT_EQ(p.presetsGear->delegate()->gearMenuFor(*p.presetsGear)->numberOfItems(), presets->numberOfItems());
    bool editLibrary = false;
    for (const auto& item : presets->items()) editLibrary |= item->title() == "Edit Library";
    EXPECT_TRUE(editLibrary);
    EXPECT_EQ(c->gearMenuForButton(nullptr), nullptr);
    KRGearButton other;
    EXPECT_TRUE(c->gearMenuForButton(&other));

    // The residual graphic draws a border and asks the command for its picture.
    EXPECT_TRUE(c->residualGraph().drawsBorder());
    ASSERT_TRUE(c->residualGraph().delegate());
    EXPECT_TRUE(c->residualGraph().delegate()->respondsToUpdate());
    c->functionType().setTagRecordUndo(KRFitCommand::kLinear, false);
    c->updateEverythingXLinearYLinear(true, true);
    c->residualGraph().graphicChanged();
    EXPECT_FALSE(c->residualGraph().image().empty()) << "recomputed on request";

    // The constant rows' list, without space around its rows.
    ASSERT_EQ(c->constantsController().viewListWithoutUpdate(), p.constantsList.get());
    EXPECT_EQ(p.constantsList->spaceBetweenViews(), 0);
    c->clearView();
    EXPECT_EQ(c->constantsController().viewListWithoutUpdate(), nullptr);
}

TEST_F(KRFitCommandPanelTest, ReleaseBuildsHideTheBellCurveModelsFromTheMenuButStillFitThem) {
    struct Reset {
        ~Reset() { KRFitCommand::setReleaseBuild(false); }
    } reset;
    const auto hidden = [](const KRFitCommand& c) {
        std::vector<std::string> titles;
        for (const auto& item : c.panel()->functionTypePopUp->menu()->items())
            if (item->isHidden()) titles.push_back(item->isSeparator() ? "-" : item->title());
        return titles;
    };
    const auto preview = fit({-2, -1, 0, 1, 2}, {0.2, 1.1, 3, 1.0, 0.1});
    preview->containingView();
    EXPECT_TRUE(hidden(*preview).empty());
    EXPECT_GT(preview->panel()->functionTypePopUp->numberOfItems(), 10);

    KRFitCommand::setReleaseBuild(true);
    const auto c = fit({-2, -1, 0, 1, 2}, {0.2, 1.1, 3, 1.0, 0.1}, KRFitCommand::kGaussian);
    c->containingView();
    EXPECT_EQ(hidden(*c), (std::vector<std::string>{"Gaussian", "Peaks", "-"}));
    EXPECT_EQ(c->functionType().whichTagSelected(), KRFitCommand::kGaussian);
    ASSERT_TRUE(c->resultInForce());
    EXPECT_NEAR(c->resultInForce()->number("Center").value_or(NAN), 0, 0.05) << "a stored Gaussian still fits";
}

}  // namespace

namespace {
// What the main loop holds: the panel's refresh after a change.
void drainMainLoop() {
    for (int i = 0; i < 5; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(1));
}
}  // namespace

// A change of model while the row is open: the box takes the panel's new
// height at once (its title band stays above the panel) and the readouts
// and the table show the new fit without the row being reopened.
TEST_F(KRFitCommandPanelTest, AChangeOfModelRelaysTheOpenRowAndItsReadoutsAtOnce) {
    const auto c = fit({1, 2, 3, 4, 5}, {1.1, 3.9, 9.2, 15.8, 25.1});
    const std::shared_ptr<platform::View> box = c->containingListView();
    c->setOpen(true);
    const KRFitCommand::Panel& p = *c->panel();
    ASSERT_EQ(p.row->superview(), box.get());
    const double band = box->height() - p.row->height();
    EXPECT_GT(band, 0);
    drainMainLoop();
    const std::string linear = p.functionOutput->stringValue();
    const std::string linearTable = c->parameterTableText();
    ASSERT_FALSE(linear.empty());
    for (const int32_t model : {KRFitCommand::kArbitrary, KRFitCommand::kQuadratic, KRFitCommand::kPower,
                                KRFitCommand::kQuadratic}) {
        SCOPED_TRACE(model);
        c->functionType().setTagRecordUndo(model, false);
        // The title band above the panel keeps its height.
        EXPECT_EQ(box->height(), p.row->height() + band);
        EXPECT_EQ(p.row->frame().y, 0);
        expectStackedFromTheTop(p);
    }
    drainMainLoop();
    EXPECT_NE(p.functionOutput->stringValue(), linear);
    EXPECT_NE(p.functionOutput->stringValue().find("^2"), std::string::npos) << p.functionOutput->stringValue();
    EXPECT_NE(c->parameterTableText(), linearTable);
    EXPECT_NE(c->parameterTableText().find("Quadratic\t"), std::string::npos) << c->parameterTableText();
}

// The table lists the values and their errors; Copy Parameters puts the
// selected rows (every row without a selection) on the pasteboard.
TEST_F(KRFitCommandPanelTest, TheParameterTableShowsValuesAndErrorsAndIsCopied) {
    const auto c = fit({1, 2, 3, 4}, {3, 5.2, 6.8, 9.1});
    c->containingView();
    c->updateViewIfNeeded();
    const KRFitCommand::Panel& p = *c->panel();
    const std::string all = c->parameterTableText();
    EXPECT_EQ(all.rfind("Slope\t1.9", 0), 0u) << all;
    EXPECT_NE(all.find("\nSE Slope\t0."), std::string::npos) << all;
    EXPECT_NE(all.find("\nSample Size\t4\n"), std::string::npos) << all;
    EXPECT_EQ(p.parameters->height(),
              2 * KRFitCommand::kPanelLineHeight + 4 + 9 * KRFitCommand::kParameterRowHeight) << "one row each";

    std::shared_ptr<platform::MenuItem> copy;
    for (const auto& item : p.exportPopUp->menu()->items())
        if (item->action() == "copyParameterTable:") copy = item;
    ASSERT_TRUE(copy);
    copy->choose();
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), all);
    p.parameterTable->selectRow(1);
    copy->choose();
    const std::optional<std::string> one =
        platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->rfind("SE Slope\t", 0), 0u) << *one;
    EXPECT_EQ(std::count(one->begin(), one->end(), '\n'), 1);
    // Edit › Copy while the table has the focus: the table's own copy, the same text.
    platform::Pasteboard::generalPasteboard()->declareTypes({platform::Pasteboard::kStringType});
    platform::Pasteboard::generalPasteboard()->setStringForType("", platform::Pasteboard::kStringType);
    p.parameterTable->selectRow(0);
    EXPECT_TRUE(p.parameterTable->copy());
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType),
              c->parameterTableText());
    EXPECT_EQ(c->parameterTableText().rfind("Slope\t", 0), 0u);
}

// The expression's constants are rows of the expression area, each with its
// value field: a value typed for a constant that is not optimised is what
// the next fit uses.
TEST_F(KRFitCommandPanelTest, ConstantRowsTakeTheValuesTheNextFitUses) {
    const auto c = fit({0, 1, 2, 3}, {1, 4.2, 6.9, 10.1}, KRFitCommand::kArbitrary);
    c->containingView();
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x", false);
    const KRFitCommand::Panel& p = *c->panel();
    ASSERT_EQ(c->constants().size(), 2u);
    EXPECT_EQ(p.constantsList->superview(), p.expressionArea.get());
    EXPECT_FALSE(p.expressionArea->isHidden());
    for (const auto& constant : c->constants()) {
        ASSERT_TRUE(constant->viewExists());
        const std::shared_ptr<platform::View> line = constant->containingListView();
        EXPECT_EQ(line->superview(), p.constantsList.get());
        EXPECT_EQ(line->height(), KRFitSingleConstant::kRowHeight);
    }
    const KRFitSingleConstant::Ptr b = c->constants()[1];
    ASSERT_EQ(b->name(), "b");
    // b's row as the user works it: "3" entered in its value field, its box unticked.
    const std::shared_ptr<platform::View> line = b->containingListView();
    platform::TextField* value = nullptr;
    platform::Button* optimise = nullptr;
    for (const auto& control : line->subviews()) {
        if (control->accessibilityLabel() == "b") value = dynamic_cast<platform::TextField*>(control.get());
        if (control->accessibilityLabel() == "Optimize b") optimise = dynamic_cast<platform::Button*>(control.get());
    }
    ASSERT_TRUE(value && optimise);
    EXPECT_EQ(value->stringValue(), "1") << "the field shows the constant's value";
    EXPECT_EQ(optimise->state(), platform::Button::kOn);
    value->enter("3");
    optimise->click();
    EXPECT_FALSE(b->optimized());
    c->updateCache();
    ASSERT_TRUE(c->resultInForce());
    // With b held at 3 the intercept is the mean of y - 3x.
    const std::optional<KRFitValue> a = c->publishedValue("a");
    ASSERT_TRUE(a && std::holds_alternative<double>(*a));
    EXPECT_NEAR(std::get<double>(*a), (1 + 1.2 + 0.9 + 1.1) / 4, 1e-6);
    expectStackedFromTheTop(p);
}

// The graph's command list, the fit's row at its bottom: opened by its
// triangle, the whole row comes into sight; an expression with more
// constants typed, the row grows (a line per constant, the table's rows)
// and the list follows it down to its last line; chosen from the graph
// later, the whole row comes into sight again.
TEST_F(KRFitCommandPanelTest, TheCommandListKeepsTheWholeOpenedRowInSightAsItGrows) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    auto scroll = std::make_shared<platform::ScrollView>();
    auto list = std::make_shared<VQViewList>();
    // Shorter than the list with the fit's row open, taller than that row.
    constexpr double kShown = 1000;
    window->setFrame({0, 0, 600, kShown});
    window->setContentView(content);
    scroll->setFrame({0, 0, 600, kShown});
    scroll->setContentSize(600, kShown);
    content->addSubview(scroll);
    scroll->setDocumentView(list);
    graph->commandController().connectViewList(list);
    for (int i = 0; i < 12; ++i) fit({1, 2, 3}, {1, 2, 3.5});
    const auto c = fit(range(1, 8), {1.1, 3.9, 9.2, 15.8, 25.1, 36.2, 48.8, 64.1}, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a*x", false);
    drainMainLoop();
    const auto wholeInSight = [&](const char* how) {
        const std::shared_ptr<platform::View> box = c->containingListView();
        ASSERT_EQ(box->superview(), list.get()) << how;
        const platform::GraphicsRect row = frameIn(*box, *scroll->contentView());
        const platform::GraphicsRect shown = scroll->contentView()->bounds();
        ASSERT_LT(row.height, shown.height) << how;
        EXPECT_GE(row.y, shown.y - 3) << how << ": the row's title";
        EXPECT_LE(row.y + row.height, shown.y + shown.height + 5) << how << ": the row's last line";
    };
    auto* view = dynamic_cast<KRCommandView*>(c->containingListView().get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->disclosureTriangle(), nullptr);
    view->disclosureTriangle()->click();
    drainMainLoop();
    ASSERT_TRUE(c->isOpen());
    ASSERT_GT(list->height(), kShown) << "the open row makes the list taller than its view";
    wholeInSight("opened");
    const double before = view->height();
    c->arbitraryExpression().setStringValueRecordUndo("a*x^2+b*x+d", false);
    drainMainLoop();
    ASSERT_GT(view->height(), before) << "a line per constant";
    wholeInSight("grown");
    // Scrolled back to the top, then chosen from the graph.
    scroll->contentView()->scrollToPoint({0, 0});
    graph->selectCommandWithEvent(c.get());
    drainMainLoop();
    wholeInSight("selected");
    graph->commandController().disconnectViewList();
}
