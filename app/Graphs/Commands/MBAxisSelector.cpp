/*
 * Draws a small grid of axis pairs and lets a press choose one of them. The numbers of columns and
 * rows come from the selector, and measure() turns them into cell sizes that both drawRect() and
 * cellAt() read, so it has to run before either uses them. When the cells of a direction would get
 * too small, they are merged into one band with a marker at the chosen axis. A press is followed
 * inside mouseDown() until the release, and only then does the selector hear of it.
 */
#include "app/Graphs/Commands/MBAxisSelector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"

namespace {
using platform::GraphicsColor;

constexpr auto kPressPoll = std::chrono::milliseconds(20);

GraphicsColor white(double w) { return GraphicsColor{w, w, w, 1}; }

// A pitch of `count` cells along `length` with gaps of 2 points, or of 1
// when the cells would be narrower than `narrow2`; none (merged) below `merged`.
struct Pitch {
    // The distance from one cell's start to the next is the stride. In a merged pitch the cell is
    // the whole band, while the stride still divides it by the number of axes.
    double cell = 0, stride = 1;
    bool merged = false;
};

// Fits n cells and n - 1 gaps into length - 1 points. For a length of 60, 3 cells get 18 points
// and a stride of 20. With 10 cells the wide gap leaves only 4 points, so the narrow gap is taken:
// 5 points, stride 6. With 20 cells even that gives 2, which is below a limit of 4, so they merge
// into a band of 59 with a stride of 2.95.
Pitch pitchOf(double length, int64_t count, double merged) {
    const double n = static_cast<double>(std::max<int64_t>(1, count));
    Pitch p;
    p.cell = std::floor((length - 1 + 2) / n - 2);
    p.stride = p.cell + 2;
    if (p.cell < 6) {
        p.cell = std::floor((length - 1 + 1) / n - 1);
        p.stride = p.cell + 1;
    }
    if (p.cell < merged) {
        p.merged = true;
        p.cell = length - 1;
        p.stride = (length - 1) / n;
    }
    return p;
}

// The start of a marker `size` wide placed in proportion to `selected` of `count`.
double markerStart(double start, double length, double size, int64_t selected, int64_t count) {
    // The marker stays within the band: with a start of 1, a length of 59, a size of 4 and 20
    // axes, axis 0 gives 1 and axis 19 gives 56. A single axis takes the start, which also avoids
    // a division by zero.
    return count > 1 ? start + (length - size) * static_cast<double>(selected) / static_cast<double>(count - 1) : start;
}
}  // namespace

MBAxisSelector::MBAxisSelector() {
    setFrame({0, 0, kWidth, kHeight});
    setToolTip(kToolTip);
}

// An unchanged value asks for no redraw. This matters in the press loop, which sets the pair again
// at each drag event.
void MBAxisSelector::setSelectedX(int64_t x) {
    if (x == selectedX_) return;
    selectedX_ = x;
    setNeedsDisplay();
}

void MBAxisSelector::setSelectedY(int64_t y) {
    if (y == selectedY_) return;
    selectedY_ = y;
    setNeedsDisplay();
}

// Taken anew for each drawing and each press, since the view's size and the number of axes can
// change in between. Without a selector the grid counts as one cell.
void MBAxisSelector::measure() {
    const int64_t nX = selector_ ? selector_->numberOfX() : 1, nY = selector_ ? selector_->numberOfY() : 1;
    const Pitch columns = pitchOf(width(), nX, 4), rows = pitchOf(height(), nY, 3);
    xStart_ = yStart_ = 1;
    columnWidth_ = columns.cell;
    xStride_ = columns.stride;
    mergedColumns_ = columns.merged;
    rowHeight_ = rows.cell;
    yStride_ = rows.stride;
    mergedRows_ = rows.merged;
}

// Rounds down to a stride and then clamps, so a gap belongs to the cell before it and points
// outside fall to the nearest edge cell. With 3 columns and a stride of 20, x = 45 gives column 2,
// x = 20 gives column 0, and x = 0 gives -1, clamped to 0. Merged axes can still be told apart
// because their stride is a share of the band.
std::pair<int64_t, int64_t> MBAxisSelector::cellAt(platform::GraphicsPoint p) const {
    const int64_t nX = selector_ ? selector_->numberOfX() : 1, nY = selector_ ? selector_->numberOfY() : 1;
    const auto at = [](double v, double start, double stride, int64_t count) {
        return std::clamp<int64_t>(static_cast<int64_t>(std::floor((v - start) / stride)), 0, count - 1);
    };
    return {at(p.x, xStart_, xStride_, nX), at(p.y, yStart_, yStride_, nY)};
}

void MBAxisSelector::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (dontRedraw_ || !selector_) return;
    measure();
    const bool dark = platform::Application::usingDarkMode();
    const GraphicsColor plain = white(dark ? 0.35 : 0.85), chosen = white(dark ? 0.75 : 0.55),
                        spanned = white(dark ? 0.6 : 0.7);
    const int64_t nX = selector_->numberOfX(), nY = selector_->numberOfY();
    const int64_t columns = mergedColumns_ ? 1 : nX, rows = mergedRows_ ? 1 : nY;
    for (int64_t x = 0; x < columns; ++x)
        for (int64_t y = 0; y < rows; ++y) {
            const bool inColumn = mergedColumns_ || x == selectedX_, inRow = mergedRows_ || y == selectedY_;
            GraphicsColor fill = plain;
            // In a merged direction the test is true for the whole band, so the chosen colour is
            // held back here and left to the marker drawn later.
            if (inColumn && inRow && !mergedColumns_ && !mergedRows_) fill = chosen;
            else if ((inColumn && selector_->affectsAllRows()) || (inRow && selector_->affectsAllColumns())) fill = spanned;
            context.setFillColor(fill);
            context.fillRect({xStart_ + static_cast<double>(x) * xStride_, yStart_ + static_cast<double>(y) * yStride_,
                              columnWidth_, rowHeight_});
        }
    // Merged columns or rows: the chosen axis as a narrow marker in its band.
    context.setFillColor(chosen);
    if (mergedColumns_ && !mergedRows_)
        context.fillRect({markerStart(xStart_, columnWidth_, 4, selectedX_, nX),
                          yStart_ + static_cast<double>(selectedY_) * yStride_, 4, rowHeight_});
    else if (mergedRows_ && !mergedColumns_)
        context.fillRect({xStart_ + static_cast<double>(selectedX_) * xStride_,
                          markerStart(yStart_, rowHeight_, 3, selectedY_, nY), columnWidth_, 3});
    else if (mergedRows_ && mergedColumns_)
        context.fillRect({markerStart(xStart_, columnWidth_, 4, selectedX_, nX),
                          markerStart(yStart_, rowHeight_, 3, selectedY_, nY), 4, 3});
    // Written only when both directions have at least 7 axes, where the cells are hard to count by
    // eye.
    if (nX > 6 && nY > 6)
        if (platform::GraphicsFont::Ptr font = platform::GraphicsFont::named("Courier", 8)) {
            const std::string text = std::to_string(selectedX_) + "," + std::to_string(selectedY_);
            const double w = platform::GraphicsContext::measureText(text, *font).width;
            // On the side away from the chosen column.
            const bool right = selectedX_ < nX / 2;
            context.setFillColor(dark ? platform::Appearance::color(platform::InterfaceColor::Text) : white(0.1));
            context.showText(text, *font, {right ? width() - w - 2 : 3, 3});
        }
    context.setStrokeColor(dark ? platform::Appearance::color(platform::InterfaceColor::Text) : white(0.25));
    context.setLineWidth(dark ? 1 : 2);
    // The points are taken in pairs: one line along the left edge and one along y = 0, like a pair
    // of axes.
    const platform::GraphicsPoint frame[4] = {{0, height()}, {0, 0}, {0, 0}, {width(), 0}};
    context.strokeLineSegments(frame, 4);
}

void MBAxisSelector::mouseDown(const platform::Event& event) {
    if (!selector_) return;
    if (KRDocumentLink* doc = selector_->document(); doc && doc->isReadOnly()) return;
    measure();
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const auto [x, y] = cellAt(at);
    // The selector still holds the pair from before the press, which is what the grid goes back to
    // when the pointer leaves the cell. A press on that same pair ends here without a notice.
    const int64_t oldX = selector_->selectedX(), oldY = selector_->selectedY();
    if (x == oldX && y == oldY) return;
    setSelectedX(x);
    setSelectedY(y);
    // The press followed to its release: the cell shows chosen while the pointer is on it.
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPressPoll);
        // No event within the poll time only means that the pointer is at rest, so the wait goes
        // on.
        if (!next) continue;
        if (next->type != platform::EventType::LeftMouseDragged && next->type != platform::EventType::LeftMouseUp)
            continue;
        const platform::GraphicsPoint p = convertPointFromView(next->locationInWindow, nullptr);
        // The bounds are tested as well because cellAt() clamps: a pointer far outside the view
        // would otherwise still count as being on an edge cell.
        const bool inside = p.x >= 0 && p.x < width() && p.y >= 0 && p.y < height() && cellAt(p) == std::pair{x, y};
        setSelectedX(inside ? x : oldX);
        setSelectedY(inside ? y : oldY);
        if (next->type == platform::EventType::LeftMouseUp) break;
    }
    // Sent after a release off the cell too. By then the view shows the old pair again.
    selector_->changedSelection(*this);
}
