#pragma once
// A headless bar progress indicator: a value between its minimum and
// maximum, as a determinate bar shows it.
#include <algorithm>

#include "platform/UI/View.h"

namespace platform {

class ProgressIndicator : public View {
public:
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double value) { min_ = value; }
    void setMaxValue(double value) { max_ = value; }
    double doubleValue() const { return value_; }
    // Held within the minimum and maximum, as the bar can show no more.
    void setDoubleValue(double value) { value_ = std::clamp(value, min_, std::max(min_, max_)); }

private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace platform
