/*
 * Lays the sheet's rows and columns out as running spans and turns presses and drags into a
 * selected block of cells. A press from the window is converted to view coordinates and handed to
 * the mouseDown() that takes a point, which clears the selection or picks an AxisRule for each
 * axis and sets dragging_. The tracking loop then feeds the drags to mouseDragged(), which applies
 * both rules to the cell under the pointer and stores the result through setBounds(). The rules
 * keep their own bounds from the press, so a drag is measured from there and not from its last
 * step.
 */
#include "app/Foundation/XLS/KRXLSheetView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"

namespace {

// Each size is rounded before it is added, so the edges are whole numbers and a span starts where
// the one before it ends: 12.4 and 20.6 give 0 to 12 and 12 to 33.
std::vector<KRXLSheetView::Span> layOut(int count, const std::function<double(int)>& size) {
    std::vector<KRXLSheetView::Span> spans;
    // A negative count would become a huge size_t, so it is taken as 0 and the result is empty.
    spans.reserve(static_cast<size_t>(std::max(count, 0)));
    double at = 0;
    for (int i = 0; i < count; ++i) {
        const double s = std::round(size(i));
        spans.push_back({s, at, at + s});
        at += s;
    }
    return spans;
}

}  // namespace

void KRXLSheetView::setSheet(std::unique_ptr<KRXLSSheet> sheet) {
    sheet_ = std::move(sheet);
    if (!sheet_) return;
    selectionActive_ = false;
    minRegionRow_ = maxRegionRow_ = minRegionCol_ = maxRegionCol_ = 0;
    // The fonts are made now, not in the middle of the first drawing.
    const KRXLSDocument& book = sheet_->document();
    for (int i = 0; i < book.numberOfFormats(); ++i)
        if (const KRXLSFormat* format = book.formatNumber(i))
            if (const KRXLSFont* font = format->font()) font->fontAttribute();
    // The rows and columns before the used area are laid out too.
    const platform::Spreadsheet::Sheet& cells = sheet_->sheetHandle();
    // Counting from 0 keeps a span's index equal to the sheet's own index: a first row of 2 and a
    // last of 10 give {2, 8}, so ten rows are laid out, 0 to 9.
    const KRXLSRange r = sheet_->rowRange(), c = sheet_->columnRange();
    rows_ = layOut(r.location + r.length, [&](int i) { return cells.rowHeight(i); });
    columns_ = layOut(c.location + c.length, [&](int i) { return cells.columnWidth(i) * 10; });
    setFrameSize((columns_.empty() ? 0 : columns_.back().end) + 1, (rows_.empty() ? 0 : rows_.back().end) + 1);
    setNeedsDisplay();
}

KRXLSRange KRXLSheetView::rowRange() const {
    // Both bounds belong to the block, hence the 1: rows 2 to 4 give {2, 3}.
    if (selectionActive_) return {minRegionRow_, maxRegionRow_ - minRegionRow_ + 1};
    return sheet_ ? sheet_->rowRange() : KRXLSRange{};
}

KRXLSRange KRXLSheetView::columnRange() const {
    if (selectionActive_) return {minRegionCol_, maxRegionCol_ - minRegionCol_ + 1};
    return sheet_ ? sheet_->columnRange() : KRXLSRange{};
}

void KRXLSheetView::selectRegion(int row, int column, int otherRow, int otherColumn) {
    selectionActive_ = true;
    // Corners below 0 are raised to 0. There is no upper limit here; drawRect() cuts the block to
    // the cells laid out.
    minRegionRow_ = std::max(0, std::min(row, otherRow));
    maxRegionRow_ = std::max({0, row, otherRow});
    minRegionCol_ = std::max(0, std::min(column, otherColumn));
    maxRegionCol_ = std::max({0, column, otherColumn});
    changed();
}

void KRXLSheetView::clearSelection() {
    if (!selectionActive_) return;
    selectionActive_ = false;
    changed();
}

// ---- the pointer ----

std::optional<int> KRXLSheetView::indexAt(const std::vector<Span>& spans, double p) {
    // The end is exclusive, so a point on a shared edge belongs to the later span, and a span of
    // size 0 is never hit.
    for (size_t i = 0; i < spans.size(); ++i)
        if (spans[i].start <= p && p < spans[i].end) return static_cast<int>(i);
    return std::nullopt;
}

// While dragging the pointer may leave the cells: before the first one it
// is on the first, past the last on the last.
int KRXLSheetView::clampedIndexAt(const std::vector<Span>& spans, double p) {
    if (spans.size() < 2 || p < spans.front().start) return 0;
    // The last span is not searched, because the final return covers both it and whatever lies
    // past it.
    for (size_t i = 0; i + 1 < spans.size(); ++i)
        if (spans[i].start <= p && p < spans[i].end) return static_cast<int>(i);
    return static_cast<int>(spans.size() - 1);
}

std::pair<int, int> KRXLSheetView::AxisRule::apply(int p) const {
    // From pivots on low, so the pointer may cross it: with low 4, index 2 gives 2 to 4 and index
    // 7 gives 4 to 7. Extend never shrinks: 2 to 4 with index 3 stays 2 to 4.
    switch (kind) {
    case Kind::From:
        return {std::min(low, p), std::max(low, p)};
    case Kind::Extend:
        return {std::min(low, p), std::max(high, p)};
    case Kind::Keep:
        break;
    }
    return {low, high};
}

bool KRXLSheetView::startNewSelection(int row, int column) {
    selectionActive_ = true;
    minRegionRow_ = maxRegionRow_ = row;
    minRegionCol_ = maxRegionCol_ = column;
    rowRule_ = {AxisRule::Kind::From, row, row};
    columnRule_ = {AxisRule::Kind::From, column, column};
    changed();
    return true;
}

// Which edge or corner of the selection the press took, by the first case
// that matches; what is not an edge or corner starts a new selection.
void KRXLSheetView::chooseDragRule(int R, int C, bool shift) {
    using Kind = AxisRule::Kind;
    const int mR = minRegionRow_, MR = maxRegionRow_, mC = minRegionCol_, MC = maxRegionCol_;
    const AxisRule keepRows{Kind::Keep, mR, MR}, keepColumns{Kind::Keep, mC, MC};
    // Only the rules are stored, so a press on an edge leaves the block as it is until the pointer
    // is dragged.
    auto set = [&](AxisRule rows, AxisRule columns) {
        rowRule_ = rows;
        columnRule_ = columns;
    };
    // Strictly between the top and bottom rows only a side edge can move. With rows 2 to 5 and
    // columns 1 to 4, a press at (3, 4) fixes column 1, and a drag to column 6 selects columns 1
    // to 6 of the same rows.
    if (mR < R && R < MR) {
        if (mC == MC || C == MC) return set(keepRows, {Kind::From, mC, mC});
        if (C == mC) return set(keepRows, {Kind::From, MC, MC});
        startNewSelection(R, C);
        return;
    }
    if (mC < C && C < MC) {
        if (mR == MR || R == MR) return set({Kind::From, mR, mR}, keepColumns);
        if (R == mR) return set({Kind::From, MR, MR}, keepColumns);
        startNewSelection(R, C);
        return;
    }
    // A corner pivots on the opposite one: in that block a press at (2, 1) fixes (5, 4). A single
    // cell matches here too and pivots on itself, so a drag grows it.
    if (R == mR && C == mC) return set({Kind::From, MR, MR}, {Kind::From, MC, MC});
    if (R == MR && C == MC) return set({Kind::From, mR, mR}, {Kind::From, mC, mC});
    if (R == MR && C == mC) return set({Kind::From, mR, mR}, {Kind::From, MC, MC});
    // The top right corner is left to the test below. This case changes the block at once: a press
    // at (8, 6) gives rows 2 to 8 and columns 1 to 6.
    if (shift && !(R == mR && C == MC)) {
        set({Kind::Extend, mR, MR}, {Kind::Extend, mC, MC});
        const auto [r0, r1] = rowRule_.apply(R);
        const auto [c0, c1] = columnRule_.apply(C);
        setBounds(r0, r1, c0, c1);
        return;
    }
    if (R == mR && C == MC) return set({Kind::From, MR, MR}, {Kind::From, mC, mC});
    startNewSelection(R, C);
}

void KRXLSheetView::setBounds(int minRow, int maxRow, int minColumn, int maxColumn) {
    // Many drags stay within one cell; they cause no redisplay and no callback.
    if (minRow == minRegionRow_ && maxRow == maxRegionRow_ && minColumn == minRegionCol_ && maxColumn == maxRegionCol_)
        return;
    minRegionRow_ = minRow;
    maxRegionRow_ = maxRow;
    minRegionCol_ = minColumn;
    maxRegionCol_ = maxColumn;
    changed();
}

void KRXLSheetView::mouseDown(double x, double y, Modifiers modifiers) {
    if (rows_.empty() || columns_.empty()) return;
    const std::optional<int> R = indexAt(rows_, y), C = indexAt(columns_, x);
    if (!R || !C) {
        if (modifiers.shift) return;
        selectionActive_ = false;
        changed();
        return;
    }
    if (modifiers.control) {
        selectionActive_ = false;
        changed();
        return;
    }
    if (modifiers.command && selectionActive_) {
        selectionActive_ = false;
        // The bounds outlive the flag cleared above, and they are compared before changed() runs
        // the callback. A Command press on a lone selected cell thus only deselects it.
        const bool onItsOnlyCell =
            *R == minRegionRow_ && *R == maxRegionRow_ && *C == minRegionCol_ && *C == maxRegionCol_;
        changed();
        if (onItsOnlyCell) return;
        startNewSelection(*R, *C);
    } else if (selectionActive_) {
        chooseDragRule(*R, *C, modifiers.shift);
    } else {
        startNewSelection(*R, *C);
    }
    dragging_ = true;
}

void KRXLSheetView::mouseDown(const platform::Event& event) {
    using platform::ModifierFlags;
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    mouseDown(at.x, at.y,
              {event.has(ModifierFlags::kShift), event.has(ModifierFlags::kControl), event.has(ModifierFlags::kCommand)});
    // A press that merely cleared or kept the selection has no drag to track.
    if (!dragging_) return;
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) break;
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        const platform::GraphicsPoint p = convertPointFromView(next->locationInWindow, nullptr);
        autoscroll(p);
        mouseDragged(p.x, p.y);
    }
    mouseUp();
}

void KRXLSheetView::rightMouseDown(const platform::Event& event) {
    if (event.type == platform::EventType::LeftMouseDown) return mouseDown(event);
    platform::View::rightMouseDown(event);
}

// Near an edge of the clip view that the sheet goes on beyond, the square
// around the pointer is brought into sight.
void KRXLSheetView::autoscroll(platform::GraphicsPoint p) {
    if (!dynamic_cast<platform::ClipView*>(superview())) return;
    constexpr double kEdge = 20;
    const platform::GraphicsRect v = visibleRect();
    // Scrolling needs hidden content on that side. If 100 to 300 of a height of 1000 is visible, a
    // pointer at 296 asks for 286 to 306, which lies 6 past the edge.
    const bool up = p.y < v.y + kEdge && v.y > 0;
    const bool left = p.x < v.x + kEdge && v.x > 0;
    const bool down = p.y > maxY(v) - kEdge && maxY(v) < height();
    const bool right = p.x > maxX(v) - kEdge && maxX(v) < width();
    if (up || left || down || right) scrollRectToVisible({p.x - kEdge / 2, p.y - kEdge / 2, kEdge, kEdge});
}

void KRXLSheetView::mouseDragged(double x, double y) {
    if (!dragging_) return;
    const auto [r0, r1] = rowRule_.apply(clampedIndexAt(rows_, y));
    const auto [c0, c1] = columnRule_.apply(clampedIndexAt(columns_, x));
    setBounds(r0, r1, c0, c1);
}

void KRXLSheetView::mouseUp() {
    if (!dragging_) return;
    dragging_ = false;
    // Sent even if no bound moved, and after dragging_ is cleared, so the callback can tell that
    // the press is over.
    changed();
}
