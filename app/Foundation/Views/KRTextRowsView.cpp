/*
 * Draws an indented list and turns clicks and keys into selection, toggling and activation through
 * callbacks. Rows are fetched anew from the owner for each draw, click and key, so only row
 * numbers are kept between events. Two pieces of state go together: the set of chosen rows and the
 * one chosen last. Clicks and arrow keys change both through choose, while drawing trims them when
 * the list has become shorter.
 */
#include "app/Foundation/Views/KRTextRowsView.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace {

constexpr double kIndent = 16, kRowFontSize = 12;
constexpr uint16_t kReturnKey = 36;

}  // namespace

std::optional<int64_t> KRTextRowsView::rowAtPoint(platform::GraphicsPoint point) const {
    // The view's y runs upward but rows count from the top: at height 200, y 155 is 45 down, which
    // is row 2.
    const double fromTop = height() - point.y;
    if (fromTop < 0 || point.x < 0 || point.x > width()) return std::nullopt;
    const auto row = static_cast<int64_t>(std::floor(fromTop / kRowHeight));
    if (row >= static_cast<int64_t>(rows().size())) return std::nullopt;
    return row;
}

void KRTextRowsView::selectRow(std::optional<int64_t> row) {
    choose(row, row ? std::set<int64_t>{*row} : std::set<int64_t>{});
}

void KRTextRowsView::choose(std::optional<int64_t> last, std::set<int64_t> rows) {
    // An unchanged choice stops here, so the callback hears only real changes. It runs last, when
    // selectedRow and selectedRows already give the new state.
    if (last == selected_ && rows == chosen_) return;
    selected_ = last;
    chosen_ = std::move(rows);
    setNeedsDisplay();
    if (selectionChanged_) selectionChanged_(selected_);
}

// Shift takes every row from the one clicked last; Ctrl adds the row or
// takes it out (the row clicked last then being the nearest chosen one).
void KRTextRowsView::chooseByClick(int64_t row, unsigned flags) {
    if (multiple_ && (flags & platform::ModifierFlags::kShift) && selected_) {
        std::set<int64_t> rows = chosen_;
        // Rows chosen before stay chosen. With row 5 last, a Shift-click on 2 adds 2 to 5 and
        // makes 2 the start of the next range.
        for (int64_t r = std::min(row, *selected_); r <= std::max(row, *selected_); ++r) rows.insert(r);
        return choose(row, std::move(rows));
    }
    if (multiple_ && (flags & platform::ModifierFlags::kCommand)) {
        std::set<int64_t> rows = chosen_;
        // erase returns 0 when the row was not chosen, which makes this click an addition.
        if (rows.erase(row) == 0) {
            rows.insert(row);
            return choose(row, std::move(rows));
        }
        // The set is sorted, so this is the highest row left: taking 4 out of {1, 4, 7} makes 7
        // the last one, and an emptied set leaves none.
        const std::optional<int64_t> last = rows.empty() ? std::nullopt : std::optional<int64_t>(*rows.rbegin());
        return choose(last, std::move(rows));
    }
    selectRow(row);
}

void KRTextRowsView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(bounds());
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kRowFontSize);
    if (!font) return;
    const std::vector<Row> shown = rows();
    // Rows that went are no longer chosen.
    while (!chosen_.empty() && *chosen_.rbegin() >= static_cast<int64_t>(shown.size())) chosen_.erase(*chosen_.rbegin());
    if (selected_ && *selected_ >= static_cast<int64_t>(shown.size()))
        selected_ = chosen_.empty() ? std::nullopt : std::optional<int64_t>(*chosen_.rbegin());
    for (size_t i = 0; i < shown.size(); ++i) {
        const double top = height() - double(i) * kRowHeight;
        if (top < 0) break;
        const double bottom = top - kRowHeight;
        if (chosen_.count(static_cast<int64_t>(i))) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect({0, bottom, width(), kRowHeight});
        }
        const Row& row = shown[i];
        // A row at depth 2 has its triangle at x 38 and its text at 52; the 14 is kept free even
        // without a triangle, so texts of one depth line up.
        const double left = 6 + kIndent * row.depth;
        const double cy = bottom + kRowHeight / 2;
        context.setFillColor(Appearance::color(InterfaceColor::Text));
        if (row.disclosure != Row::Disclosure::None) {
            context.beginPath();
            if (row.disclosure == Row::Disclosure::Open) {
                context.moveTo(left, cy + 3);
                context.lineTo(left + 10, cy + 3);
                context.lineTo(left + 5, cy - 4);
            } else {
                context.moveTo(left + 2, cy + 5);
                context.lineTo(left + 2, cy - 5);
                context.lineTo(left + 9, cy);
            }
            context.closePath();
            context.fillPath();
        }
        // Centres letters taken as 0.7 of the font size high: (20 - 8.4) / 2 puts the baseline 5.8
        // above the row's bottom.
        const double baseline = bottom + (kRowHeight - 0.7 * kRowFontSize) / 2;
        context.showText(row.text, *font, {left + 14, baseline});
        if (!row.detail.empty()) {
            const double after = left + 14 + platform::GraphicsContext::measureText(row.text, *font).width + 12;
            context.setFillColor(
                Appearance::color(row.detailIsError ? InterfaceColor::ErrorText : InterfaceColor::SecondaryText));
            // The detail column is a minimum: a long first text pushes the detail right instead of
            // being overdrawn.
            context.showText(row.detail, *font, {std::max(after, detailColumn_), baseline});
        }
    }
}

void KRTextRowsView::mouseDown(const platform::Event& event) {
    // Makes this view the one that gets the arrow and Return keys after a click.
    if (std::shared_ptr<platform::Window> shownIn = window()) shownIn->makeFirstResponder(this);
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const std::optional<int64_t> row = rowAtPoint(at);
    if (!row) return selectRow(std::nullopt);
    const std::vector<Row> shown = rows();
    const Row& hit = shown[size_t(*row)];
    const double triangle = 6 + kIndent * hit.depth;
    // The zone reaches a little past the triangle: at depth 1 it spans x 18 to 36. A press there
    // leaves the selection alone.
    if (hit.disclosure != Row::Disclosure::None && at.x >= triangle - 4 && at.x <= triangle + 14) {
        if (toggled_) toggled_(*row);
        setNeedsDisplay();
        return;
    }
    chooseByClick(*row, event.modifierFlags);
    // The row is chosen first, so the activation callback finds the selection up to date.
    if (event.clickCount == 2 && activated_) activated_(*row);
}

bool KRTextRowsView::copy() const {
    if (!copier_) return false;
    copier_();
    return true;
}

void KRTextRowsView::keyDown(const platform::Event& event) {
    const auto count = static_cast<int64_t>(rows().size());
    if (event.keyCode == platform::KeyCode::kDownArrow && count > 0) {
        // Without a selection either arrow starts at row 0; otherwise the move stops at the list's
        // ends. An arrow also reduces several chosen rows to one.
        selectRow(selected_ ? std::min(*selected_ + 1, count - 1) : 0);
    } else if (event.keyCode == platform::KeyCode::kUpArrow && count > 0) {
        selectRow(selected_ ? std::max<int64_t>(*selected_ - 1, 0) : 0);
    } else if ((event.keyCode == kReturnKey || event.characters == "\r") && selected_ && activated_) {
        activated_(*selected_);
    } else {
        platform::View::keyDown(event);
    }
}
