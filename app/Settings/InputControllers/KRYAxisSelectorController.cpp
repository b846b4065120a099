/*
 * Holds a y-axis choice as a flag for the owner's own axis plus an index, and works out the axis
 * meant when selectedY() is asked. The owner supplies the axis count, which is passed on to the
 * view; the view reports choices back through selectorChanged, which copies and broadcasts them.
 * Undo steps name "setSelection:", which the operation table maps back to the method. The raw
 * index is what gets stored, so it may lie past the last axis until the count is next told.
 */
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"

#include <algorithm>
#include <limits>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRYAxisSelectorController>& axisOperations() {
    static const KROperationTable<KRYAxisSelectorController> table{
        {"setSelection:",
         [](KRYAxisSelectorController& self, const platform::PropertyList& a) { self.setSelection(a); }},
    };
    return table;
}

platform::PropertyList undoArgument(int64_t index) {
    return platform::PropertyList::dictionary({{"J", platform::PropertyList::integer(index)}});
}
}  // namespace

int64_t KRYAxisSelectorController::whichYAxis() {
    auto* command = dynamic_cast<KRCommandLink*>(usedInside());
    return command ? command->whichYAxis() : 0;
}

// With a count of 3, index 5 gives 2 and -1 gives 0; with a count of 0, index 5 stays 5.
int64_t KRYAxisSelectorController::clamped(int64_t index) const {
    // Before the owner told the count, only a negative index is out of reach.
    if (numberOfY_ > 0) index = std::min<int64_t>(index, numberOfY_ - 1);
    return std::max<int64_t>(index, 0);
}

int64_t KRYAxisSelectorController::selectedY() { return sameAxis_ ? whichYAxis() : clamped(selectedY_); }

void KRYAxisSelectorController::tellView() {
    if (selector_) selector_->newNumberOfYAxisControllers(numberOfY_);
}

void KRYAxisSelectorController::setAxisWithYCount(int64_t extraAxes) {
    // The main axis is counted too: 2 extra axes give 3, and a negative number gives 1. A count of
    // 0 therefore means that none was told yet.
    numberOfY_ = static_cast<int32_t>(std::max<int64_t>(extraAxes, 0) + 1);
    tellView();
}

void KRYAxisSelectorController::newNumberOfYAxisControllers(int64_t extraAxes) {
    numberOfY_ = static_cast<int32_t>(std::max<int64_t>(extraAxes, 0) + 1);
    if (selectedY_ >= numberOfY_) {
        // The step must be recorded before the index is overwritten. With index 3 and one extra
        // axis the count is 2, the index becomes 1 and the step carries 3.
        recordUndoWithMethodArgument("setSelection:", undoArgument(selectedY_));
        selectedY_ = numberOfY_ - 1;
    }
    tellView();
}

void KRYAxisSelectorController::setSelection(const platform::PropertyList& argument) {
    const platform::PropertyList* j = argument.isDictionary() ? argument.get("J") : nullptr;
    if (!j || !j->isNumber()) return;
    const int64_t index = j->asInteger();
    if (index != selectedY_) recordUndoWithMethodArgument("setSelection:", undoArgument(selectedY_));
    // An undo that brings back 3 while there are still two axes lands on 1, so the count has to
    // grow back first.
    selectedY_ = static_cast<int32_t>(numberOfY_ > 0 && index >= numberOfY_ ? numberOfY_ - 1 : index);
}

void KRYAxisSelectorController::selectorChanged(MBYAxisSelector& view) {
    // While both sides follow the owner's axis, a differing index is no change and is not copied.
    const bool differs = view.sameAxis() != sameAxis_ || (!sameAxis_ && view.selectedY() != selectedY_);
    if (!differs) return;
    unreadable_.reset();
    sameAxis_ = view.sameAxis();
    selectedY_ = static_cast<int32_t>(view.selectedY());
    thisControllerChanged();
}

platform::PropertyList KRYAxisSelectorController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::dictionary({{"Same Axis", platform::PropertyList::boolean(sameAxis_)},
                                               {"Selected Y", platform::PropertyList::integer(selectedY_)}});
}

void KRYAxisSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    unreadable_.reset();
    const platform::PropertyList* same = value.isDictionary() ? value.get("Same Axis") : nullptr;
    const platform::PropertyList* y = value.isDictionary() ? value.get("Selected Y") : nullptr;
    const std::optional<int64_t> index = y ? KRStoredWholeNumber(*y) : std::nullopt;
    // Either key is enough: "Selected Y" 2 alone turns the flag off, and "Same Axis" alone gives
    // index 0. The upper limit keeps the narrowing to 32 bits below from changing the index.
    const bool readable = (same || y) && (!same || same->isBoolean() || same->isNumber()) &&
                          (!y || (index && *index >= 0 && *index <= std::numeric_limits<int32_t>::max()));
    if (!readable) {
        // The setting keeps its default, and says so.
        unreadable_ = KRUnreadableReference(value, "y axis");
        return;
    }
    sameAxis_ = same && same->asBool();
    selectedY_ = y && y->isNumber() ? static_cast<int32_t>(y->asInteger()) : 0;
    // These setters do not report back, so loading broadcasts nothing through the view.
    if (selector_) {
        selector_->setSameAxis(sameAxis_);
        selector_->setSelectedY(selectedY_);
    }
}

bool KRYAxisSelectorController::answersOperation(const std::string& operation) const {
    return axisOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRYAxisSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return axisOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

void KRYAxisSelectorController::setSelector(const std::shared_ptr<MBYAxisSelector>& view) {
    selector_ = view;
    if (view) view->setTarget(this);
}

void KRYAxisSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRYAxisSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    std::shared_ptr<MBYAxisSelector> view = std::move(from->selector_);
    from->selector_.reset();
    // Retargets the view, which would otherwise go on reporting to the setting it came from.
    setSelector(view);
    tellView();
}

void KRYAxisSelectorController::disconnectUI() {
    // The view holds a plain pointer to this setting and may be kept alive by others, so it is
    // cleared before the view is let go.
    if (selector_) selector_->setTarget(nullptr);
    selector_.reset();
}
