#pragma once
// A date setting: an instant in seconds since 1 January 1970, shown in a
// date picker that works in Coordinated Universal Time with the Gregorian
// calendar. While the user drags in the picker the value follows at once
// and the graphs redraw; the whole gesture is one undo step ("Date
// Change"), recorded by a call that runs on the main run loop once the
// gesture's events are handled. Saved as {"Seconds": number}.
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/DatePicker.h"

class KRDateInputController : public KRInputController {
public:
    explicit KRDateInputController(double seconds = 0) : secondsInDate_(seconds) {}
    ~KRDateInputController() override;
    std::string className() const override { return "KRDateInputController"; }

    double timeInSeconds() const { return secondsInDate_; }
    // Takes the value and shows it: no undo step, no broadcast.
    void setTimeInSecondsNoNotification(double seconds);
    // Takes the value, shows it and broadcasts when the input has clients; no undo step.
    void setNumber(double seconds);
    // The step undo records name: records the current value, then as setNumber().
    void changeDate(double seconds);

    // The picker (not owned): this input becomes its target, and it shows
    // the value in UTC with the Gregorian calendar; the value is taken from it.
    void setDatePicker(const std::shared_ptr<platform::DatePicker>& picker);
    std::shared_ptr<platform::DatePicker> datePicker() const { return datePicker_.lock(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return datePicker_.lock() != nullptr; }
    std::shared_ptr<platform::Window> window() const;

    // The picker's action, sent at every step of a drag or click.
    void dateChanged(platform::DatePicker& sender);
    // The end of a gesture: its one undo step, back to the value before it.
    void mouseWasReleased(double oldValue);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A dictionary with a number under "Seconds"; anything else leaves the value.
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void show();

    std::weak_ptr<platform::DatePicker> datePicker_;
    double secondsInDate_;
};
