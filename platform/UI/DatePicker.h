#pragma once
// A headless date picker: the date it shows (seconds since 1 January 1970
// UTC) and the time zone and calendar it shows it in. A user's change is
// played with pick(): the date changes and the action is sent.
#include <string>
#include <utility>

#include "platform/UI/Control.h"

namespace platform {

class DatePicker : public Control {
public:
    double dateValue() const { return seconds_; }
    void setDateValue(double seconds) { seconds_ = seconds; }
    const std::string& timeZone() const { return timeZone_; }
    void setTimeZone(std::string zone) { timeZone_ = std::move(zone); }
    const std::string& calendar() const { return calendar_; }
    void setCalendar(std::string calendar) { calendar_ = std::move(calendar); }
    // The user picks a date (one step of a drag).
    void pick(double seconds) {
        seconds_ = seconds;
        sendAction();
    }

private:
    double seconds_ = 0;
    std::string timeZone_ = "UTC";
    std::string calendar_ = "gregorian";
};

}  // namespace platform
