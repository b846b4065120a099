/*
 * Paints the decorations a table adds to its cells and manages the floating row window during a
 * scroll. The setters only store what to draw; the drawing steps read it later and check stored
 * column numbers against the current column count, so entries for columns that are gone are
 * skipped. A scroll runs as startedAScroll, boundsChanged for each move, then endedAScroll, with
 * observingBounds_ letting moves through only in between. The row window is held by plain pointer,
 * which floaterRemoved clears.
 */
#include "app/Model/DataTable/TableViews/KRDecoratedTableView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Model/DataTable/TableViews/KRDataTableRowWindow.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Geometry.h"
#include "platform/UI/ScrollView.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

using platform::Appearance;
using platform::GraphicsColor;
using platform::GraphicsContext;
using platform::GraphicsRect;
using platform::InterfaceColor;

namespace {
// The separators are drawn in the cells' text colour, the read cell's ring in red lifted on a dark face.
const GraphicsColor kReadAlongColor{1, 0, 0, 0.9};
constexpr double kSeparatorWidth = 3;
// The sum of each pattern from separatorDashes, whatever the depth; the two must change together.
constexpr double kDashPeriod = 102;

void verticalLine(GraphicsContext& context, double x, double y0, double y1) {
    context.beginPath();
    context.moveTo(x, y0);
    context.lineTo(x, y1);
    context.strokePath();
}
}  // namespace

KRDecoratedTableView::~KRDecoratedTableView() {
    // The table does not own the window, so it only cuts the window's link back to itself.
    if (rowWindow_) rowWindow_->setParentToNil();
}

// An entry n stands for the line after the first n columns, and the depths use the same keys. An
// empty set is stored too, which removes the separators.
void KRDecoratedTableView::drawLinesAfterColumnsDepthInfo(const std::set<int64_t>& columns,
                                                          std::map<int64_t, int64_t> depths) {
    depths_ = std::move(depths);
    linesAfter_ = columns;
}

void KRDecoratedTableView::drawBackgroundAt(std::vector<KRTableColumnBackground> entries) {
    // An empty list leaves the old backgrounds in place. To clear them, pass an entry without a
    // colour, which the drawing skips.
    if (!entries.empty()) backgrounds_ = std::move(entries);
}

void KRDecoratedTableView::readColumnRow(int column, int64_t row) {
    underCol_ = column;
    underRow_ = row;
    // The whole view is redrawn because the ring around the cell read before has to disappear as
    // well.
    setNeedsDisplay();
}

void KRDecoratedTableView::stopReading() {
    if (underRow_ < 0) return;
    underCol_ = -1;
    underRow_ = -1;
    setNeedsDisplay();
}

// ---- scrolling ----

platform::View* KRDecoratedTableView::enclosingClipView() const {
    // Both levels must match, a clip view directly inside a scroll view; otherwise no row window
    // is started.
    auto* clip = dynamic_cast<platform::ClipView*>(superview());
    if (!clip || !dynamic_cast<platform::ScrollView*>(clip->superview())) return nullptr;
    return clip;
}

void KRDecoratedTableView::startedAScroll(int kind) {
    if (rowWindow_) {
        KRDataTableRowWindow* old = rowWindow_;
        // Cleared before the call, so anything reached from setParentToNil already finds no row
        // window.
        rowWindow_ = nullptr;
        old->setParentToNil();
    }
    if (!enclosingClipView()) return;
    // A table that keeps its first column in sight shows its row labels already.
    if (keepsEdgesInSight()) return;
    // A kind 1 scroll at x 0 opens no window, while at x 40 it does. Only a plain pointer is kept
    // here, so the window's lifetime is held elsewhere.
    if (kind == 2 || visibleRect().x != 0) rowWindow_ = KRDataTableRowWindow::createForTable(*this).get();
    // With empty remembered bounds, the first move that shows some height counts as a change and
    // redraws the row window.
    prevBounds_ = {};
    observingBounds_ = true;
}

void KRDecoratedTableView::boundsChanged(const platform::View* view) {
    if (!observingBounds_ || !rowWindow_ || !view || view != enclosingClipView()) return;
    const GraphicsRect visible = visibleRect();
    // A purely horizontal move leaves the same rows in sight, so the window's content needs no
    // redraw.
    if (visible.y != prevBounds_.y || visible.height != prevBounds_.height) {
        if (auto content = rowWindow_->contentView()) content->setNeedsDisplay();
    }
    prevBounds_ = visible;
}

void KRDecoratedTableView::endedAScroll() {
    observingBounds_ = false;
    // The window stays up until its own timer acts; a scroll started before then detaches it and
    // decides afresh.
    if (rowWindow_) rowWindow_->startTimer(1);
}

// ---- drawing ----

std::vector<double> KRDecoratedTableView::separatorDashes(int64_t depth) {
    if (depth <= 0) return {};
    // Depth 3 gives 3, 2 three times, then 85, 2, which adds up to 102. The cap of 10 leaves a
    // long dash of 50; uncapped, it would shrink to nothing at depth 20.
    const int64_t d = std::min<int64_t>(depth, 10);
    std::vector<double> dashes;
    for (int64_t i = 0; i < d; ++i) dashes.insert(dashes.end(), {3, 2});
    dashes.insert(dashes.end(), {100 - 5 * double(d), 2});
    return dashes;
}

void KRDecoratedTableView::drawColumnBackgrounds(GraphicsContext& context, const GraphicsRect& area,
                                                 bool cutToArea) const {
    for (const KRTableColumnBackground& entry : backgrounds_) {
        if (!entry.color || entry.color->alpha == 0) continue;
        context.setFillColor(*entry.color);
        for (int64_t column : entry.indices) {
            if (column < 0 || column >= numberOfColumns()) continue;
            const GraphicsRect whole = rectOfColumn(int(column));
            if (!cutToArea) {
                // Without cutting, a column that meets the area is filled at its full size, beyond
                // the area as well.
                if (platform::rectsIntersect(whole, area)) context.fillRect(whole);
                continue;
            }
            const GraphicsRect cut = platform::intersectionRect(whole, area);
            if (cut.width > 0) context.fillRect(cut);
        }
    }
}

void KRDecoratedTableView::drawGroupSeparators(GraphicsContext& context, const GraphicsRect& area,
                                               bool byDepth) const {
    if (linesAfter_.empty()) return;
    context.saveGState();
    context.setStrokeColor(Appearance::color(InterfaceColor::CellText));
    context.setLineWidth(kSeparatorWidth);
    for (int64_t index : linesAfter_) {
        if (index < 1 || index > numberOfColumns()) continue;
        // Entry 2 uses the right edge of column 1. If that edge is at 160, the line is centred on
        // 159.5 and covers 158 to 161.
        const double x = platform::maxX(rectOfColumn(int(index - 1))) - 0.5;
        if (x < area.x || x > platform::maxX(area)) continue;
        const auto depth = depths_.find(index);
        const std::vector<double> dashes =
            byDepth && depth != depths_.end() ? separatorDashes(depth->second) : std::vector<double>{};
        if (dashes.empty()) {
            // Clears the dashes an earlier separator in this loop may have set.
            context.setLineDash(0, nullptr, 0);
            verticalLine(context, x, area.y, platform::maxY(area));
            continue;
        }
        // Dashes start at a multiple of their period, so they line up across redraws.
        context.setLineDash(0, dashes.data(), dashes.size());
        // For an area from y 250 to 400 the line runs from 204 to 408, two whole periods.
        verticalLine(context, x, std::floor(area.y / kDashPeriod) * kDashPeriod,
                     std::ceil(platform::maxY(area) / kDashPeriod) * kDashPeriod);
    }
    context.restoreGState();
}

void KRDecoratedTableView::drawRowSeparator(GraphicsContext& context, const GraphicsRect& area) const {
    // Unlike the column entries, this is the index of the row itself: if row 2 spans 40 to 60, the
    // line lies at 59.5. Row 0 cannot carry a line, since 0 means none.
    if (lineAfterRow_ <= 0 || lineAfterRow_ >= numberOfRows()) return;
    const GraphicsRect row = rectOfRow(lineAfterRow_);
    const double y = row.y + row.height - 0.5;
    if (y < area.y || y > platform::maxY(area)) return;
    context.saveGState();
    context.setStrokeColor(Appearance::color(InterfaceColor::CellText));
    context.setLineWidth(kSeparatorWidth);
    context.beginPath();
    context.moveTo(area.x, y);
    context.lineTo(platform::maxX(area), y);
    context.strokePath();
    context.restoreGState();
}

std::vector<KRTextOnTopPlacement> KRDecoratedTableView::textOnTopPlacements(const GraphicsRect& area) const {
    std::vector<KRTextOnTopPlacement> placed;
    if (textOnTop_.empty()) return placed;
    const auto style = textOnTopStyle();
    for (const auto& [column, text] : textOnTop_) {
        if (column < 0 || column >= numberOfColumns() || text.empty()) continue;
        const GraphicsRect rect = rectOfColumn(int(column));
        if (!platform::rectsIntersect(rect, area)) continue;
        // The text runs down the column, so its width sets the vertical step. A width of 150 gives
        // 200, and an area from y 250 to 650 gets anchors at 200, 400 and 600. The first lies
        // above the area because its text can reach into it; multiples of the step keep the copies
        // in place across partial redraws.
        const double repeat = VQDrawingExpressionText::sizeOfString(text, style).x + 50;
        const auto first = int64_t(std::floor(area.y / repeat));
        const auto last = int64_t(std::floor(platform::maxY(area) / repeat));
        for (int64_t i = first; i <= last; ++i)
            placed.push_back({text, {rect.x + rect.width / 2, double(i) * repeat}});
    }
    return placed;
}

std::shared_ptr<VQDrawingStyleFont> KRDecoratedTableView::textOnTopStyle() {
    // The font is made once, with the user font as fallback, but the style is built on each call
    // so that its ink follows the current look.
    static const auto font = [] {
        auto named = platform::GraphicsFont::named("Helvetica", 30);
        return named ? named : platform::GraphicsFont::userFont(30);
    }();
    // Half the cells' text colour: grey over the rows in either look.
    const GraphicsColor ink = Appearance::color(InterfaceColor::CellText);
    return VQDrawingStyleFont::styleWithFont(font, VQColor::rgb(ink.red, ink.green, ink.blue, 0.5));
}

void KRDecoratedTableView::drawTextsOnTop(GraphicsContext& context, const GraphicsRect& area) const {
    const auto placed = textOnTopPlacements(area);
    if (placed.empty()) return;
    // The drawing tree counts y upward: under a local flip the texts stay
    // readable, running down the column as a quarter turn in this view does.
    auto group = VQDrawingGroup::create();
    const auto style = textOnTopStyle();
    for (const KRTextOnTopPlacement& p : placed)
        if (auto node = VQDrawingExpressionText::multiLineString(p.text, {p.at.x, -p.at.y}, style, 0, 0, 1,
                                                                 -std::numbers::pi / 2))
            group->addObject(node);
    if (group->count() == 0) return;
    context.saveGState();
    // This flip cancels the negated y of the nodes: an anchor at 200 was given as -200 and lands
    // at 200 again.
    context.scaleCTM(1, -1);
    auto drawing = VQDrawingContext::createWithContext(&context);
    group->drawToCurrentContext(*drawing);
    context.restoreGState();
}

void KRDecoratedTableView::drawReadAlongHighlight(GraphicsContext& context) const {
    if (underRow_ < 0 || underCol_ < 0) return;
    const GraphicsRect cell = frameOfCellAtColumnRow(underCol_, underRow_);
    if (cell.width == 0) return;
    // A cell at 100, 40 of size 80 by 20 gets a ring at 96.5, 37.5 of size 86 by 24, so the
    // 3-point stroke stays clear of the cell.
    const GraphicsRect ring{cell.x - 3.5, cell.y - 2.5, cell.width + 6, cell.height + 4};
    platform::GraphicsPath path;
    path.addRoundedRect(ring, 4, 4);
    context.saveGState();
    context.setStrokeColor(Appearance::legible(kReadAlongColor));
    context.setLineWidth(3);
    context.beginPath();
    context.addPath(path);
    context.strokePath();
    context.restoreGState();
}
