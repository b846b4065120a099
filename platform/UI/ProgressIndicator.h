#pragma once
// A bar progress indicator: a value between its minimum and maximum, drawn
// as a determinate bar (a framed track filled from the left).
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
    void setDoubleValue(double value);
    // The share of the track filled, 0 to 1.
    double filledFraction() const;
    void drawRect(GraphicsContext& context, const GraphicsRect& dirty) override;

private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace platform
