// The multidimensional fit's settings panel: its controls taken over from a
// fresh twin on first use, laid out by the panel builder from the kind's
// layout (KRFitKinds.cpp): the input rows as cards of a list under the
// titles of their controls, the constants list of the arbitrary
// expression, the fitted function (with Edit for the expression) and the
// parameter table, which marker settings show, and its token labels.
#include <algorithm>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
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
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// A null column gives an empty string, so callers can pass selectedColumn() without checking it
// first.
std::string tokenNameOf(KRColumnLink* column) { return column ? column->displayNameForToken() : std::string(); }

// An empty string stands both for no column and for a column that lies in no group; the caller
// cannot tell the two apart.
std::string groupNameOf(KRColumnLink* column) {
    KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
    return group ? group->displayNameForToken() : std::string();
}

}  // namespace

// ---- making and taking over the panel ----

void KRMultidimensionalFitCommand::containingView() {
    // The guard lets wholeLineHeight(), buttonLineControl() and preparedList() call this freely:
    // once a panel exists, further calls return at once.
    if (panelExists()) return;
    auto twin = std::make_shared<KRMultidimensionalFitCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    KRGiveInputViews(*twin);
    twin->dataPointFill_->setColorWell(std::make_shared<KRColorWell>());
    twin->fitPointFill_->setColorWell(std::make_shared<KRColorWell>());
    twin->arbitraryExpression_->setField(std::make_shared<platform::TextField>());
    auto p = std::make_unique<Panel>();
    p->rowList = std::make_shared<VQViewList>();
    p->constantsList = std::make_shared<VQViewList>();
    // The new lists go to the twin, not to this command, because moveUIFrom() overwrites panel_
    // with the twin's. Stored here directly, they would be replaced by the twin's empty pointer.
    twin->panel_ = std::move(p);
    // The icon view has to be there before the move, which ends with updateIcon().
    makeIconView();
    moveUIFrom(twin.get());
}

void KRMultidimensionalFitCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    // The settings' controls move even when the twin has no panel of its own. What follows needs
    // the two lists, so it is skipped in that case.
    movePanelSettingsFrom(*twin);
    // The move leaves the twin without a panel and lets go of the one this command had, if any.
    panel_ = std::move(twin->panel_);
    if (!panel_) return;
    Panel& p = *panel_;
    p.constantsList->setSpaceAboveViews(0);
    p.constantsList->setSpaceBetweenViews(0);
    p.constantsList->setSpaceBelowViews(0);
    specifiedFunctionController_->connectViewList(p.constantsList);
    // The input list takes two kinds of drag: its own cards, for reordering, and columns of the
    // table, which controllerForObjectPropertyList() turns into new rows. Both type names are made
    // from the document.
    dragController_->setAcceptableDraggedTypes(
        {KRDocumentDragType(document(), "KRMultidimensionalFit-"), KRDocumentDragType(document(), "KRColumn-")});
    dragController_->connectViewList(p.rowList);
    makeInputTitles();
    for (KRMenuInputController* menu : {dataPointStyle_.get(), fitPointStyle_.get()})
        if (const auto& popUp = menu->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
    // What is on screen is brought in line with this command's own values: list heights first,
    // then which size and fill controls show for its point styles, then the table and the icon.
    adjustView();
    updatePointStyleVisibility();
    markTableOutOfDate();
    iconMarkedChanged_ = true;
    updateIcon();
}

// The titles of the input rows' controls, each over its control on the cards under them.
void KRMultidimensionalFitCommand::makeInputTitles() {
    using Row = KRMultidimensionalFitCommandSingleLine;
    // Needs an existing panel, as panel_ is used unchecked; moveUIFrom() calls this after its own
    // null check.
    Panel& p = *panel_;
    p.inputTitles = std::make_shared<platform::View>();
    p.inputTitles->setFrameSize(KRCardList::kWidthWithoutRow, kInputTitlesHeight);
    struct Title {
        const char* text;
        double x, width;
        const char* tip;
    };
    // Widths are differences of the cards' own positions, so a title ends where the next one
    // begins. The first starts 3 to the right of kDrawnX and is 3 narrower, which still ends it at
    // kNameX. Include has no right neighbour and gets a fixed 52.
    const Title titles[] = {
        {"x", Row::kDrawnX + 3, Row::kNameX - Row::kDrawnX - 3, "The input drawn on the x axis"},
        {"Name", Row::kNameX, Row::kColumnX - Row::kNameX, "The input's name in the fitted function"},
        {"Column", Row::kColumnX, Row::kIncludeX - Row::kColumnX, "The column the input reads"},
        {"Include", Row::kIncludeX, 52, "Whether the input takes part in the fit"}};
    for (const Title& t : titles) {
        auto label = platform::TextField::labelWithString(t.text);
        label->setToolTip(t.tip);
        // The cards stand in from the list's side.
        label->setFrame({KRCardList::kSideSpace + t.x, 1, t.width, kInputTitlesHeight - 2});
        // The prefix gives a screen reader some context: "x" alone says little, "Inputs x" names
        // the list it belongs to.
        label->setAccessibilityLabel(std::string("Inputs ") + t.text);
        p.inputTitles->addSubview(label);
    }
}

// Takes the panel down in the reverse sense of moveUIFrom(): the controllers and rows let go of
// their views before panel_ drops the lists that hold them. The base class comes last. A later
// containingView() can then build a new panel.
void KRMultidimensionalFitCommand::disconnectUI() {
    disconnectPanelSettings();
    dragController_->disconnectViewList();
    specifiedFunctionController_->disconnectViewList();
    for (const RowPtr& row : rows()) row->clearView();
    panel_.reset();
    iconView_.reset();
    iconMarkedChanged_ = true;
    DataDrawingCommand::disconnectUI();
}

void KRMultidimensionalFitCommand::clearView() {
    // With neither a panel nor a view there is nothing to take down, so repeated calls do no work.
    if (panelExists() || viewExists()) disconnectUI();
}

// ---- the whole lines: the inputs' titles, the inputs, the constants ----

VQViewList* KRMultidimensionalFitCommand::preparedList(const std::shared_ptr<VQViewList>& list) {
    // The caller must have built the panel already, because the list passed in is a member of it.
    containingView();
    // A null answer means the list could not be fitted; wholeLineHeight() turns it into a height
    // of 0 and buttonLineControl() into no control.
    if (!cards_.fitted(list.get())) return nullptr;
    // The list is recognised by comparing pointers: whatever is not the input list is taken to be
    // the constants list.
    VQDraggableViewsController& controller =
        list == panel_->rowList ? *dragController_ : *specifiedFunctionController_;
    // The rows are laid out again before the caller reads the list's height, so that the height
    // matches the present rows.
    if (controller.viewListDefined()) controller.forceViewReset();
    return list.get();
}

std::optional<double> KRMultidimensionalFitCommand::wholeLineHeight(const std::string& name) const {
    // The question is const, but answering it may have to build the panel, which changes members;
    // hence the cast.
    auto* self = const_cast<KRMultidimensionalFitCommand*>(this);
    if (name == kInputTitlesLine) return kInputTitlesHeight;
    if (name == kInputListLine || name == kConstantsLine) {
        // This has to run before the next line, which reads panel_ while forming the argument,
        // before preparedList() gets a chance to build anything.
        self->containingView();
        VQViewList* list = self->preparedList(name == kInputListLine ? panel_->rowList : panel_->constantsList);
        return list ? list->height() : 0.0;
    }
    return KRDrawingCommand::wholeLineHeight(name);
}

std::shared_ptr<platform::View> KRMultidimensionalFitCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name == kInputTitlesLine) {
        containingView();
        return panel_->inputTitles;
    }
    // Uses the same preparedList() as wholeLineHeight(), so the control shown and the height
    // reserved for it come from the same list in the same state.
    if (line.name == kInputListLine || line.name == kConstantsLine) {
        containingView();
        const std::shared_ptr<VQViewList>& list = line.name == kInputListLine ? panel_->rowList : panel_->constantsList;
        // Not read out itself: its rows' controls are, each by what it sets.
        return preparedList(list) ? list : nullptr;
    }
    return KRDrawingCommand::buttonLineControl(line);
}

void KRMultidimensionalFitCommand::adjustView() {
    // Without a panel nothing happens here, updateSpecifiedView() included. Callers such as
    // entriesMoved() therefore need no check of their own.
    if (!panel_) return;
    // The lists take their rows' heights; the lines are laid out again around them.
    for (VQDraggableViewsController* controller : {dragController_.get(), specifiedFunctionController_.get()})
        if (controller->viewListDefined()) controller->forceViewReset();
    // Must follow the resets above, since the line heights are read from the lists.
    wholeLineChangedHeight();
    updateSpecifiedView();
}

void KRMultidimensionalFitCommand::updateSpecifiedView() {
    // The other models have no typed expression, so there are no expression constants to bring up
    // to date.
    if (model() == kArbitrary) updateExpressionConstants();
    parameterTableUpToDate_ = false;
}

void KRMultidimensionalFitCommand::changeViewHeightBy(VQDraggableViewsController& list, double) {
    // The amount of the change is ignored because the line asks the list for its whole height
    // again. The input list is left out here; adding, moving or removing its rows goes through
    // adjustView().
    if (&list == specifiedFunctionController_.get() && panel_) wholeLineChangedHeight();
}

void KRMultidimensionalFitCommand::editArbitraryExpression() {
    // The command is opened and laid out first: the field can take the keys only once it sits in a
    // window, which the check below tests.
    setOpen(true);
    relayOutSettingLinesIfNeeded();
    // The expression's field takes the keys, its text selected: what is typed replaces it.
    if (const std::shared_ptr<platform::TextField>& field = arbitraryExpression_->field(); field && field->window()) {
        field->scrollRectToVisible({0, 0, field->width(), field->height()});
        field->window()->makeFirstResponder(field.get());
    }
    arbitraryExpression_->selectText();
}

bool KRMultidimensionalFitCommand::allowChange() { return cards_.allowChange(); }
platform::UndoManager* KRMultidimensionalFitCommand::documentUndoManager() { return cards_.undoManager(); }

// ---- the results ----

std::string KRMultidimensionalFitCommand::panelLineText(const std::string& name) const {
    // The line with the Edit button and the one without show the same text.
    if (name == kFunctionLine || name == kFunctionEditLine) return functionDisplay_;
    return KRDrawingCommand::panelLineText(name);
}

std::optional<KRParameterTableSource> KRMultidimensionalFitCommand::panelTableSource(const std::string& name) const {
    if (name == kParametersLine) return parameterTableSource();
    return KRDrawingCommand::panelTableSource(name);
}

std::shared_ptr<platform::TextField> KRMultidimensionalFitCommand::functionField() const {
    // The function may be shown on either of two lines, so both are tried. The answer is null when
    // neither is shown or the control is not a text field.
    std::shared_ptr<platform::View> shown = panelResultControl(kFunctionLine);
    if (!shown) shown = panelResultControl(kFunctionEditLine);
    return std::dynamic_pointer_cast<platform::TextField>(shown);
}

std::shared_ptr<platform::Button> KRMultidimensionalFitCommand::editButton() const {
    // The button is looked up under its line's name followed by " Button". Null means that it is
    // not shown.
    return std::dynamic_pointer_cast<platform::Button>(panelResultControl(std::string(kFunctionEditLine) + " Button"));
}

std::shared_ptr<KRTextRowsView> KRMultidimensionalFitCommand::parameterTable() const {
    return std::dynamic_pointer_cast<KRTextRowsView>(panelResultControl(kParametersLine));
}

void KRMultidimensionalFitCommand::updatePointStyleVisibility() {
    // A style with tag 1 hides its size control, and the fill control shows only for styles that
    // KRPointsMarkers says have a fill. Data points and fitted points are decided separately. The
    // line names come last, as they depend on what was hidden.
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
    // The lower bound is tested too, so the cast to size_t below cannot turn -1 into a huge index.
    // With three names, rows 0 to 2 pass.
    if (row < 0 || row >= static_cast<int64_t>(names.size())) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return std::nullopt;
    }
    const std::string& name = names[static_cast<size_t>(row)];
    // Any column other than "Key" is answered with the value.
    if (column == "Key") return name;
    const std::optional<double> value = valueOfName(name);
    // A parameter without a value leaves its cell empty; nullopt is kept for a row out of range.
    if (!value) return std::string();
    static const std::shared_ptr<VQNumberFormatter> nine = VQNumberFormatter::createWithSignificantDigits(9);
    return nine->convertNumber(*value);
}

KRParameterTableSource KRMultidimensionalFitCommand::parameterTableSource() const {
    // The table's names are worked out once per change and kept (parameterNames_).
    auto* self = const_cast<KRMultidimensionalFitCommand*>(this);
    // Both functions hold a plain pointer to this command, so the source must not be used after
    // the command is gone. A row out of range becomes an empty cell here.
    return {[self] { return self->numberOfRowsInTableView(); },
            [self](const std::string& column, int64_t row) { return self->tableCellValue(column, row).value_or(""); }};
}

std::string KRMultidimensionalFitCommand::parameterTableText() {
    return KRParameterTableText(parameterTable().get(), parameterTableSource());
}

void KRMultidimensionalFitCommand::updateViewIfNeeded() {
    if (parameterTableUpToDate_) return;
    if (panel_) {
        ++panel_->tableReloads;
        // The function and the table as they are now; the table as tall as its rows.
        panelResultsChanged();
    }
    // Set even when there is no panel; moveUIFrom() marks the table out of date again when one
    // arrives.
    parameterTableUpToDate_ = true;
}

void KRMultidimensionalFitCommand::schedulePanelRefresh() {
    // When the delayed call comes, updateViewIfNeeded() looks at its flag again, so a table
    // refreshed in the meantime is not reloaded.
    if (panel_) performOnceTheChangeIsDone(panelRefreshPending_, [this] { updateViewIfNeeded(); });
}

bool KRMultidimensionalFitCommand::propertyIsAText(const std::string& name) {
    const std::vector<std::string> names = parameterInfoForTable();
    // Every name that is not a parameter counts as text, unknown ones included. This is the exact
    // opposite of propertyIsANumber() and fits labelForTokenName(), which gives parameters as
    // numbers and column labels as strings.
    return std::find(names.begin(), names.end(), name) == names.end();
}

bool KRMultidimensionalFitCommand::propertyIsANumber(const std::string& name) {
    const std::vector<std::string> names = parameterInfoForTable();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- token labels ----

std::vector<std::string> KRMultidimensionalFitCommand::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> labels{"X Label", "X Group", "Y Label", "Y Group"};
    // The kept names are read as they are and not worked out here, so before that has happened
    // only the four column labels are offered.
    if (parameterNames_ && !parameterNames_->empty()) {
        // The empty entry separates the column labels from the parameters. With parameters a and b
        // the list has 4 + 1 + 2 = 7 entries.
        labels.emplace_back();
        labels.insert(labels.end(), parameterNames_->begin(), parameterNames_->end());
    }
    return labels;
}

platform::PropertyList KRMultidimensionalFitCommand::labelForTokenName(const std::string& name) {
    using PL = platform::PropertyList;
    if (name == "X Label" || name == "X Group") {
        // The X labels follow the input currently drawn on the x axis, not the first one. No row
        // at that position is reported and answered with an empty string.
        const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
        if (!row) {
            VQMessageCenter::seriousErrorMessage("Out of bounds");
            return PL::string("");
        }
        return PL::string(name == "X Label" ? tokenNameOf(row->selectedColumn()) : groupNameOf(row->selectedColumn()));
    }
    if (name == "Y Label") return PL::string(tokenNameOf(yColumn_->selectedColumn()));
    if (name == "Y Group") return PL::string(groupNameOf(yColumn_->selectedColumn()));
    // Only parameter values need the fit, so the column labels above are answered without updating
    // it. The update must come before fitResult_ is read.
    updateCache();
    if (!fitResult_) return PL::string("");
    // Two kinds of nothing are kept apart: no fit at all gives an empty string, while a fit that
    // does not know the name gives an empty property list.
    if (std::optional<double> value = valueOfName(name)) return PL::real(*value);
    return PL();
}

