#pragma once
// The holder view of a y-axis setting: it keeps its own copy of the choice
// and the axis count, and passes the choice of the control inside it (tag
// -1 for the owner's own axis, else the axis index) to its input.
#include <cstdint>
#include <string>

#include "platform/UI/View.h"

class KRYAxisSelectorController;

class MBYAxisSelector : public platform::View {
public:
    static constexpr const char* kToolTip = "Select which axis this command is drawn in.";

    // The control's action: a negative tag chooses the owner's axis and keeps the index.
    void selectYAxis(int tag);
    bool sameAxis() const { return sameAxis_; }
    int64_t selectedY() const { return selectedY_; }
    int64_t numberOfY() const { return numberOfY_; }
    void setSameAxis(bool flag);
    void setSelectedY(int64_t index);
    void setTarget(KRYAxisSelectorController* target) { target_ = target; }
    KRYAxisSelectorController* target() const { return target_; }
    // Keeps the count and the index inside it.
    void newNumberOfYAxisControllers(int64_t count);
    std::string toolTip() const { return kToolTip; }

private:
    KRYAxisSelectorController* target_ = nullptr;
    bool sameAxis_ = false;
    int64_t numberOfY_ = 0;
    int64_t selectedY_ = 0;
};
