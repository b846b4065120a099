#pragma once
// A date parameter ("Current Time") whose value is the current time rounded
// down to a resolution ("Resolution": 1 day, 2 hour, 3 minute, 4 second) in
// a time zone ("Time Zone": 1 the local zone, 2 to 5 the offsets -5 to -8
// hours, 100 the offset in hours of "Time Zone Value", which may name zone
// abbreviations such as "EST"; any other tag GMT). It announces a change
// whenever its rounded time moves on, ticked by the shared worker of its zone.
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRMenuInputController;
class KRNumberInputController;
class KRParameterCurrentTimerWorker;

class KRParameterCurrentTime : public KRParameterController {
public:
    static std::shared_ptr<KRParameterCurrentTime> createValueFor(KRDocumentLink* document);
    ~KRParameterCurrentTime() override;

    std::string className() const override { return "KRParameterCurrentTime"; }
    std::string type() const override { return "Current Time"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override { return true; }
    // Registers first when the registration is out of date.
    double valueOfVariable() const override;
    std::optional<std::string> valueDescription() const override { return std::string("?"); }
    KRMenuInputController& resolution() const { return *resolution_; }
    KRMenuInputController& timeZone() const { return *timeZone_; }
    KRNumberInputController& timeZoneValue() const { return *timeZoneValue_; }
    KRParameterCurrentTimerWorker* worker() const { return worker_; }

    // Picks the worker of the zone and the list of the resolution.
    void setTimer();
    // The worker's time: rounded, and announced when it moved on.
    void newTime(double time);
    // The worker is going (tests only: workers live for the process).
    void workerGone(const KRParameterCurrentTimerWorker* worker);

    void finishConnections() override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    // The resolution and the zone, then the time.
    std::vector<RowLine> rowLines() override;

private:
    std::shared_ptr<KRMenuInputController> resolution_, timeZone_;
    std::shared_ptr<KRNumberInputController> timeZoneValue_;
    KRParameterCurrentTimerWorker* worker_ = nullptr;
    double returnedTime_ = 0;
    bool registrationOutOfDate_ = true;
    std::shared_ptr<platform::TextField> valueField_;
};
