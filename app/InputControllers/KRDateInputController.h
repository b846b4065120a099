#pragma once
// A date setting: an instant in seconds since 1970 (GMT). Saved as
// {"Seconds": number}.
#include <string>

#include "app/InputControllers/KRInputController.h"

class KRDateInputController : public KRInputController {
public:
    explicit KRDateInputController(double seconds = 0) : timeInSeconds_(seconds) {}
    std::string className() const override { return "KRDateInputController"; }

    double timeInSeconds() const { return timeInSeconds_; }
    void setTimeInSecondsNoNotification(double seconds) { timeInSeconds_ = seconds; }
    // Sets the instant, recording undo when asked, and tells the owner.
    void setTimeInSecondsRecordUndo(double seconds, bool recordUndo);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A dictionary with a number under "Seconds"; anything else leaves the value.
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    double timeInSeconds_;
};
