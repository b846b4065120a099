#pragma once
// A small passive picture in an axis command's row of where that axis sits
// among the graph's axes: the column of its x axis, the row of its y axis,
// or for the main axis the bottom row and left column (its x and y axes
// among all). Nothing shows while the graph has no additional axis.
#include <cstdint>

#include "platform/UI/View.h"

class KRAxisDisplay : public platform::View {
public:
    static constexpr const char* kToolTip = "Control in which axis this drawing command shows up.";
    static constexpr double kWidth = 60, kHeight = 40;
    enum Type { kMainAxis = 0, kXAxis = 1, kYAxis = 2 };

    KRAxisDisplay();
    // Additional axes of each direction.
    void newNumberOfXAxisControllers(int64_t count);
    void newNumberOfYAxisControllers(int64_t count);
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount);
    // The axis's own number: it is then an x (a y) axis.
    void setXNumber(int64_t number);
    void setYNumber(int64_t number);
    int64_t numberOfX() const { return numberOfX_; }
    int64_t numberOfY() const { return numberOfY_; }
    int64_t selectedX() const { return selectedX_; }
    int64_t selectedY() const { return selectedY_; }
    Type type() const { return type_; }
    // Whether the picture shows anything with these counts.
    bool showsAnything() const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    int64_t numberOfX_ = 1, numberOfY_ = 1, selectedX_ = 0, selectedY_ = 0;
    Type type_ = kMainAxis;
};
