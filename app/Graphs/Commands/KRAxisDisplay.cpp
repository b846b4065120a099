/*
 * Draws a small picture of one axis's place among a graph's axes: a band over its column or row,
 * or the bottom row and left column together for the main axis, with a frame line at the left and
 * bottom. The setters store counts and numbers and ask for a redraw only when something changes;
 * drawRect works out the geometry afresh from them at each pass. The counts include the main axis
 * and so stay at 1 or more, which lets the drawing divide by them.
 */
#include "app/Graphs/Commands/KRAxisDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"

KRAxisDisplay::KRAxisDisplay() {
    setFrame({0, 0, kWidth, kHeight});
    setToolTip(kToolTip);
}

void KRAxisDisplay::newNumberOfXAxisControllers(int64_t count) {
    // The argument counts additional axes only: the main one is added, and a negative count is
    // taken as none, so 0 and -2 both give 1.
    const int64_t n = std::max<int64_t>(0, count) + 1;
    if (n == numberOfX_) return;
    numberOfX_ = n;
    setNeedsDisplay();
}

void KRAxisDisplay::newNumberOfYAxisControllers(int64_t count) {
    const int64_t n = std::max<int64_t>(0, count) + 1;
    if (n == numberOfY_) return;
    numberOfY_ = n;
    setNeedsDisplay();
}

void KRAxisDisplay::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    newNumberOfXAxisControllers(xCount);
    newNumberOfYAxisControllers(yCount);
}

void KRAxisDisplay::setXNumber(int64_t number) {
    // The type is compared as well: a new display holds number 0 with the main type, so
    // setXNumber(0) must still turn it into an x axis.
    if (number == selectedX_ && type_ == kXAxis) return;
    selectedX_ = number;
    type_ = kXAxis;
    setNeedsDisplay();
}

void KRAxisDisplay::setYNumber(int64_t number) {
    if (number == selectedY_ && type_ == kYAxis) return;
    selectedY_ = number;
    type_ = kYAxis;
    setNeedsDisplay();
}

bool KRAxisDisplay::showsAnything() const {
    if (numberOfX_ <= 1 && numberOfY_ <= 1) return false;
    // The main axis needs additional axes in both directions to be drawn; for an x or y axis, one
    // in either direction is enough.
    return type_ != kMainAxis || (numberOfX_ > 1 && numberOfY_ > 1);
}

void KRAxisDisplay::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (!showsAnything()) return;
    const bool dark = platform::Application::usingDarkMode();
    const platform::GraphicsColor fill{dark ? 0.75 : 0.55, dark ? 0.75 : 0.55, dark ? 0.75 : 0.55, 1};
    const platform::GraphicsColor line =
        dark ? platform::Appearance::color(platform::InterfaceColor::Text) : platform::GraphicsColor{0.25, 0.25, 0.25, 1};
    const double W = width(), H = height();
    // Cells are whole points: 5 axes on a width of 60 get floor(58 / 5) = 11 each.
    const double columnWidth = std::floor((W - 2) / static_cast<double>(numberOfX_));
    const double rowHeight = std::floor((H - 2) / static_cast<double>(numberOfY_));
    context.setFillColor(fill);
    // Where an axis's band lies: its cells, or a narrow band in proportion when they are too narrow.
    auto band = [](double cell, double length, int64_t selected, int64_t count) {
        // Below 4 points per cell, a band of fixed width slides along the length instead. With 20
        // columns on a width of 60 the cell is 2 and the length 56, so number 19 starts at 2 + 52
        // = 54 and ends at 58, still inside.
        if (cell >= 4) return std::pair{2 + cell * static_cast<double>(selected), cell};
        const double at = count > 1 ? (length - 4) * static_cast<double>(selected) / static_cast<double>(count - 1) : 0;
        return std::pair{2 + at, 4.0};
    };
    // The axis's 1-based number beside its band, once there are more than six.
    auto number = [&](int64_t selected, platform::GraphicsPoint at) {
        if (platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(11)) {
            context.setFillColor(line);
            context.showText(std::to_string(selected + 1), *font, at);
            context.setFillColor(fill);
        }
    };
    switch (type_) {
        case kXAxis: {
            const auto [x, w] = band(columnWidth, W - 4, selectedX_, numberOfX_);
            context.fillRect({x, 2, w, H - 4});
            // The number moves to the other side of the band when it would run out of the view.
            // With 7 columns on a width of 60 the cell is 8 and number 6 starts at 50; 50 + 8 + 2
            // is not below 48, so the text goes to 36.
            if (numberOfX_ > 6) number(selectedX_, {x + w + 2 < W - 12 ? x + w + 2 : x - 14, H / 2 - 4});
            break;
        }
        case kYAxis: {
            const auto [y, h] = band(rowHeight, H - 4, selectedY_, numberOfY_);
            context.fillRect({2, y, W - 4, h});
            if (numberOfY_ > 6) number(selectedY_, {W / 2 - 4, y + h + 2 < H - 12 ? y + h + 2 : y - 12});
            break;
        }
        case kMainAxis:
            // The main x axis along the bottom row, the main y axis up the left column.
            context.fillRect({2, 2, W - 4, rowHeight});
            context.fillRect({2, 2, columnWidth, H - 4});
            break;
    }
    context.setStrokeColor(line);
    context.setLineWidth(dark ? 1 : 2);
    const platform::GraphicsPoint frame[4] = {{0, H}, {0, 0}, {0, 0}, {W, 0}};
    context.strokeLineSegments(frame, 4);
}
