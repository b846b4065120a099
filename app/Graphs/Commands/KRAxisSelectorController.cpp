/*
 * Keeps the pair of axis numbers a command is drawn against and ties it to a clickable grid, to
 * undo and to the graph's axis counts. A click arrives in changedSelection and goes on through the
 * common setter; an undo step comes back by operation name into setSelection. A pair read from a
 * property list may exceed the counts, and the accessors clamp it until
 * establishDependencyConnections cuts the stored numbers. The counts must therefore be set before
 * that call, or with the initial counts of 1 the pair falls back to the main axes.
 */
#include "app/Graphs/Commands/KRAxisSelectorController.h"

#include <algorithm>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Graphs/Commands/MBAxisSelector.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRAxisSelectorController>& selectorOperations() {
    // The key must stay equal to the name passed to recordUndoWithMethodArgument, since a recorded
    // step is looked up by it.
    static const KROperationTable<KRAxisSelectorController> table{
        {"setSelection:", [](KRAxisSelectorController& s, const platform::PropertyList& a) { s.setSelection(a); }},
    };
    return table;
}

// On a command's settings line: the grid of the graph's axes to click the
// pair on (one cell, chosen, while the graph has no additional axis).
std::shared_ptr<platform::View> axisControl(KRInputController& input) {
    auto* axis = dynamic_cast<KRAxisSelectorController*>(&input);
    if (!axis) return nullptr;
    std::shared_ptr<platform::View> view = axis->axisSelectorView();
    // The controller keeps one view for its lifetime, which may still sit in an earlier settings
    // line, so it is detached before it is handed out again.
    view->removeFromSuperview();
    return view;
}

// The constant exists for its initializer, which registers the maker during static initialization
// under the name that className() returns.
[[maybe_unused]] const bool kAxisOnSettingLines =
    KRSettingControls::addControlMaker("KRAxisSelectorController", axisControl);
}  // namespace

// The argument of an undo step. Its keys are not those of the saved form, so the result cannot be
// given to setFromPropertyList.
platform::PropertyList KRAxisSelectorController::pair() const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("I", platform::PropertyList::integer(selectedX_));
    p.set("J", platform::PropertyList::integer(selectedY_));
    return p;
}

void KRAxisSelectorController::showPair() {
    if (!view_) return;
    // The clamped accessors are used, so the grid is not handed a number past the last axis even
    // while the stored one is too high.
    view_->setSelectedX(selectedX());
    view_->setSelectedY(selectedY());
    view_->setNeedsDisplay();
}

const std::shared_ptr<MBAxisSelector>& KRAxisSelectorController::axisSelectorView() {
    if (!view_) {
        view_ = std::make_shared<MBAxisSelector>();
        view_->setUsedInController(this);
    }
    showPair();
    return view_;
}

void KRAxisSelectorController::changedSelection(MBAxisSelector& view) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) {
        showPair();
        return;
    }
    // The comparison is with the clamped pair: with 5 stored and 3 axes, a release on column 2 in
    // the same row changes nothing and 5 stays stored.
    if (view.selectedX() == selectedX() && view.selectedY() == selectedY()) return;
    // The scope lasts to the end of the function, so it covers both the undo step and whatever the
    // announcement sets off.
    KRUndoStreamScope stream(doc);
    setSelectedXSelectedYRecordUndoSendChanges(view.selectedX(), view.selectedY(), true, true);
}

// The flag only affects the grid here: it is not part of the property list, records no undo and
// announces no change.
void KRAxisSelectorController::setAffectsAllRows(bool flag) {
    if (flag == affectsAllRows_) return;
    affectsAllRows_ = flag;
    if (view_) view_->setNeedsDisplay();
}

void KRAxisSelectorController::setAffectsAllColumns(bool flag) {
    if (flag == affectsAllColumns_) return;
    affectsAllColumns_ = flag;
    if (view_) view_->setNeedsDisplay();
}

void KRAxisSelectorController::setSelectedXSelectedYRecordUndoSendChanges(int64_t x, int64_t y, bool recordUndo,
                                                                        bool sendChanges) {
    if (x == selectedX_ && y == selectedY_) return;
    // The undo step must be recorded before the assignments, because pair() reads the fields they
    // overwrite.
    if (recordUndo) recordUndoWithMethodArgument("setSelection:", pair());
    selectedX_ = std::clamp<int64_t>(x, 0, numberOfX_ - 1);
    selectedY_ = std::clamp<int64_t>(y, 0, numberOfY_ - 1);
    showPair();
    if (sendChanges) thisControllerChanged();
}

void KRAxisSelectorController::setSelection(const platform::PropertyList& argument) {
    const platform::PropertyList* i = argument.get("I");
    const platform::PropertyList* j = argument.get("J");
    if (!i || !j) return;
    const int64_t x = std::clamp<int64_t>(i->asInteger(), 0, numberOfX_ - 1);
    const int64_t y = std::clamp<int64_t>(j->asInteger(), 0, numberOfY_ - 1);
    // The pair being replaced is recorded in turn, so the step can itself be reversed. An equal
    // pair records nothing but is still announced below.
    if (x != selectedX_ || y != selectedY_) recordUndoWithMethodArgument("setSelection:", pair());
    selectedX_ = x;
    selectedY_ = y;
    showPair();
    thisControllerChanged();
}

void KRAxisSelectorController::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    // A count of at least 1 also gives the std::clamp calls a valid range, 0 to 0 at the smallest.
    // The stored numbers are left alone: a stored 3 shows as 1 with one additional axis and as 3
    // again once there are three.
    numberOfX_ = std::max<int64_t>(0, xCount) + 1;
    numberOfY_ = std::max<int64_t>(0, yCount) + 1;
    showPair();
}

void KRAxisSelectorController::willRemoveXAxis(int64_t number) {
    // Number 0, the main axis, is ignored, so the number stepped down is at least 1 and cannot
    // turn negative.
    if (number == 0 || selectedX_ != number) return;
    recordUndoWithMethodArgument("setSelection:", pair());
    --selectedX_;
    showPair();
    thisControllerChanged();
}

void KRAxisSelectorController::willRemoveYAxis(int64_t number) {
    if (number == 0 || selectedY_ != number) return;
    recordUndoWithMethodArgument("setSelection:", pair());
    --selectedY_;
    showPair();
    thisControllerChanged();
}

platform::PropertyList KRAxisSelectorController::propertyList(const platform::PropertyList&) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Which X", platform::PropertyList::integer(selectedX_));
    p.set("Which Y", platform::PropertyList::integer(selectedY_));
    return p;
}

void KRAxisSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    // Anything but a dictionary leaves the pair as it was, while an empty dictionary resets both
    // numbers to 0. Neither records undo nor announces a change.
    if (!value.isDictionary()) return;
    const platform::PropertyList* x = value.get("Which X");
    const platform::PropertyList* y = value.get("Which Y");
    selectedX_ = std::max<int64_t>(0, x ? x->asInteger() : 0);
    selectedY_ = std::max<int64_t>(0, y ? y->asInteger() : 0);
    showPair();
}

void KRAxisSelectorController::establishDependencyConnections() {
    KRDocumentLink* doc = document();
    const bool reading = doc && doc->beingRead();
    // With 3 axes a stored 4 becomes 2. Outside reading this happens without a message.
    if (selectedX_ > numberOfX_ - 1) {
        selectedX_ = numberOfX_ - 1;
        if (reading)
            VQMessageCenter::addMessage(
                std::string("Out of bounds x axis reference.  If this keeps happening for new files please report."));
    }
    if (selectedY_ > numberOfY_ - 1) {
        selectedY_ = numberOfY_ - 1;
        if (reading)
            VQMessageCenter::addMessage(
                std::string("Out of bounds y axis reference.  If this keeps happening for new files please report."));
    }
    // The base class is called last, when the pair is already within the counts.
    KRInputController::establishDependencyConnections();
}

bool KRAxisSelectorController::answersOperation(const std::string& operation) const {
    return selectorOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRAxisSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is tried only when this class's table did not perform the operation, so one
    // call is not carried out twice.
    return selectorOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
