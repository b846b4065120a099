/*
 * Keeps a rounded time that is pushed in by a shared worker and never reads the clock itself. A
 * change of settings only marks the registration as out of date; the next look-up of the value, or
 * the making of the dependency connections, runs setTimer, which picks a worker and a list.
 * Joining a list causes an immediate tick, which comes back through newTime and stores the value.
 * Later ticks take the same path and announce a change only when the rounded time differs.
 */
#include "app/Graphs/DerivedVariables/KRParameterCurrentTime.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <cmath>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterCurrentTimerWorker.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::shared_ptr<KRParameterCurrentTime> KRParameterCurrentTime::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterCurrentTime>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

KRParameterCurrentTime::~KRParameterCurrentTime() {
    // The worker's lists hold plain pointers, so a parameter that stayed listed would be called
    // after its destruction at the next tick.
    if (worker_) worker_->removeFromAllLists(this);
}

void KRParameterCurrentTime::finishConnections() {
    // The inputs are made and connected once; a repeated call skips this block but still marks the
    // registration as out of date.
    if (!resolution_) {
        resolution_ = std::make_shared<KRMenuInputController>(3);
        timeZone_ = std::make_shared<KRMenuInputController>(1);
        KRVariableSettingLines::titleChoices(*resolution_, {{"Day", 1}, {"Hour", 2}, {"Minute", 3}, {"Second", 4}});
        KRVariableSettingLines::titleChoices(*timeZone_, {{"Local time", 1}, {"GMT-5", 2}, {"GMT-6", 3}, {"GMT-7", 4},
                                                          {"GMT-8", 5}, {"GMT", 0}, {"Offset in hours", 100}});
        timeZoneValue_ = std::make_shared<KRNumberInputController>("GMT");
        timeZoneValue_->setParameters(KRDataColumnDate::timeConstants());
        connectWithName(resolution_, "Resolution");
        connectWithName(timeZone_, "Time Zone");
        connectWithName(timeZoneValue_, "Time Zone Value");
    }
    KRParameterController::finishConnections();
    registrationOutOfDate_ = true;
}

// Chooses worker and list from the current settings. It may be called again at any time, since
// joining the same list twice adds no second entry.
void KRParameterCurrentTime::setTimer() {
    KRParameterCurrentTimerWorker* worker = nullptr;
    const int32_t zone = timeZone_->whichTagSelected();
    if (zone == 1) {
        worker = &KRParameterCurrentTimerWorker::currentTimeZone();
    } else if (zone == 100) {
        const std::optional<double> hours = timeZoneValue_->number();
        // Hours become whole seconds, so 5.5 gives 19800; a missing or non-finite number counts as
        // 0.
        const double seconds = hours && std::isfinite(*hours) ? std::round(*hours * 3600) : 0;
        // Offsets beyond a day are no zone: GMT.
        worker = &KRParameterCurrentTimerWorker::withTimeZone(std::fabs(seconds) <= 86400 ? static_cast<int32_t>(seconds) : 0);
    } else if (zone >= 2 && zone <= 5) {
        // Tag 2 gives -(2 + 3) * 3600 = -18000 seconds and tag 5 gives -28800.
        worker = &KRParameterCurrentTimerWorker::withTimeZone(-(zone + 3) * 3600);
    } else {
        worker = &KRParameterCurrentTimerWorker::withTimeZone(0);
    }
    // addTo clears only the lists of its own worker, so the old worker must be left here or both
    // would go on ticking this parameter.
    if (worker != worker_) {
        if (worker_) worker_->removeFromAllLists(this);
        worker_ = worker;
    }
    // Cleared before addTo, because its forced tick can reach valueOfVariable through newTime and
    // forceViewReset, and a flag still set would enter setTimer again.
    registrationOutOfDate_ = false;
    const int32_t tag = resolution_->whichTagSelected();
    // Tags run from coarse to fine and lists from fine to coarse: tag 1 (day) maps to list 3
    // (Days), tag 4 (second) to list 0 (Seconds). With another tag no list is joined and the last
    // value stays.
    if (tag >= 1 && tag <= 4) worker_->addTo(static_cast<KRParameterCurrentTimerWorker::List>(4 - tag), this);
    else worker_->removeFromAllLists(this);
}

void KRParameterCurrentTime::workerGone(const KRParameterCurrentTimerWorker* worker) {
    // Called while the worker's destructor walks its list, so this must not remove the parameter
    // from that list; forgetting the pointer is enough.
    if (worker_ != worker) return;
    worker_ = nullptr;
    registrationOutOfDate_ = true;
}

// The time arrives already shifted to the zone, so a day starts at that zone's midnight. For
// example 90061 becomes 86400 by day, 90000 by hour and 90060 by minute.
void KRParameterCurrentTime::newTime(double time) {
    switch (resolution_->whichTagSelected()) {
        case 1: time = std::floor(time / 86400) * 86400; break;
        case 2: time = std::floor(time / 3600) * 3600; break;
        case 3: time = std::floor(time / 60) * 60; break;
        case 4: time = std::floor(time); break;
        default: break;
    }
    // A forced tick reaches parameters whose time has not moved, and they stop here without any
    // announcement.
    if (time == returnedTime_) return;
    returnedTime_ = time;
    forceViewReset();
    // The document hears of the new value even when nobody depends on it; the change event is
    // opened only for a parameter with clients.
    KRDocumentLink* doc = document();
    if (doc) doc->parameterValueChanged(this);
    if (!hasClients()) return;
    if (doc) doc->startingAChangeEvent();
    thisControllerChanged();
    if (doc) doc->endingAChangeEvent();
}

double KRParameterCurrentTime::valueOfVariable() const {
    // The registration is state of the ticking, not of the value: a look-up may renew it.
    auto* self = const_cast<KRParameterCurrentTime*>(this);
    // setTimer's forced tick stores the new time before it returns, so the next line already
    // answers for the new settings.
    if (registrationOutOfDate_) self->setTimer();
    return returnedTime_;
}

void KRParameterCurrentTime::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    if (registrationOutOfDate_) setTimer();
}

void KRParameterCurrentTime::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // An edit of the zone value matters only while the offset choice (tag 100) is selected;
    // otherwise the registration stays valid.
    if (supplier == resolution_.get() || supplier == timeZone_.get() ||
        (supplier == timeZoneValue_.get() && timeZone_->whichTagSelected() == 100))
        registrationOutOfDate_ = true;
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterCurrentTime::fillFromPropertyList(const platform::PropertyList& dictionary) {
    KRParameterController::fillFromPropertyList(dictionary);
    registrationOutOfDate_ = true;
}

void KRParameterCurrentTime::containingView() {
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !valueField_) {
        valueField_ = std::make_shared<platform::TextField>();
        forceViewReset();
    }
}

std::vector<KRVariable::RowLine> KRParameterCurrentTime::rowLines() {
    std::vector<RowLine> lines = KRVariableSettingLines::settings(*this, {"Resolution", "Time Zone", "Time Zone Value"});
    lines.push_back(KRVariableSettingLines::readOut("Time", valueField_));
    return lines;
}

void KRParameterCurrentTime::disconnectUI() {
    // Ticks may still arrive after this; forceViewReset does nothing without a field.
    valueField_.reset();
    KRParameterController::disconnectUI();
}

void KRParameterCurrentTime::forceViewReset() {
    if (!valueField_) return;
    // Shown, the time is looked up: a new parameter registers for its ticks then.
    const std::string text = VQNumberFormatter::convertFromDate(valueOfVariable());
    if (valueField_->stringValue() != text) valueField_->setStringValue(text);
}
