/*
 * Keeps a date as a count of seconds and offers it to the rest of the document as a number. A move
 * of the picker enters through dateChanged, which applies each step at once and leaves the undo
 * entry to mouseWasReleased; undo then comes back through performOperation to changeDate. Values
 * set from code go through setNumber, which also updates the picker.
 */
#include "app/Model/Variables/Kinds/KRParameterDate.h"

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
const KROperationTable<KRParameterDate>& operations() {
    static const KROperationTable<KRParameterDate> table{
        {"changeDate:", [](KRParameterDate& p, const platform::PropertyList& a) { p.changeDate(a.asReal()); }},
    };
    return table;
}
}  // namespace

std::shared_ptr<KRParameterDate> KRParameterDate::createDateFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterDate>();
    p->setDocument(document);
    return p;
}

KRParameterDate::~KRParameterDate() {
    // The picker is shared and may outlive this parameter, so its pointer back is cleared here,
    // unless the picker already serves another target.
    if (datePicker_ && datePicker_->target() == this) datePicker_->setTarget(nullptr);
}

std::string KRParameterDate::description() const {
    return "Parameter date \"" + name() + "\", date = " + VQNumberFormatter::convert(secondsInDate_);
}

std::optional<std::string> KRParameterDate::valueDescription() const {
    return VQNumberFormatter::convertFromDate(secondsInDate_);
}

void KRParameterDate::show() {
    if (datePicker_) datePicker_->setDateValue(secondsInDate_);
}

void KRParameterDate::setNumber(double seconds) {
    secondsInDate_ = seconds;
    show();
    // The value is stored and shown even when the parameter is not valid; only the notification is
    // held back.
    if (isValid()) notifyValueChanged();
}

void KRParameterDate::changeDate(double seconds) {
    // Records the present date before setNumber replaces it. With 0 stored, changeDate(86400)
    // records 0, and undoing calls this again with 0, which records 86400.
    recordUndoWithSelectorArgument("changeDate:", platform::PropertyList::real(secondsInDate_));
    setNumber(seconds);
}

void KRParameterDate::dateChanged() {
    if (documentIsReadOnly() || !datePicker_) return;
    KRDocumentLink* doc = document();
    double picked = datePicker_->dateValue();
    // The picker can send its action without a new date. No undo entry or notification is made
    // then, but the animation timer is still given its chance to fire.
    if (picked == secondsInDate_) {
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    // Must be read before the assignment below: it is the date the undo entry will return to.
    double before = secondsInDate_;
    scheduleMouseRelease([this, before] { mouseWasReleased(before); });
    secondsInDate_ = picked;
    if (doc) doc->fireAnimationTimerIfNeeded(this);
    if (!isValid()) return;
    notifyValueChanged();
    // Brings the graphic up to date within this step, so it can follow the picker during a drag.
    if (doc) doc->updateGraphicNowIfNeeded();
}

void KRParameterDate::mouseWasReleased(double seconds) {
    cancelPendingMouseRelease();
    insideUndoStream([&] {
        // The picked date is already in force, so this records only the date to go back to.
        recordUndoWithSelectorArgument("changeDate:", platform::PropertyList::real(seconds));
        setActionName("Date Change");
    });
}

void KRParameterDate::finishConnections() {
    KRParameterController::finishConnections();
    if (!datePicker_) return;
    datePicker_->setTimeZone("UTC");
    datePicker_->setCalendar("gregorian");
    // The date flows from the picker to the field here, the opposite of connectDatePicker. The
    // zone and calendar are set before the date is read.
    secondsInDate_ = datePicker_->dateValue();
}

void KRParameterDate::containingView() {
    bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !datePicker_) connectDatePicker(std::make_shared<platform::DatePicker>());
}

void KRParameterDate::connectDatePicker(const std::shared_ptr<platform::DatePicker>& picker) {
    datePicker_ = picker;
    if (!picker) return;
    // Seconds are counted in UTC, so the picker must show UTC too: 86400 is midnight on 2 January
    // 1970, which a zone west of Greenwich would show as 1 January.
    picker->setTimeZone("UTC");
    picker->setCalendar("gregorian");
    picker->setTarget(this);
    picker->setAction("dateChanged:");
    // Replaces whatever date the picker came with by the stored one.
    show();
}

void KRParameterDate::disconnectUI() {
    if (datePicker_ && datePicker_->target() == this) datePicker_->setTarget(nullptr);
    datePicker_.reset();
    KRParameterController::disconnectUI();
}

platform::PropertyList KRParameterDate::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRParameterController::propertyList(context);
    dict.set("Seconds", platform::PropertyList::real(secondsInDate_));
    return dict;
}

void KRParameterDate::fillFromPropertyList(const platform::PropertyList& dictionary) {
    const platform::PropertyList* seconds = dictionary.isDictionary() ? dictionary.get("Seconds") : nullptr;
    // Without a numeric "Seconds" the method leaves before the base class reads anything, so the
    // parameter stays wholly as it was.
    if (!seconds || !seconds->isNumber()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    secondsInDate_ = seconds->asReal();
    show();
}

void KRParameterDate::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "dateChanged:") {
        dateChanged();
        return;
    }
    KRParameterController::performAction(action, sender);
}

bool KRParameterDate::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRParameterController::answersOperation(operation);
}

bool KRParameterDate::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return operations().perform(*this, operation, argument) ||
           KRParameterController::performOperation(operation, argument);
}
