/*
 * Shows the parsed records as a preview grid and turns presses on it into controller actions.
 * Records, cell texts and the included state of rows and columns come from the controller at each
 * use; the table itself keeps the titles, the last context menu and a count of title changes.
 * Geometry is computed with y from the top of the first row, while events and cell drawing use the
 * view's upward y, so each entry point converts first. drawRect paints the cells and then lays the
 * hatching and strike lines over them.
 */
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"

#include <cmath>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetCells.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"

namespace {

// One cache serves all tables of this class; count grows each time the pattern is built.
struct HatchCache {
    KRDocumentTableSheetOutputTable::Hatch hatch;
    bool made = false;
    int count = 0;
};

HatchCache& hatchCache() {
    static HatchCache cache;
    return cache;
}

// The comparisons are strict, so rectangles that merely share an edge do not meet.
bool meets(const platform::GraphicsRect& a, const platform::GraphicsRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Disjoint rectangles give a zero width or height, not a negative one.
platform::GraphicsRect common(const platform::GraphicsRect& a, const platform::GraphicsRect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

}  // namespace

KRDocumentTableSheetOutputTable::KRDocumentTableSheetOutputTable(DataDocumentTable_Import& controller)
    : platform::TableView({"#"}), controller_(controller) {
    setDataSource(this);
}

int64_t KRDocumentTableSheetOutputTable::numberOfRowsInTableView(platform::TableView&) {
    return controller_.numberOfRows();
}

std::string KRDocumentTableSheetOutputTable::tableViewObjectValue(platform::TableView&, const std::string& column,
                                                                  int64_t row) {
    // Data columns are identified by a decimal number from "0", while the controller's cell 0 is
    // the row number; column "0" therefore reads cell 1. An identifier that is neither "#" nor a
    // number makes stoll throw.
    return controller_.cellText(row, column == "#" ? 0 : std::stoll(column) + 1);
}

void KRDocumentTableSheetOutputTable::tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell,
                                                               const std::string& column, int64_t row) {
    // The number column has no entry behind it, and its identifier could not be parsed as a
    // number.
    if (column != "#") controller_.willDisplayCell(cell, std::stoll(column), row);
}

void KRDocumentTableSheetOutputTable::setHeaderTitles(std::vector<std::string> titles) {
    headerTitles_ = std::move(titles);
    ++headerRedraws_;
    setNeedsDisplay();
}

void KRDocumentTableSheetOutputTable::tableViewSelectionDidChange(platform::TableView&) {
    const auto& rows = selectedRowIndexes();
    // A single selected row keeps its outline, since mouseDownAt reports the click before it
    // selects the row. An empty selection also leaves the outline alone.
    if (!rows.empty() && rows.size() != 1 && controller_.overlayView()) controller_.overlayView()->drawOutline({});
}

KRDocumentTableSheetOutputTable::~KRDocumentTableSheetOutputTable() {
    setDataSource(nullptr);
    // The menu is shared and may outlive the table, so its items are cut off from their targets
    // here.
    if (popped_)
        for (const auto& item : popped_->items()) item->setTarget(nullptr);
}

platform::GraphicsRect KRDocumentTableSheetOutputTable::rectOfColumn(int column) const {
    if (column < 0 || column >= numberOfColumns()) return {};
    // The first column has its own width, so the others are offset by it: column 2 starts at 50 +
    // 70 = 120.
    const double x = column == 0 ? 0 : kNumberColumnWidth + (column - 1) * kColumnWidth;
    return {x, 0, column == 0 ? kNumberColumnWidth : kColumnWidth, double(controller_.numberOfRows()) * kRowHeight};
}

platform::GraphicsRect KRDocumentTableSheetOutputTable::rectOfRow(int64_t row) const {
    // The width is that of the columns together, not of the view. The row is not checked against
    // the record count, which lets callers use row 0 for the width even when there are no records.
    const double width = kNumberColumnWidth + std::max(0, numberOfColumns() - 1) * kColumnWidth;
    return {0, double(row) * kRowHeight, width, kRowHeight};
}

int KRDocumentTableSheetOutputTable::columnAtPoint(double x) const {
    if (x < 0) return -1;
    if (x < kNumberColumnWidth) return 0;
    // At x = 130 this is 1 + int(80 / 70) = 2. The space to the right of the last column answers
    // -1.
    const int column = 1 + int((x - kNumberColumnWidth) / kColumnWidth);
    return column < numberOfColumns() ? column : -1;
}

int64_t KRDocumentTableSheetOutputTable::rowAtPoint(double y) const {
    // Tested before the cast, which would truncate a y just above the first row to row 0.
    if (y < 0) return -1;
    const auto row = int64_t(y / kRowHeight);
    return row < controller_.numberOfRows() ? row : -1;
}

std::shared_ptr<platform::Menu> KRDocumentTableSheetOutputTable::mouseDownAt(double x, double y,
                                                                            const platform::Event& event) {
    const int column = columnAtPoint(x);
    const int64_t row = rowAtPoint(y);
    std::shared_ptr<platform::Menu> menu;
    // Column 0 is the row number and -1 is outside; neither has a field to outline or a menu to
    // offer.
    if (column > 0 && row >= 0) {
        const bool contextual = event.type == platform::EventType::RightMouseDown ||
                                event.has(platform::ModifierFlags::kControl);
        if (contextual) {
            menu = controller_.contextMenuForRow(row, column);
            // Kept so that the destructor can reach the items; a plain click leaves the earlier
            // menu in place.
            popped_ = menu;
        } else {
            controller_.clickedOnRow(row, column);
        }
    }
    // Then the table's own handling: the row is selected.
    if (shouldSelectRow(row)) selectRowIndexes({row}, false);
    return menu;
}

const KRDocumentTableSheetOutputTable::Hatch& KRDocumentTableSheetOutputTable::hatchPattern() {
    HatchCache& cache = hatchCache();
    const bool dark = platform::Application::usingDarkMode();
    // Rebuilt on the first use and when the appearance differs from the cached one. The returned
    // reference points into the cache, so its contents change with a later rebuild.
    if (!cache.made || cache.hatch.dark != dark) {
        cache.hatch.dark = dark;
        cache.hatch.white = dark ? 0.8 : 0.2;
        cache.hatch.alpha = 0.3;
        // Each pair is one diagonal, such as (-12, -3) to (6, 15). The lines lie 6 apart in x and
        // run 3 past the tile's lower and upper edges, so repeated tiles join without gaps.
        cache.hatch.segments = {{-12, -3}, {6, 15}, {-6, -3}, {12, 15}, {0, -3}, {18, 15}, {6, -3}, {24, 15}};
        cache.made = true;
        ++cache.count;
    }
    return cache.hatch;
}

int KRDocumentTableSheetOutputTable::hatchPatternsMade() { return hatchCache().count; }

KRDocumentTableSheetOutputTable::Decorations KRDocumentTableSheetOutputTable::decorationsIn(
    const platform::GraphicsRect& area) const {
    Decorations out;
    out.width = rectOfRow(0).width;
    // Starts at 1 because the "#" column cannot be excluded and its identifier is not a number.
    for (int c = 1; c < numberOfColumns(); ++c) {
        const platform::GraphicsRect r = rectOfColumn(c);
        if (!meets(r, area)) continue;
        if (!controller_.includeTableColumn(std::stoll(columnIdentifiers()[size_t(c)]))) out.hatched.push_back(common(r, area));
    }
    const int64_t rows = controller_.numberOfRows();
    const int64_t first = std::max<int64_t>(0, int64_t(std::floor(area.y / kRowHeight)));
    for (int64_t row = first; row < rows && double(row) * kRowHeight < area.y + area.height; ++row) {
        if (controller_.includeTableRow(row)) continue;
        const platform::GraphicsRect r = rectOfRow(row);
        // Rounds to a half point so that a line one point wide fills a single row of points: row 0
        // gives 8.5 and row 1 gives 25.5.
        out.strikeY.push_back(std::round(r.height * 0.5 + r.y - 0.5) + 0.5);
    }
    return out;
}

void KRDocumentTableSheetOutputTable::drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& area) {
    namespace cells = KRDocumentTableSheetCells;
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(area);
    const double top = bounds().height - kHeaderHeight;
    const double width = rectOfRow(0).width;
    context.setFillColor(Appearance::color(InterfaceColor::HeaderBackground));
    context.fillRect({0, top, bounds().width, kHeaderHeight});
    for (int c = 0; c < numberOfColumns(); ++c) {
        const platform::GraphicsRect column = rectOfColumn(c);
        // Titles are set separately from the columns, so a column without one yet is drawn blank.
        const std::string title = size_t(c) < headerTitles_.size() ? headerTitles_[size_t(c)] : std::string();
        cells::drawText(context, title, {column.x, top, column.width - 2, kHeaderHeight},
                        Appearance::color(InterfaceColor::Text), true);
    }
    const int64_t rows = controller_.numberOfRows();
    for (int64_t row = 0; row < rows && double(row) * kRowHeight < top; ++row) {
        // Rows from the top; the box in the view's own coordinates (y up).
        const double y = top - double(row + 1) * kRowHeight;
        // Rows outside the area are skipped before their cells are prepared.
        if (y + kRowHeight < area.y || y > area.y + area.height) continue;
        if (selectedRowIndexes().count(row)) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect({0, y, width, kRowHeight});
        }
        for (int c = 0; c < numberOfColumns(); ++c) {
            const platform::GraphicsRect column = rectOfColumn(c);
            const platform::TableCell cell = preparedCell(c, row);
            const platform::GraphicsColor grey = Appearance::color(InterfaceColor::SecondaryText);
            // The box is 2 narrower than the column, which keeps clipped text off the next
            // column's grid line.
            cells::drawText(context, cell.text, {column.x, y, column.width - 2, kRowHeight},
                            c == 0 ? grey : cell.textColor, c == 0);
        }
        cells::drawGridLine(context, 0, y + 0.5, width, y + 0.5);
    }
    for (int c = 1; c < numberOfColumns(); ++c) {
        const double x = rectOfColumn(c).x + 0.5;
        // The column lines end below the last record, or at the view's bottom edge when the
        // records run past it.
        cells::drawGridLine(context, x, std::max(0.0, top - double(rows) * kRowHeight), x, top);
    }
}

void KRDocumentTableSheetOutputTable::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    // In a view 200 high, a press at y = 170 is 10 below the title strip and hits row 0; one at y
    // = 190 gives -10, lies in the strip and is ignored.
    const double fromTop = bounds().height - kHeaderHeight - at.y;
    if (fromTop < 0) return;
    mouseDownAt(at.x, fromTop, event);
    const int column = columnAtPoint(at.x);
    // The first press has already gone through mouseDownAt as a click, and so has this one. The
    // row is not tested, so it can be -1 below the last record.
    if (event.clickCount == 2 && column >= 0) {
        userDoubleClicks(column, rowAtPoint(fromTop));
        controller_.doubleClickedOnOutputTable(column);
    }
    setNeedsDisplay();
}

std::shared_ptr<platform::Menu> KRDocumentTableSheetOutputTable::menuForEvent(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const int column = columnAtPoint(at.x);
    const int64_t row = rowAtPoint(bounds().height - kHeaderHeight - at.y);
    if (column <= 0 || row < 0) return nullptr;
    // Builds the menu without changing the selection, unlike mouseDownAt, and keeps it for the
    // destructor in the same way.
    popped_ = controller_.contextMenuForRow(row, column);
    return popped_;
}

void KRDocumentTableSheetOutputTable::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    drawCells(context, common(dirty, bounds()));
    const Decorations d = decorationsIn(common(dirty, bounds()));
    const Hatch& hatch = hatchPattern();
    context.saveGState();
    // Rows run from the top, below the titles: the table is drawn flipped.
    context.translateCTM(0, bounds().height - kHeaderHeight);
    // After the shift and this flip, y = 0 is the top of the first row and grows downwards, as in
    // rectOfRow and rectOfColumn.
    context.scaleCTM(1, -1);
    for (const auto& r : d.hatched) {
        context.saveGState();
        context.beginPath();
        context.addRect(r);
        // The diagonals overhang their tile and the tiles overhang the rectangle, so without the
        // clip the hatching would spill into neighbouring columns. The inner save and restore
        // confine the clip to one rectangle.
        context.clip();
        context.setStrokeColor({hatch.white, hatch.white, hatch.white, hatch.alpha});
        context.setLineWidth(2);
        // The 12-point tile repeated over the rectangle.
        for (double ty = std::floor(r.y / 12) * 12; ty < r.y + r.height; ty += 12)
            for (double tx = std::floor(r.x / 12) * 12; tx < r.x + r.width; tx += 12) {
                // A copy is shifted because the cached segments are shared by every tile.
                std::vector<platform::GraphicsPoint> moved = hatch.segments;
                for (auto& p : moved) p = {p.x + tx, p.y + ty};
                context.strokeLineSegments(moved.data(), moved.size());
            }
        context.restoreGState();
    }
    const double grey = hatch.dark ? 0.75 : 0.33;
    context.setStrokeColor({grey, grey, grey, 1});
    context.setLineWidth(1);
    for (double y : d.strikeY) {
        const platform::GraphicsPoint line[2] = {{0, y}, {d.width, y}};
        context.strokeLineSegments(line, 2);
    }
    context.restoreGState();
}
