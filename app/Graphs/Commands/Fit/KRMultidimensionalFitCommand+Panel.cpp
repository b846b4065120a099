// The multidimensional fit's settings panel "Multidimensional Fit" as a
// model (made on first use from a fresh twin whose controls the command
// takes over): the list of input rows under the titles of their controls,
// the constants area shown for the arbitrary expression, the fitted
// function with Edit beside it, the parameter table it is the data source
// of, which marker settings show, and its token labels.
#include <algorithm>
#include <cmath>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/Fit/KRParameterTableView.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
std::string tokenNameOf(KRColumnLink* column) { return column ? column->displayNameForToken() : std::string(); }

std::string groupNameOf(KRColumnLink* column) {
    KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
    return group ? group->displayNameForToken() : std::string();
}

void growBy(platform::View& view, double change) {
    const platform::GraphicsRect f = view.frame();
    view.setFrameSize(f.width, f.height + change);
}

void shiftBy(platform::View& view, double change) {
    const platform::GraphicsRect f = view.frame();
    view.setFrameOrigin({f.x, f.y + change});
}

void placeIn(platform::View& in, const std::shared_ptr<platform::View>& view, const platform::GraphicsRect& frame,
           const std::string& readOutAs = {}) {
    view->setFrame(frame);
    if (!readOutAs.empty()) view->setAccessibilityLabel(readOutAs);
    if (view->superview() != &in) {
        view->removeFromSuperview();
        in.addSubview(view);
    }
}

constexpr double kResultLine = KRMultidimensionalFitCommand::kResultLineHeight;

}  // namespace

// ---- making and taking over the panel ----

void KRMultidimensionalFitCommand::containingView() {
    if (!panelExists()) {
        auto twin = std::make_shared<KRMultidimensionalFitCommand>();
        twin->createForCommandLine();
        twin->finishConnections();
        KRGiveInputViews(*twin);
        twin->dataPointFill_->setColorWell(std::make_shared<KRColorWell>());
        twin->fitPointFill_->setColorWell(std::make_shared<KRColorWell>());
        twin->arbitraryExpression_->setField(std::make_shared<platform::TextField>());
        auto p = std::make_unique<Panel>();
        p->view = std::make_shared<platform::View>();
        p->view->setFrameSize(380, kMainHeight);
        p->main = std::make_shared<platform::View>();
        p->main->setFrameSize(380, kMainHeight);
        p->view->addSubview(p->main);
        // The constants' area holds their rows and is as tall as they are:
        // no band in the panel while the expression has no constants.
        p->specified = std::make_shared<platform::View>();
        p->specified->setFrameSize(380, 0);
        p->rowList = std::make_shared<VQViewList>();
        p->main->addSubview(p->rowList);
        p->constantsList = std::make_shared<VQViewList>();
        p->constantsList->setFrame({0, 0, 380, 0});
        p->constantsList->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
        p->specified->addSubview(p->constantsList);
        p->editButton = std::make_shared<platform::Button>();
        p->functionDisplay = std::make_shared<platform::TextField>();
        twin->panel_ = std::move(p);
        makeIconView();
        moveUIFrom(twin.get());
        placeSettingLines();
    }
    DataDrawingCommand::containingView();
}

void KRMultidimensionalFitCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panel_ = std::move(twin->panel_);
    if (!panel_) return;
    Panel& p = *panel_;
    p.editButton->setTarget(this);
    p.editButton->setAction("editArbitraryExpression:");
    p.currentSizeOfView = kRowHeight;
    p.functionDisplay->setStringValue(functionDisplay_);
    p.constantsList->setSpaceAboveViews(0);
    p.constantsList->setSpaceBetweenViews(0);
    p.constantsList->setSpaceBelowViews(0);
    specifiedFunctionController_->connectViewList(p.constantsList);
    dragController_->setAcceptableDraggedTypes(
        {KRDocumentDragType(document(), "KRMultidimensionalFit-"), KRDocumentDragType(document(), "KRColumn-")});
    dragController_->connectViewList(p.rowList);
    functionType_->setViewForTag(p.editButton, kArbitrary);
    for (KRMenuInputController* menu : {dataPointStyle_.get(), fitPointStyle_.get()})
        if (const auto& popUp = menu->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
    updateViews();
    adjustView();
    updatePointStyleVisibility();
    markTableOutOfDate();
    iconMarkedChanged_ = true;
    updateIcon();
}

// Every setting on a line of its own, with the control the twin gave it, in
// an area below the input rows, as wide as the command's row; the main part
// and the panel take the rows' and the lines' heights.
void KRMultidimensionalFitCommand::placeSettingLines() {
    if (!panel_) return;
    Panel& p = *panel_;
    const double width = rowView() ? rowView()->width() : kRowWidth;
    placeInputTitles(width);
    p.results = std::make_shared<platform::View>();
    p.results->setFrameSize(width, 0);
    p.main->addSubview(p.results);
    p.parameterTable = KRMakeParameterTableView(parameterTableSource(), 130);
    p.functionTitle = platform::TextField::labelWithString("Fitted Function");
    p.parametersTitle = platform::TextField::labelWithString("Parameters");
    p.functionDisplay->setEditable(false);
    p.editButton->setTitle("Edit");
    placeResults();
    p.lines = std::make_shared<platform::View>();
    p.lines->setFrameSize(width, 0);
    // The lines go down from the area's top and keep to it as it grows to hold them.
    p.lines->setFrameSize(width, -addGroupedSettingLines(*p.lines, settingLineNames(), 0));
    p.main->addSubview(p.lines);
    const double change =
        p.inputTitles->height() + p.currentSizeOfView + p.results->height() + p.lines->height() - p.main->height();
    p.main->setFrameSize(width, p.main->height() + change);
    p.view->setFrameSize(width, p.view->height() + change);
    stackMain();
    updatePointStyleVisibility();
}

// The titles of the input rows' controls, each over its control.
void KRMultidimensionalFitCommand::placeInputTitles(double width) {
    using Row = KRMultidimensionalFitCommandSingleLine;
    Panel& p = *panel_;
    p.inputTitles = std::make_shared<platform::View>();
    p.inputTitles->setFrameSize(width, kInputTitlesHeight);
    struct Title {
        const char* text;
        double x, width;
        const char* tip;
    };
    const Title titles[] = {
        {"x", Row::kDrawnX + 3, Row::kNameX - Row::kDrawnX - 3, "The input drawn on the x axis"},
        {"Name", Row::kNameX, Row::kColumnX - Row::kNameX, "The input's name in the fitted function"},
        {"Column", Row::kColumnX, Row::kIncludeX - Row::kColumnX, "The column the input reads"}};
    for (const Title& t : titles) {
        auto label = platform::TextField::labelWithString(t.text);
        label->setToolTip(t.tip);
        placeIn(*p.inputTitles, label, {t.x, 1, t.width, kInputTitlesHeight - 2}, std::string("Inputs ") + t.text);
    }
    p.main->addSubview(p.inputTitles);
}

double KRMultidimensionalFitCommand::resultsHeight() { return 3 * kResultLine + tableHeight() + 4; }

double KRMultidimensionalFitCommand::tableHeight() {
    return double(std::max<int64_t>(1, numberOfRowsInTableView())) * KRTextRowsView::kRowHeight;
}

// From the top: "Fitted Function" with Edit at the right end (shown for the
// arbitrary expression only), the function on a line of its own, then
// "Parameters" over the table, one row a name.
void KRMultidimensionalFitCommand::placeResults() {
    if (!panel_ || !panel_->results) return;
    Panel& p = *panel_;
    platform::View& block = *p.results;
    const double before = block.height(), height = resultsHeight(), width = block.width();
    block.setFrameSize(width, height);
    const auto line = [&](int n) { return height - (n + 1) * kResultLine + 2; };
    placeIn(block, p.functionTitle, {30, line(0), 150, kResultLine - 4});
    placeIn(block, p.editButton, {width - 64, line(0), 54, kResultLine - 4}, "Edit");
    placeIn(block, p.functionDisplay, {30, line(1), width - 40, kResultLine - 4}, "Fitted Function");
    placeIn(block, p.parametersTitle, {30, line(2), 150, kResultLine - 4});
    placeIn(block, p.parameterTable, {30, 2, width - 40, tableHeight()}, "Parameters");
    p.parameterTable->reload();
    if (const double change = height - before; change != 0 && before != 0) {
        growBy(*p.main, change);
        growPanel(change);
        stackMain();
    }
}

void KRMultidimensionalFitCommand::stackMain() {
    if (!panel_) return;
    Panel& p = *panel_;
    double top = p.main->height();
    if (p.inputTitles) p.inputTitles->setFrameOrigin({0, top -= p.inputTitles->height()});
    p.rowList->setFrameOrigin({0, top - p.rowList->frame().height});
    top -= p.currentSizeOfView;
    if (p.results) p.results->setFrameOrigin({0, top -= p.results->height()});
    if (p.lines) p.lines->setFrameOrigin({0, top - p.lines->height()});
}

void KRMultidimensionalFitCommand::disconnectUI() {
    disconnectPanelSettings();
    dragController_->disconnectViewList();
    specifiedFunctionController_->disconnectViewList();
    panel_.reset();
    iconView_.reset();
    iconMarkedChanged_ = true;
    DataDrawingCommand::disconnectUI();
}

void KRMultidimensionalFitCommand::clearView() {
    if (panelExists()) disconnectUI();
}

// ---- the panel's layout ----

void KRMultidimensionalFitCommand::updateViews() {
    if (!panel_) return;
    Panel& p = *panel_;
    const bool shown = p.specified->superview() != nullptr;
    const double h = p.specified->frame().height;
    if (model() == kArbitrary && !shown) {
        growPanel(h);
        shiftBy(*p.main, h);
        const platform::GraphicsRect main = p.main->frame();
        p.specified->setFrameOrigin({main.x, main.y - h});
        p.view->addSubview(p.specified);
        if (KRDocumentLink* doc = document(); doc && isOpen()) doc->recalculateKeyViewLoop();
    } else if (model() != kArbitrary && shown) {
        p.specified->removeFromSuperview();
        shiftBy(*p.main, -h);
        growPanel(-h);
    }
}

void KRMultidimensionalFitCommand::settingLinesChangedHeight(platform::View& area, double grown) {
    if (!panel_ || &area != panel_->lines.get()) return DataDrawingCommand::settingLinesChangedHeight(area, grown);
    Panel& p = *panel_;
    // The lines' controls keep to their area's top; the rows, at the main
    // part's top, move up with it; what lies under the main part stays.
    growBy(*p.lines, grown);
    growBy(*p.main, grown);
    growPanel(grown);
    stackMain();
}

void KRMultidimensionalFitCommand::growPanel(double change) {
    KRCommandView* row = rowView();
    if (row && row->viewToToggle() == panel_->view) DataDrawingCommand::changeToggleViewSizeBy(change);
    else growBy(*panel_->view, change);
}

void KRMultidimensionalFitCommand::adjustView() {
    if (panel_ && dragController_->viewListDefined()) {
        dragController_->forceViewReset();
        const VQViewList* list = dragController_->viewListWithoutUpdate();
        const double height = list ? list->frame().height : 0;
        if (height != panel_->currentSizeOfView) {
            const double change = height - panel_->currentSizeOfView;
            DataDrawingCommand::changeToggleViewSizeBy(change);
            growBy(*panel_->view, change);
            // The rows take the room above the setting lines.
            growBy(*panel_->main, change);
            if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
            panel_->currentSizeOfView = height;
        }
        // The rows at the top of the panel's main part, under their titles.
        stackMain();
    }
    updateSpecifiedView();
    updateViews();
}

void KRMultidimensionalFitCommand::updateSpecifiedView() {
    if (model() == kArbitrary) updateExpressionConstants();
    parameterTableUpToDate_ = false;
}

void KRMultidimensionalFitCommand::changeViewHeightBy(VQDraggableViewsController& list, double change) {
    if (&list != specifiedFunctionController_.get() || !panel_) return;
    Panel& p = *panel_;
    // The area keeps to the panel's foot and grows up; the main part moves up by as much.
    if (p.specified->superview()) {
        growPanel(change);
        shiftBy(*p.main, change);
    }
    growBy(*p.specified, change);
}

void KRMultidimensionalFitCommand::changeToggleViewSizeBy(double change) {
    DataDrawingCommand::changeToggleViewSizeBy(change);
    if (!panel_) return;
    shiftBy(*panel_->main, -change);
    growBy(*panel_->main, change);
}

void KRMultidimensionalFitCommand::editArbitraryExpression() {
    setOpen(true);
    if (panel_ && panel_->specified->superview()) panel_->view->scrollRectToVisible(panel_->specified->frame());
    // The expression's field takes the keys, its text selected: what is typed replaces it.
    if (const std::shared_ptr<platform::TextField>& field = arbitraryExpression_->field(); field && field->window())
        field->window()->makeFirstResponder(field.get());
    arbitraryExpression_->selectText();
}

void KRMultidimensionalFitCommand::updatePointStyleVisibility() {
    const int64_t data = dataPointStyle_->whichTagSelected(), fit = fitPointStyle_->whichTagSelected();
    dataPointSize_->setHidden(data == 1);
    dataPointFill_->setHidden(!KRPointsMarkers::typeHasFill(data));
    fitPointSize_->setHidden(fit == 1);
    fitPointFill_->setHidden(!KRPointsMarkers::typeHasFill(fit));
    // A hidden setting's line hides its name too.
    showLineNamesOfShownControls();
}

// ---- the parameter table ----

int64_t KRMultidimensionalFitCommand::numberOfRowsInTableView() {
    return static_cast<int64_t>(parameterInfoForTable().size());
}

std::optional<std::string> KRMultidimensionalFitCommand::tableCellValue(const std::string& column, int64_t row) {
    const std::vector<std::string> names = parameterInfoForTable();
    if (row < 0 || row >= static_cast<int64_t>(names.size())) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return std::nullopt;
    }
    const std::string& name = names[static_cast<size_t>(row)];
    if (column == "Key") return name;
    const std::optional<double> value = valueOfName(name);
    if (!value) return std::string();
    static const std::shared_ptr<VQNumberFormatter> nine = VQNumberFormatter::createWithSignificantDigits(9);
    return nine->convertNumber(*value);
}

KRParameterTableSource KRMultidimensionalFitCommand::parameterTableSource() {
    return {[this] { return numberOfRowsInTableView(); },
            [this](const std::string& column, int64_t row) { return tableCellValue(column, row).value_or(""); }};
}

std::string KRMultidimensionalFitCommand::parameterTableText() {
    return KRParameterTableText(panel_ ? panel_->parameterTable.get() : nullptr, parameterTableSource());
}

void KRMultidimensionalFitCommand::updateViewIfNeeded() {
    if (parameterTableUpToDate_) return;
    if (panel_) {
        ++panel_->tableReloads;
        panel_->functionDisplay->setStringValue(functionDisplay_);
        // The table as tall as its rows now.
        placeResults();
    }
    parameterTableUpToDate_ = true;
}

void KRMultidimensionalFitCommand::schedulePanelRefresh() {
    if (panel_) performOnceTheChangeIsDone(panelRefreshPending_, [this] { updateViewIfNeeded(); });
}

bool KRMultidimensionalFitCommand::propertyIsAText(const std::string& name) {
    const std::vector<std::string> names = parameterInfoForTable();
    return std::find(names.begin(), names.end(), name) == names.end();
}

bool KRMultidimensionalFitCommand::propertyIsANumber(const std::string& name) {
    const std::vector<std::string> names = parameterInfoForTable();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- token labels ----

std::vector<std::string> KRMultidimensionalFitCommand::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> labels{"X Label", "X Group", "Y Label", "Y Group"};
    if (parameterNames_ && !parameterNames_->empty()) {
        labels.emplace_back();
        labels.insert(labels.end(), parameterNames_->begin(), parameterNames_->end());
    }
    return labels;
}

platform::PropertyList KRMultidimensionalFitCommand::labelForTokenName(const std::string& name) {
    using PL = platform::PropertyList;
    if (name == "X Label" || name == "X Group") {
        const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
        if (!row) {
            VQMessageCenter::seriousErrorMessage("Out of bounds");
            return PL::string("");
        }
        return PL::string(name == "X Label" ? tokenNameOf(row->selectedColumn()) : groupNameOf(row->selectedColumn()));
    }
    if (name == "Y Label") return PL::string(tokenNameOf(yColumn_->selectedColumn()));
    if (name == "Y Group") return PL::string(groupNameOf(yColumn_->selectedColumn()));
    updateCache();
    if (!fitResult_) return PL::string("");
    if (std::optional<double> value = valueOfName(name)) return PL::real(*value);
    return PL();
}

// The row of the command shows this panel while open.
std::shared_ptr<platform::View> KRMultidimensionalFitCommand::settingsPanel() {
    containingView();
    return panel()->view;
}
