// The settings of the multidimensional fit, its input rows and the drawn row.
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"

#include <algorithm>

#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/UI/Application.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

namespace {
// Each call makes a new controller, so the data points and the fitted points do not share one
// fill.
std::shared_ptr<KRColorSelectorController> whiteFill() {
    auto c = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    c->setInitialColorType(2);
    return c;
}
}  // namespace

// Built on the first call and shared by all fits. The tags are the Model values that model()
// returns and the fit's branches compare, so an entry can be renamed freely but not renumbered.
KRMenuDescription KRMultidimensionalFitCommand::functionTypeMenu() {
    static const auto m = KRMenuOf({{"Linear", kLinear}, {"Linear, no constant", kThroughOrigin},
                                    {"Arbitrary", kArbitrary}});
    return m;
}
// Tag 2 is the one logarithmic() tests for.
KRMenuDescription KRMultidimensionalFitCommand::valueErrorTypeMenu() {
    static const auto m = KRMenuOf({{"Linear", 1}, {"Logarithmic", 2}});
    return m;
}

KRMultidimensionalFitCommand::KRMultidimensionalFitCommand() = default;

// Both lists were given this command as their delegate. They are members and are destroyed after
// this body has run, so the link is cut first; otherwise a list could call back into a command
// already being taken down. They are null if createForCommandLine() never ran.
KRMultidimensionalFitCommand::~KRMultidimensionalFitCommand() {
    if (dragController_) dragController_->setDelegate(nullptr);
    if (specifiedFunctionController_) specifiedFunctionController_->setDelegate(nullptr);
}

std::shared_ptr<KRMultidimensionalFitCommand> KRMultidimensionalFitCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRMultidimensionalFitCommand>(graph);
}

// Until this has run the settings are null pointers, and the accessors that return references must
// not be used. finishConnections() relies on them too and comes after it.
void KRMultidimensionalFitCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    yColumn_ = std::make_shared<KRColumnSelectorController>();
    arbitraryExpression_ = std::make_shared<KRTextInputController>();
    valueErrorType_ = std::make_shared<KRMenuInputController>(1);
    weightColumn_ = std::make_shared<KRColumnSelectorController>();
    maskController_ = std::make_shared<KRMaskInputController>();
    functionType_ = std::make_shared<KRMenuInputController>(kLinear);
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    dataPointStyle_ = std::make_shared<KRMenuInputController>(3);
    dataPointSize_ = std::make_shared<KRNumberInputController>("point");
    dataPointFill_ = whiteFill();
    fitPointStyle_ = std::make_shared<KRMenuInputController>(2);
    fitPointSize_ = std::make_shared<KRNumberInputController>("point");
    fitPointFill_ = whiteFill();
    // Unlike the settings above, the two lists are made only when missing, so a second call keeps
    // the rows and constants already in them.
    if (!dragController_) dragController_ = VQDraggableViewsController::initWithDelegate(this);
    if (!specifiedFunctionController_) specifiedFunctionController_ = VQDraggableViewsController::initWithDelegate(this);
}

void KRMultidimensionalFitCommand::finishConnections() {
    functionType_->setSharedMenuDescription(functionTypeMenu());
    valueErrorType_->setSharedMenuDescription(valueErrorTypeMenu());
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    dataPointStyle_->setSharedMenuDescription(KRCommandMenus::sharedPointStyle());
    fitPointStyle_->setSharedMenuDescription(KRCommandMenus::sharedPointStyle());
    connectWithName(yColumn_, "Y Column");
    connectWithName(arbitraryExpression_, "Arbitrary Expression");
    connectWithName(valueErrorType_, "Value Error Type");
    connectWithName(weightColumn_, "Weight");
    connectWithName(maskController_, "Mask");
    connectWithName(functionType_, "Fit Type");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(dataPointStyle_, "Data Point Style");
    connectWithName(dataPointSize_, "Data Point Size");
    connectWithName(dataPointFill_, "Data Point Fill");
    connectWithName(fitPointStyle_, "Fit Point Style");
    connectWithName(fitPointSize_, "Fit Point Size");
    connectWithName(fitPointFill_, "Fit Point Fill");
    // The marker sizes follow the drawing's style only when the fit sits in a drawing that has
    // style settings; otherwise the controllers keep the size they were made with.
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        dataPointSize_->setParameterUsingInput("point", style->markerSize());
        fitPointSize_->setParameterUsingInput("point", style->markerSize());
    }
    lineStyle_->setTopIsNoLine(false);
    // A fit needs at least one input row, and one of them must be the drawn row. An empty list
    // therefore gets "x1" with its radio button set and index 0 to match; rows that are already
    // there are left alone.
    if (dragController_->numberOfControllers() == 0) {
        RowPtr first = KRMultidimensionalFitCommandSingleLine::createNewFor(this);
        first->setNameQuietly("x1");
        first->setRadioSelection(true);
        dragController_->addControllerToEnd(first);
        whichIsSelected_ = 0;
    }
    // The base finishes last, once the settings have their menus and names and the first row
    // exists.
    KRDrawingCommand::finishConnections();
}

// Rows and constants live in the two lists and are handed the document one by one. A null document
// passes through the same way, which lets them go of it.
void KRMultidimensionalFitCommand::setDocument(KRDocumentLink* document) {
    KRDrawingCommand::setDocument(document);
    notices_.follow(document);
    selection_.follow(document);
    for (const RowPtr& row : rows()) row->setDocument(document);
    for (const ConstantPtr& c : constants()) c->setDocument(document);
}

// The error type counts only for the arbitrary expression: with "Logarithmic" still chosen, a
// change to "Linear" makes this false without touching the setting.
bool KRMultidimensionalFitCommand::logarithmic() const {
    return model() == kArbitrary && valueErrorType_->whichTagSelected() == 2;
}

// A new vector at each call: rows inserted or removed later do not show in one already taken,
// while the shared pointers in it keep its rows alive.
std::vector<KRMultidimensionalFitCommand::RowPtr> KRMultidimensionalFitCommand::rows() const {
    return VQEntriesOfType<KRMultidimensionalFitCommandSingleLine>(dragController_.get());
}

std::vector<KRMultidimensionalFitCommand::ConstantPtr> KRMultidimensionalFitCommand::constants() const {
    return VQEntriesOfType<KRFitSingleConstant>(specifiedFunctionController_.get());
}

// Null for an index outside the list, so a whichIsSelected_ that no longer fits is caught by the
// callers' null checks. The pointer does not own the row.
KRMultidimensionalFitCommandSingleLine* KRMultidimensionalFitCommand::rowAt(int64_t position) const {
    const std::vector<RowPtr> all = rows();
    return position >= 0 && position < static_cast<int64_t>(all.size()) ? all[position].get() : nullptr;
}

// With y column "Y" and rows on A, B and C of which B is not included, the title is "Y(A,C)". With
// no usable row it is "Y()", and without a y column a fixed text stands in.
std::string KRMultidimensionalFitCommand::rowTitle() const {
    const KRColumnLink* y = yColumn_->selectedColumn();
    if (!y) return "Multivariable Fit";
    std::string names;
    for (const RowPtr& row : rows()) {
        const KRColumnLink* column = row->selectedColumn();
        if (!column || column->name().empty() || !row->useInFit()) continue;
        if (!names.empty()) names += ",";
        names += column->name();
    }
    return y->name() + "(" + names + ")";
}

std::string KRMultidimensionalFitCommand::suggestName() const {
    const std::vector<RowPtr> all = rows();
    // n rows can bear at most n different names, so a free one turns up among the first n + 1
    // candidates. Gaps are filled first: with x1 and x3 taken, the answer is x2.
    for (size_t i = 1; i <= 2 * all.size() + 1; ++i) {
        const std::string name = "x" + std::to_string(i);
        if (std::none_of(all.begin(), all.end(), [&](const RowPtr& r) { return r->name() == name; })) return name;
    }
    return "x" + std::to_string(2 * all.size() + 2);
}

void KRMultidimensionalFitCommand::addLineAfter(KRMultidimensionalFitCommandSingleLine* row) {
    // Text still being typed is taken first, as leaving the field takes it:
    // the suggested name must not be the one being typed into another row.
    std::shared_ptr<platform::Window> window = rowView() ? rowView()->window() : nullptr;
    // A command whose row is not on view has no window of its own; the document's window may still
    // hold a field being edited.
    if (!window)
        if (KRDocumentLink* doc = document()) window = doc->window();
    if (window) {
        if (auto* field = dynamic_cast<platform::TextField*>(window->firstResponder()); field && field->isEditing())
            field->sendAction();
        window->makeFirstResponder(nullptr);
    }
    // A row that is not in the list gives a negative position and the new row goes to the end;
    // otherwise it goes right below, so from position 0 it lands at 1.
    const int64_t at = VQIndexOfEntry(dragController_.get(), row);
    RowPtr added = KRMultidimensionalFitCommandSingleLine::createNewFor(this);
    // Named before it is inserted, so the search for a free name looks only at the other rows.
    added->setNameQuietly(suggestName());
    dragController_->insertControllerIntoPositionRecordUndo(added, at < 0 ? dragController_->numberOfControllers() : at + 1,
                                                            true);
    dragController_->resetViews();
    adjustView();
    // The lines laid out around the new card now: the name field it gets
    // the keys in stays where it is.
    relayOutSettingLinesIfNeeded();
    if (KRDocumentLink* doc = document()) doc->deselectEverythingExcept(nullptr);
    // The user names the new input next, where it can be seen.
    if (added->viewExists()) {
        const std::shared_ptr<platform::View> view = added->containingListView();
        if (const auto& field = added->text().field(); field && field->window())
            field->window()->makeFirstResponder(field.get());
        added->text().selectText();
        view->scrollRectToVisible({-2, -2, view->width() + 2, view->height() + 4});
    }
    thisControllerChanged();
}

// Returns true only when the row was removed. A null row is refused with a beep like the only row
// and the drawn one, while a row that is not in this list returns false silently.
bool KRMultidimensionalFitCommand::removeLine(KRMultidimensionalFitCommandSingleLine* row) {
    const std::vector<RowPtr> all = rows();
    if (all.size() <= 1 || !row || row->isSelected()) {
        platform::Application::beep();
        return false;
    }
    auto it = std::find_if(all.begin(), all.end(), [&](const RowPtr& r) { return r.get() == row; });
    if (it == all.end()) return false;
    // This pointer keeps the row alive after the list has dropped it, as the document is still to
    // be taken from it below.
    RowPtr kept = *it;
    // Its undo record is its stored form, which names its column through
    // the document: it lets go of the document only once removed.
    dragController_->removeControllerRecordUndo(kept, true);
    kept->setDocument(nullptr);
    dragController_->resetViews();
    adjustView();
    thisControllerChanged();
    return true;
}

// Clears the old row's radio button and stores the new index, but does not set the button of the
// row passed in; that is left to the caller.
void KRMultidimensionalFitCommand::selectColumnLine(KRMultidimensionalFitCommandSingleLine* row) {
    const int64_t at = VQIndexOfEntry(dragController_.get(), row);
    if (at < 0) return;
    if (KRMultidimensionalFitCommandSingleLine* current = rowAt(whichIsSelected_); current && current != row)
        current->setRadioSelection(false);
    // Taken before whichIsSelected_ changes: going from row 0 to row 2 records 0, the row an undo
    // has to return to.
    platform::PropertyList undo = platform::PropertyList::dictionary();
    undo.set("Which", platform::PropertyList::integer(whichIsSelected_));
    recordUndoFor(*this, "selectionUndo:", undo);
    whichIsSelected_ = at;
    thisControllerChanged();
    // Named with its class because this command overrides entryChanged() with an empty body; a
    // plain call would end there and tell no one.
    DataDrawingCommand::entryChanged(this);
}

// Serves undo and redo alike: it first records the index it is about to leave. Undoing a step from
// 0 to 2 stores 2, so running that record brings row 2 back.
void KRMultidimensionalFitCommand::selectionUndo(const platform::PropertyList& record) {
    platform::PropertyList inverse = platform::PropertyList::dictionary();
    inverse.set("Which", platform::PropertyList::integer(whichIsSelected_));
    recordUndoFor(*this, "selectionUndo:", inverse);
    if (KRMultidimensionalFitCommandSingleLine* current = rowAt(whichIsSelected_)) current->setRadioSelection(false);
    const platform::PropertyList* which = record.isDictionary() ? record.get("Which") : nullptr;
    // A record without a numeric "Which" falls back to the first row.
    const int64_t at = which && which->isNumber() ? which->asInteger(0) : 0;
    if (KRMultidimensionalFitCommandSingleLine* row = rowAt(at)) {
        row->setRadioSelection(true);
        whichIsSelected_ = at;
    }
    thisControllerChanged();
    DataDrawingCommand::entryChanged(this);
}

// Finds the index again from the radio buttons the rows carry, for use after the list itself has
// changed. The first selected row wins, and with none selected the old index stays.
void KRMultidimensionalFitCommand::updateWhichIsSelected() {
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isSelected()) {
            whichIsSelected_ = static_cast<int64_t>(i);
            return;
        }
}

void KRMultidimensionalFitCommand::setLines(const platform::PropertyList& lines) {
    for (const RowPtr& row : rows()) row->setDocument(nullptr);
    std::vector<VQEntryDescription> items;
    // Anything but an array leaves the descriptions empty, so the list is set from none.
    if (lines.isArray())
        for (const platform::PropertyList& line : lines.asArray()) items.emplace_back(line);
    dragController_->setPropertyListRecordUndo(items);
    // The rows are new objects now: the drawn index is read from them first, and their
    // dependencies have to be set up again.
    updateWhichIsSelected();
    establishDependencyConnections();
}

void KRMultidimensionalFitCommand::addColumnsAsInputs(const std::vector<KRColumnLink*>& columns) {
    std::vector<RowPtr> all = rows();
    // The place where the next new row goes. Zero is used as a sign that the only row has no
    // column yet and takes the first usable one. With one empty row, columns A and B put A into
    // row 0 and insert B at 1.
    int64_t a = static_cast<int64_t>(all.size());
    if (a == 1 && !all[0]->columnSelector().somethingSelected()) a = 0;
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    for (KRColumnLink* column : columns) {
        if (!column || !column->isNumberColumn() || column->isDateColumn() || column->isRowNumberColumn()) continue;
        // The selectors work with table positions, not with column pointers. Without a table, or
        // for a column that is not in it, there is no position and the column is skipped.
        const std::optional<int64_t> position = table ? table->locationOfColumn(column) : std::nullopt;
        if (!position) continue;
        if (a == 0) {
            // This row is already in the list, so its change of column needs an undo record of its
            // own; a new row gets its column before the insertion that is recorded.
            all[0]->columnSelector().setSelectionRecordUndo(*position, true);
            a = 1;
            continue;
        }
        RowPtr added = KRMultidimensionalFitCommandSingleLine::createNewFor(this);
        // suggestName() reads the list afresh on each pass, so columns added together get
        // different names, such as x2 and then x3.
        added->setNameQuietly(suggestName());
        added->columnSelector().setStartingSelection(*position);
        dragController_->insertControllerIntoPositionRecordUndo(added, a, true);
        ++a;
    }
    dragController_->resetViews();
}

// The input rows are not among the settings connected by name, so each is asked separately after
// the base.
void KRMultidimensionalFitCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    for (const RowPtr& row : rows()) row->establishDependencyConnections();
}

// The row names are part of the published names ("C x1") and are what an expression refers to, so
// both the kept name list and the expression's constants have to follow a rename.
void KRMultidimensionalFitCommand::columnArgumentNamesChanged() {
    markTableOutOfDate();
    updateExpressionConstants();
}

// A column choice also alters the published names: a row without a column gives no coefficient,
// and a weight column removes the "SE" entries.
void KRMultidimensionalFitCommand::selectedColumnChanged() {
    markTableOutOfDate();
    updateExpressionConstants();
}

void KRMultidimensionalFitCommand::columnChangedToString(int64_t position) {
    KRDrawingCommand::columnChangedToString(position);
    for (const RowPtr& row : rows()) row->columnChangedToString(position);
}

void KRMultidimensionalFitCommand::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    KRDrawingCommand::replacedColumnWithColumn(oldColumn, newColumn);
    for (const RowPtr& row : rows()) row->replacedColumnWithColumn(oldColumn, newColumn);
}

// The qualified call passes by this class's own propertyList() override and stores just what the
// base does.
platform::PropertyList KRMultidimensionalFitCommand::propertyListForSelectedStyle() {
    return KRDrawingCommand::propertyList(platform::PropertyList());
}

void KRMultidimensionalFitCommand::parameterValueDidChange(KRVariableLink& parameter) {
    parameterValueDidChange(parameter.name());
}

// Nothing happens unless the arbitrary model is in use, its expression has been read and the name
// is among its unknowns. If the unknowns are x1 and a, a change of a is reported through the
// expression's controller and a change of b is ignored.
void KRMultidimensionalFitCommand::parameterValueDidChange(const std::string& parameterName) {
    if (model() != kArbitrary || !specifiedExpression_) return;
    if (specifiedExpression_->unknowns().count(parameterName)) arbitraryExpression_->thisControllerChanged();
}
