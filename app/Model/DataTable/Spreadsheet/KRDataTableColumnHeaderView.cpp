/*
 * Paints the spreadsheet's title strip and turns presses, keys and drops on it into calls on the
 * controller, which owns the column geometry and the selection. Column edges come from the
 * controller unscaled and are multiplied by its font scale before they are compared with view
 * points. A press is sorted in mouseDown into menu, double click, resize or selection, and the
 * last two run their own event loops until the gesture is decided. Renaming places a text field
 * over a title; editingColumn_ and editingField_ describe that editor, and editingEnded commits it
 * while removeEditor merely discards it.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::GraphicsRect;
using spreadsheet_paint::strokeLine;
// The longest wait for one event, so that trackClick can look at the clock even while the mouse is
// still.
constexpr auto kTrackingWait = std::chrono::milliseconds(20);
constexpr auto kHoldToDrag = std::chrono::seconds(2);
constexpr double kEdgeGrip = 4;

GraphicsRect outset(const GraphicsRect& r, double d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }
}  // namespace

KRDataTableColumnHeaderView::~KRDataTableColumnHeaderView() { disconnect(); }

KRColumnLink* KRDataTableColumnHeaderView::columnOfDrag() const { return controller_ ? controller_->columnOfDragSelection() : nullptr; }

// The controller goes first, so nothing that runs while the editor is taken down can still write a
// name to the table.
void KRDataTableColumnHeaderView::disconnect() {
    controller_ = nullptr;
    if (editingField_) removeEditor();
}

GraphicsRect KRDataTableColumnHeaderView::rectOfColumn(int64_t column) const {
    if (!controller_) {
        VQMessageCenter::seriousErrorMessage("rectOfColumn: Called with nil controller");
        return {};
    }
    return controller_->columnRect(column, 0, controller_->rowHeight() + 5);
}

platform::GraphicsColor KRDataTableColumnHeaderView::lineColor() const {
    return platform::Appearance::color(platform::InterfaceColor::GridLine);
}

// ---- painting -----------------------------------------------------------------------------

void KRDataTableColumnHeaderView::drawRect(platform::GraphicsContext& context, const GraphicsRect& dirty) {
    // Before the controller has been set up its geometry is not used.
    if (!controller_ || !controller_->hasBeenSetUp()) return;
    const GraphicsRect clip = platform::intersectionRect(dirty, bounds());
    if (platform::isEmptyRect(clip)) return;
    context.saveGState();
    drawTextContent(context, clip, controller_->selectedColumns());
    const double h = controller_->rowHeight(), s = controller_->fontScale();
    const auto& levels = controller_->headerLines();
    context.setLineWidth(1);
    context.setStrokeColor(lineColor());
    // Level d has its band from 3 + h + d * h to one row height above that. With h = 20, the lines
    // of level 0 run from 23 to 43 and those of level 1 from 23 to 63.
    for (size_t d = 0; d < levels.size(); ++d)
        for (size_t p = 0; p < levels[d].size(); ++p) {
            // A group's boundary runs through its own band and every band below it.
            for (double x : {controller_->left(levels[d].first[p]) * s, controller_->right(levels[d].last[p]) * s})
                if (clip.x - 2 < x && x < platform::maxX(clip) + 2)
                    strokeLine(context, x - 0.5, 3 + h, x - 0.5, 3 + 2 * h + double(d) * h);
        }
    const KRCellTextAttributes plain = controller_->fontAttribute();
    DataDocumentTable* table = controller_->dataTable();
    context.setFillColor(plain.color);
    for (size_t d = 0; d < levels.size() && table && plain.font; ++d)
        for (size_t p = 0; p < levels[d].size(); ++p) {
            const double left = controller_->left(levels[d].first[p]) * s;
            const double right = controller_->right(levels[d].last[p]) * s;
            // Groups wholly outside the clip are skipped before their name is looked up and
            // fitted.
            if (!(platform::maxX(clip) > left && right > clip.x)) continue;
            AmbrelColumn* group = table->entryAt(levels[d].groupLocation[p]);
            if (!group) continue;
            // Within the group's own span: a long name ends in "…".
            context.showText(spreadsheet_paint::fittedText(group->displayName(), *plain.font, right - left - 6),
                             *plain.font, {left + 3, 3 + h + double(d) * h + controller_->baseLine() - 1});
        }
    // A negative position means that no insertion line is shown. It is drawn last, over titles and
    // group names, and through the full height of the strip.
    const double x = controller_->columnLine();
    if (x >= 0 && x >= clip.x && x <= platform::maxX(clip)) {
        controller_->setDraggingLineInContext(context);
        context.setLineWidth(3);
        strokeLine(context, x, 0, x, height());
    }
    context.restoreGState();
}

void KRDataTableColumnHeaderView::drawTextContent(platform::GraphicsContext& context, const GraphicsRect& rect,
                                                  const std::set<int64_t>& columns) {
    if (!controller_) {
        VQMessageCenter::seriousErrorMessage("drawTextContent:columns: Called with nil controller");
        return;
    }
    // Clipped again because this method is public and may be called without drawRect.
    const GraphicsRect clip = platform::intersectionRect(rect, bounds());
    const int64_t n = controller_->numberOfColumns();
    if (n == 0 || platform::isEmptyRect(clip)) return;
    const double h = controller_->rowHeight(), s = controller_->fontScale();
    // The first column to paint is found by bisection at the clip's left edge, so a wide table
    // isn't walked from its start.
    const int64_t f = n < 2 ? 0 : controller_->columnByBisection(clip.x);
    int64_t e = n;
    // e becomes the first column that begins at or past the clip's right edge; columns f up to but
    // not including e are in sight.
    for (int64_t j = f + 1; j < n; ++j)
        if (controller_->left(j) * s >= platform::maxX(clip)) {
            e = j;
            break;
        }
    if (!columns.empty()) {
        controller_->setHighlightColorInContext(context);
        // lower_bound skips the selected columns left of the clip, and the set's ascending order
        // lets the loop stop at e.
        for (auto it = columns.lower_bound(f); it != columns.end() && *it < e; ++it) {
            GraphicsRect r = rectOfColumn(*it);
            // The top point of the title cell stays free of the highlight.
            r.height -= 1;
            r = platform::intersectionRect(r, clip);
            if (r.height != 0) context.fillRect(r);
        }
    }
    context.setLineWidth(1);
    context.setStrokeColor(lineColor());
    // Separators stand at right edges. The edges ascend, so the loop ends at the first one past
    // the clip.
    for (int64_t c = f; c < n; ++c) {
        const double x = controller_->right(c) * s;
        if (x >= clip.x && x <= platform::maxX(clip)) strokeLine(context, x - 0.5, 2, x - 0.5, h + 3);
        if (x > platform::maxX(clip)) break;
    }
    const KRCellTextAttributes plain = controller_->fontAttribute();
    if (!plain.font) return;
    context.setFillColor(plain.color);
    const IconTable& icons = headerIcons();
    for (int64_t c = f; c < n; ++c) {
        AmbrelColumn* column = controller_->underlyingColumnFor(c);
        // A title longer than its column ends in "…" inside it, never over the next title.
        if (c != editingColumn_ && column) {
            // The text keeps 3 points free on either side: a column 80 points wide on screen
            // leaves 74 for its title.
            const double room = (controller_->right(c) - controller_->left(c)) * s - 6;
            context.showText(spreadsheet_paint::fittedText(column->name().value_or(std::string()), *plain.font, room),
                             *plain.font, {controller_->left(c) * s + 3, controller_->baseLine() + 2});
        }
        // The icon doesn't depend on the title test above, so a column being renamed still gets
        // one.
        if (column && !icons.empty()) {
            auto icon = icons.find(column->type());
            if (icon != icons.end() && icon->second) {
                const double w = icon->second->pointWidth(), ih = icon->second->pointHeight();
                // The icon sits 2 points inside the cell's right and top edges. With h = 20 the
                // cell is 25 high, so an icon 12 high starts at y = 11 and ends at 23.
                context.drawImage(*icon->second, {controller_->right(c) * s - w - 2, (h + 5) - ih - 2, w, ih});
            }
        }
        // Tested after painting, so the column that crosses the clip's right edge is still drawn.
        if (controller_->right(c) * s > platform::maxX(clip)) break;
    }
}

// ---- presses and keys ---------------------------------------------------------------------

namespace {
// One table serves every header view; it is created empty at first use, and no icons are drawn
// until setHeaderIcons fills it.
KRDataTableColumnHeaderView::IconTable& iconTable() {
    static KRDataTableColumnHeaderView::IconTable icons;
    return icons;
}
}  // namespace

const KRDataTableColumnHeaderView::IconTable& KRDataTableColumnHeaderView::headerIcons() { return iconTable(); }

void KRDataTableColumnHeaderView::setHeaderIcons(IconTable icons) { iconTable() = std::move(icons); }

std::shared_ptr<platform::Menu> KRDataTableColumnHeaderView::contextMenuAt(platform::GraphicsPoint p) {
    if (!controller_ || !controller_->dataTable()) return nullptr;
    const int64_t c = controller_->columnAtPoint(p);
    AmbrelColumn* column = c == kNotFound ? nullptr : controller_->underlyingColumnFor(c);
    if (!column) return nullptr;
    // The column's own menu, as its gear button shows it.
    menuTarget_ = std::make_shared<KRColumnMenus>(*controller_->dataTable(), *column);
    return menuTarget_->contextMenuForColumn();
}

void KRDataTableColumnHeaderView::showContextMenu(const platform::Event& event) {
    if (auto menu = contextMenuAt(convertPointFromView(event.locationInWindow, nullptr)))
        platform::Menu::popUpContextMenu(menu, this, spreadsheet_paint::kSmallControlFontSize);
}

// Edges are taken in column order, so those left of the visible part are skipped and the first one
// right of it ends the search. An edge at 100 gives a strip from 98 to 103.
std::vector<GraphicsRect> KRDataTableColumnHeaderView::resetCursorRects() const {
    std::vector<GraphicsRect> rects;
    if (!controller_ || !controller_->hasBeenSetUp()) return rects;
    const GraphicsRect v = visibleRect();
    const double s = controller_->fontScale();
    for (int64_t c = 0; c < controller_->numberOfColumns(); ++c) {
        const double x = controller_->right(c) * s;
        if (x < v.x) continue;
        if (x > platform::maxX(v)) break;
        rects.push_back({x - 2, 0, 5, height()});
    }
    return rects;
}

std::optional<platform::Cursor> KRDataTableColumnHeaderView::cursorAtPoint(platform::GraphicsPoint point) const {
    for (const GraphicsRect& edge : resetCursorRects())
        if (platform::rectContainsPoint(edge, point)) return platform::Cursor::ResizeLeftRight;
    return View::cursorAtPoint(point);
}

// The order of the tests matters: a Control-click shows the menu whatever its click count, a
// second click never starts a resize, and the edge grip wins over selecting the title beneath it.
void KRDataTableColumnHeaderView::mouseDown(const platform::Event& event) {
    if (!controller_) return VQMessageCenter::seriousErrorMessage("mouseDown: Called with nil controller");
    const int64_t n = controller_->numberOfColumns();
    if (n == 0 || !controller_->hasBeenSetUp()) return;
    const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
    if (event.has(platform::ModifierFlags::kControl)) return showContextMenu(event);
    if (event.clickCount >= 2) return doubleClick(p);
    controller_->closeAllEdits();
    const double s = controller_->fontScale();
    // The nearest right edge within the grip resizes that column.
    int64_t lo = 0, hi = n;
    // Finds the last column whose right edge, less the grip, is at or left of the press; column 0
    // if there is none. With right edges 50, 100 and 150, a press at 98 gives column 1, whose edge
    // is 2 points away, so it is resized.
    while (lo + 1 < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (p.x >= controller_->right(mid) * s - kEdgeGrip) lo = mid;
        else hi = mid;
    }
    const int64_t k = n < 2 ? 0 : lo;
    if (std::fabs(controller_->right(k) * s - p.x) < kEdgeGrip) return resizeColumn(k, p);
    if (auto w = window()) w->makeFirstResponder(this);
    auto inside = [&](int64_t c) { return c < n && controller_->left(c) * s < p.x && p.x < controller_->right(c) * s; };
    // The press may lie in column k or in the one after it: with the edges above, a press at 70
    // gives k = 0 but falls in column 1. The bound in the lambda covers k + 1 past the last
    // column.
    if (inside(k)) return trackClick(k, event);
    if (inside(k + 1)) return trackClick(k + 1, event);
}

// Waits until the press turns out to be a click or a drag. Moving more than 2 points on either
// axis, or holding for more than two seconds, starts a column drag; a release before that selects
// the column. The modifiers are those of the press, not of the release.
void KRDataTableColumnHeaderView::trackClick(int64_t column, const platform::Event& press) {
    const bool shift = press.has(platform::ModifierFlags::kShift);
    const bool command = press.has(platform::ModifierFlags::kCommand);
    const auto pressed = platform::EventTracking::gestureTime();
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kTrackingWait);
        // Checked before the test for a missing event, so a hold without any movement becomes a
        // drag too.
        if (platform::EventTracking::gestureTime() - pressed > kHoldToDrag)
            return controller_->draggingAColumnSelection(column, shift, command);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseDragged &&
            (std::fabs(next->locationInWindow.x - press.locationInWindow.x) > 2 ||
             std::fabs(next->locationInWindow.y - press.locationInWindow.y) > 2))
            return controller_->draggingAColumnSelection(column, shift, command);
        if (next->type == platform::EventType::LeftMouseUp) {
            controller_->clickedOnColumn(column);
            return controller_->addColumnToSelection(column, shift, command);
        }
    }
}

// Runs until the button is released and applies each step at once, to the grid and to the column.
// Edges here are in view points, already scaled.
void KRDataTableColumnHeaderView::resizeColumn(int64_t k, platform::GraphicsPoint pressed) {
    const double s = controller_->fontScale();
    const double left = controller_->left(k) * s;
    // The column stays about 20 to 1020 view points wide, however far the mouse goes.
    const double smallest = std::round(left + 20), largest = smallest + 1000;
    const double start = controller_->right(k) * s;
    double last = start;
    AmbrelColumn* column = controller_->underlyingColumnFor(k);
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kTrackingWait);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) break;
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        const platform::GraphicsPoint p = convertPointFromView(next->locationInWindow, nullptr);
        // The offset between press and edge is kept, so the edge doesn't jump to the mouse:
        // pressed at 98 on an edge at 100, a move to 130 gives 132.
        const double r = std::clamp(std::round(p.x - pressed.x + start), smallest, largest);
        if (r == last) continue;
        controller_->setRightEdgeOfColumn(k, r);
        controller_->fillIntoScroll();
        controller_->displayRightOf(left);
        controller_->columnWidthChanged(k);
        // The column stores its width unscaled: from left 40 to r 140 at scale 0.5 it becomes 200.
        if (column) column->setWidth((r - left) / s);
        last = r;
    }
    // The edges have moved, so the places of the resize cursor must be worked out again.
    if (auto w = window()) w->invalidateCursorRectsForView(this);
}

void KRDataTableColumnHeaderView::doubleClick(platform::GraphicsPoint p) {
    if (auto w = window()) w->makeFirstResponder(this);
    const int64_t c = controller_->columnAtPoint(p);
    if (c == kNotFound) return;
    const GraphicsRect cell = rectOfColumn(c);
    // The title cell is only rowHeight + 5 high, so a double click on the group bands above it
    // does nothing.
    if (!platform::rectContainsPoint(cell, p)) return;
    AmbrelColumn* column = controller_->underlyingColumnFor(c);
    if (!column) return;
    const KRCellTextAttributes& a = controller_->fontAttribute();
    const std::string name = column->name().value_or(std::string());
    platform::GraphicsTextExtent extent;
    if (!name.empty() && a.font) extent = platform::GraphicsContext::measureText(name, *a.font);
    const double bw = extent.ink.width, x0 = extent.ink.x;
    // The text zone: a little past the name, never into the title's last 15 points.
    const double m = bw == 0 ? cell.x + cell.width / 2 : bw < 12 ? cell.x + 15 : cell.x + x0 + bw + 3;
    // Left of the limit the name is edited, right of it the column is opened for editing through
    // the table. For a cell at 100, 80 wide, with 40 points of ink starting at 0, the limit is
    // min(165, 143) = 143. An empty name puts it at the middle, unless the 15 point margin comes
    // first.
    const double limit = std::min(cell.x + cell.width - 15, m);
    if (p.x > limit) {
        if (controller_->dataTable()) controller_->dataTable()->doubleClickedOnColumnForEditing(column);
        return;
    }
    if (column->isLocked()) return KRFloatingAlert::createAlertWithStringForViewWidth("Locked", this, 70);
    setUpEditForColumn(c);
}

void KRDataTableColumnHeaderView::keyDown(const platform::Event& event) {
    if (!controller_) return View::keyDown(event);
    switch (event.keyCode) {
        case platform::KeyCode::kRightArrow: return controller_->arrowRight(event);
        case platform::KeyCode::kLeftArrow: return controller_->arrowLeft(event);
        case platform::KeyCode::kDelete:
        case platform::KeyCode::kForwardDelete: return controller_->deleteSelection();
        case platform::KeyCode::kSpace: return controller_->hitSpaceBar();
        default: return View::keyDown(event);
    }
}

// ---- drops --------------------------------------------------------------------------------

std::vector<std::string> KRDataTableColumnHeaderView::writableTypesForPasteboard(const platform::Pasteboard&) const {
    if (!controller_) return {KRDataTable::kTableColumnsType};
    return {KRDataTable::kTableColumnsType, controller_->documentColumnType()};
}

unsigned KRDataTableColumnHeaderView::draggingEntered(platform::DraggingInfo& info) {
    // Only drags that the controller knows as its own are taken; others leave the insertion line
    // alone.
    if (!controller_ || !controller_->isOwnDragSource(info.source)) return platform::DragOperation::kNone;
    return platform::DragOperation::kGeneric;
}

unsigned KRDataTableColumnHeaderView::draggingUpdated(platform::DraggingInfo& info) {
    if (!controller_ || !controller_->isOwnDragSource(info.source)) return platform::DragOperation::kNone;
    controller_->updateColumnDivision(convertPointFromView(info.locationInWindow, nullptr));
    return platform::DragOperation::kGeneric;
}

void KRDataTableColumnHeaderView::draggingExited(platform::DraggingInfo&) {
    // draggingEnded comes through here as well, so the line goes away whether the drag leaves or
    // ends.
    if (controller_) controller_->removeColumnDraggingLine();
}

bool KRDataTableColumnHeaderView::performDragOperation(platform::DraggingInfo& info) {
    return controller_ && controller_->performDragOperation(info);
}

// ---- renaming -----------------------------------------------------------------------------

void KRDataTableColumnHeaderView::setUpEditForColumn(int64_t c) {
    // Opens an editor over the title of display column c. A read-only document answers with a
    // beep, and a column outside the table is ignored.
    if (!controller_ || !controller_->dataTable()) return;
    KRDocumentLink* document = controller_->dataTable()->document();
    if (document && document->isReadOnly()) return platform::Application::beep();
    if (c == kNotFound || c < 0 || c >= controller_->numberOfColumns()) return;
    AmbrelColumn* column = controller_->underlyingColumnFor(c);
    if (!column) return;
    // Tab and Back Tab come here with an editor still open, and it has to be finished before
    // editingField_ is overwritten below.
    controller_->closeAllEdits();
    const double h = controller_->rowHeight();
    GraphicsRect f = rectOfColumn(c);
    f.height = h;
    platform::GraphicsFont::Ptr font = controller_->fontAttribute().font;
    // At small scales the field uses the table's own font and a fixed height of 16, centred on the
    // title row: h = 12 gives y = -2. The width is scaled back up, so 40 points at scale 0.5
    // become 80.
    if (controller_->fontScale() < 0.8) {
        font = DataDocumentTable::tableFont();
        f.y += h * 0.5 - 8;
        f.height = 16;
        f.width /= controller_->fontScale();
    }
    const std::string text = column->name().value_or(std::string());
    // A long name may widen the field beyond its column, with a fifth to spare; the next line cuts
    // it off at the view's right edge.
    if (text.size() >= 2 && font) f.width = std::max(1.2 * platform::GraphicsContext::measureText(text, *font).width, f.width);
    const double w = width() < f.x + f.width ? width() - f.x : f.width;
    // From here on drawTextContent leaves out this column's title, which would otherwise show
    // around the field.
    editingColumn_ = c;
    editingField_ = std::make_shared<KRDataTableEditField>();
    editingField_->setFrame({f.x - 1, f.y + 1, w + 2, f.height + 3});
    editingField_->setFont(font);
    editingField_->setStringValue(text);
    editingField_->setDelegate(this);
    addSubview(editingField_);
    scrollRectToVisible(editingField_->frame());
    setNeedsDisplayInRect(editingField_->frame());
    editingField_->beginEditing();
    editingField_->selectText();
}

// Commits the editor's text and takes the editor down. Without an open editor it does nothing, so
// repeated calls are harmless.
void KRDataTableColumnHeaderView::editingEnded() {
    if (!editingField_ || editingColumn_ == kNotFound) return;
    // The field is moved out while the name is set, so a nested call caused by the table's change
    // finds no editor and returns. It is put back afterwards for removeEditor to detach.
    std::shared_ptr<KRDataTableEditField> field = std::move(editingField_);
    const int64_t c = editingColumn_;
    AmbrelColumn* column = controller_ ? controller_->underlyingColumnFor(c) : nullptr;
    DataDocumentTable* table = controller_ ? controller_->dataTable() : nullptr;
    // A locked column keeps its name; the same name records no step.
    if (column && table && !column->isLocked() && column->name().value_or(std::string()) != field->stringValue()) {
        // The table takes the column's location, which is looked up from the display index.
        const int64_t position = controller_->locationOfColumn()[size_t(c)];
        table->setColumnNames({{position, field->stringValue()}});
    }
    editingField_ = std::move(field);
    removeEditor();
    setNeedsDisplayInRect(outset(rectOfColumn(c), 4));
    editingColumn_ = kNotFound;
}

// Discards the editor without committing. The member is emptied first, so currentlyEditing() is
// already false during the steps below.
void KRDataTableColumnHeaderView::removeEditor() {
    std::shared_ptr<KRDataTableEditField> field = std::move(editingField_);
    if (!field) return;
    // Cleared before the abort, so that ending the edit can't call back into editingEnded.
    field->setDelegate(nullptr);
    field->abortEditing();
    field->removeFromSuperview();
}

void KRDataTableColumnHeaderView::clearUpEditing() {
    if (editingColumn_ != kNotFound && editingField_) editingEnded();
}

// Moves the editor one column to the right; setUpEditForColumn closes the current one. In the last
// column the name is committed and editing stops instead of wrapping round.
void KRDataTableColumnHeaderView::handleTab() {
    if (!editingField_ || !controller_) return;
    if (editingColumn_ + 1 < controller_->numberOfColumns()) return setUpEditForColumn(editingColumn_ + 1);
    clearUpEditing();
}

void KRDataTableColumnHeaderView::handleBackTab() {
    if (!editingField_) return;
    // Column 0 has nothing to its left, so there the name is committed and editing stops.
    if (editingColumn_ > 0) return setUpEditForColumn(editingColumn_ - 1);
    clearUpEditing();
}

void KRDataTableColumnHeaderView::handleNewLine() { clearUpEditing(); }
