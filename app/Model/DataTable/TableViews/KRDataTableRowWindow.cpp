/*
 * Shows a floating panel of row labels beside a table's visible part, then fades it out and closes
 * it. createForTable makes the window and enters it in a list that owns it; startTimer waits,
 * startAdjusting begins the fade and adjustTransparency carries it to the end. The end of the
 * fade, a click and the loss of the table all lead to closeImmediately, whose release drops the
 * list's entry. Timers and the delayed click hold weak references, so a pending callback does not
 * keep a window alive.
 */
#include "app/Model/DataTable/TableViews/KRDataTableRowWindow.h"

#include <algorithm>
#include <vector>

#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Model/DataTable/TableViews/KRDecoratedTableView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Appearance.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

using platform::Appearance;
using platform::GraphicsRect;
using platform::InterfaceColor;

namespace {
// The windows that keep themselves alive until they close.
std::vector<std::shared_ptr<KRDataTableRowWindow>>& openWindows() {
    static std::vector<std::shared_ptr<KRDataTableRowWindow>> windows;
    return windows;
}

constexpr double kLabelFontSize = 11;

// The delegate is the data source when there is one; a table may also have a plain data source.
std::string rowLabel(KRDecoratedTableView& table, int64_t row) {
    // The label is the first column's value. The test for columns also protects front(), which
    // needs a list that is not empty.
    if (!table.dataSource() || table.numberOfColumns() == 0) return {};
    return table.dataSource()->tableViewObjectValue(table, table.columnIdentifiers().front(), row);
}

bool answersRowLabels(const KRDecoratedTableView& table) {
    // A delegate's answer decides alone, even when the table has a data source too.
    if (table.delegate()) return table.delegate()->answersObjectValues();
    return table.dataSource() != nullptr;
}

// The last row's label is the widest where the labels are row numbers; a
// table whose last row is empty (a row for a new entry) or whose labels are
// values takes the widest of the rows in sight as well.
double widestLabel(KRDecoratedTableView& table, const GraphicsRect& visible) {
    const auto font = platform::GraphicsFont::userFont(kLabelFontSize);
    auto width = [&](int64_t row) { return platform::GraphicsContext::measureText(rowLabel(table, row), *font).width; };
    // The caller makes sure there is at least one row, so the index never falls to -1.
    double widest = width(table.numberOfRows() - 1);
    const auto [first, count] = table.rowsInRect(visible);
    for (int64_t row = first; row < first + count; ++row) widest = std::max(widest, width(row));
    return widest;
}

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}
}  // namespace

// ---- the content view ----

std::vector<std::pair<int64_t, platform::GraphicsPoint>> KRDataTableRowViewTemp::labelPlacements() const {
    std::vector<std::pair<int64_t, platform::GraphicsPoint>> placed;
    KRDecoratedTableView* table = window_.tableParent();
    if (!table) return placed;
    const platform::View* clip = table->enclosingClipView();
    const GraphicsRect visible = clip ? clip->bounds() : table->visibleRect();
    const auto [first, count] = table->rowsInRect(visible);
    for (int64_t u = first; u < first + count; ++u) {
        const double yu = table->frameOfCellAtColumnRow(0, u).y;
        // Rows further down the table get a smaller y. With a height of 210 and the visible part
        // starting at 100, a row at 100 is placed at 194 and a row at 120 at 174.
        placed.push_back({u, {13, (height() - 16) + (visible.y - yu)}});
    }
    return placed;
}

void KRDataTableRowViewTemp::drawRect(platform::GraphicsContext& context, const GraphicsRect& dirty) {
    platform::GraphicsPath background;
    background.addRoundedRect(bounds(), 10, 10);
    context.saveGState();
    context.setFillColor(Appearance::color(InterfaceColor::Shade));
    context.beginPath();
    context.addPath(background);
    context.fillPath();
    context.restoreGState();
    KRDecoratedTableView* table = window_.tableParent();
    // Once the table has let go of the window, only the background is painted.
    if (!table) return;
    const platform::GraphicsColor ink = Appearance::color(InterfaceColor::ShadeText);
    const auto style = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(kLabelFontSize),
                                                         VQColor::rgb(ink.red, ink.green, ink.blue, ink.alpha));
    auto group = VQDrawingGroup::create();
    for (const auto& [row, at] : labelPlacements())
        if (auto node = VQDrawingExpressionText::multiLineString(rowLabel(*table, row), {at.x, at.y}, style, 0, 0, 2))
            group->addObject(node);
    if (group->count() == 0) return;
    auto drawing = VQDrawingContext::createWithContext(&context);
    group->drawToCurrentContext(*drawing);
}

// ---- the window ----

std::shared_ptr<KRDataTableRowWindow> KRDataTableRowWindow::createForTable(KRDecoratedTableView& table) {
    platform::View* clip = table.enclosingClipView();
    if (!clip || !answersRowLabels(table)) return nullptr;
    const GraphicsRect frame = clip->superview()->convertRectToView(clip->frame(), nullptr);
    double width = 20;
    // Labels start at x 13, so 26 leaves 13 points on either side of the widest one: a label 30
    // wide makes a window 56 wide.
    if (table.numberOfRows() > 0) width = 26 + widestLabel(table, clip->bounds());
    std::shared_ptr<KRDataTableRowWindow> window(new KRDataTableRowWindow);
    platform::GraphicsPoint origin{frame.x, frame.y};
    if (auto parent = table.window()) {
        origin = parent->convertPointToScreen(origin);
        window->setParentWindow(parent);
    }
    // The window reaches 10 points past the clip view's left edge and 5 beyond it at both top and
    // bottom, hence the 10 added to the height.
    window->setFrame({origin.x - 10, origin.y - 5, width, frame.height + 10});
    window->setBorderless(true);
    window->setOpaque(false);
    window->setFloatingPanel(true);
    window->setShowsMenuBar(false);
    auto content = std::make_shared<KRDataTableRowViewTemp>(*window);
    content->setFrame({0, 0, width, frame.height + 10});
    window->setContentView(content);
    // This is a plain pointer, so a table that goes away first has to call setParentToNil.
    window->table_ = &table;
    // From here the list keeps the window alive, and the caller may drop the returned pointer. No
    // timer runs yet; the fade begins only after startTimer.
    openWindows().push_back(window);
    window->orderFront();
    return window;
}

size_t KRDataTableRowWindow::openWindowCount() { return openWindows().size(); }

bool KRDataTableRowWindow::isOpen(const KRDataTableRowWindow* window) {
    // Only addresses are compared, so the pointer may belong to a window that is already gone.
    return std::any_of(openWindows().begin(), openWindows().end(),
                       [&](const auto& open) { return open.get() == window; });
}

KRDataTableRowWindow::~KRDataTableRowWindow() {
    // After release the table pointer is null, so the table is not told a second time.
    if (table_) table_->floaterRemoved();
    invalidateTimer();
}

void KRDataTableRowWindow::startTimer(double secondsToGo) {
    // A pending timer or a running fade is cancelled, so a repeated call restarts the countdown.
    invalidateTimer();
    totalTime_ = secondsToGo;
    std::weak_ptr<platform::Window> self = weak_from_this();
    // The fade is part of the total time, so the wait is shorter by kFadeSeconds. A total below
    // that gives a wait of zero and not a negative one.
    timer_ = platform::RunLoop::main().scheduleTimer(seconds(std::max(0.0, secondsToGo - kFadeSeconds)), [self] {
        if (auto window = std::static_pointer_cast<KRDataTableRowWindow>(self.lock())) {
            // This timer has fired, so its id is forgotten before startAdjusting would cancel it.
            window->timer_ = 0;
            window->startAdjusting();
        }
    });
}

void KRDataTableRowWindow::startAdjusting() {
    invalidateTimer();
    startedAt_ = platform::RunLoop::main().now();
    std::weak_ptr<platform::Window> self = weak_from_this();
    timer_ = platform::RunLoop::main().scheduleTimer(
        platform::RunLoop::Clock::duration::zero(),
        [self] {
            // The locked pointer keeps the window alive until the call returns, even when the fade
            // ends and the list gives up its entry.
            if (auto window = std::static_pointer_cast<KRDataTableRowWindow>(self.lock())) window->adjustTransparency();
        },
        true);
}

void KRDataTableRowWindow::adjustTransparency() {
    const double elapsed = std::chrono::duration<double>(platform::RunLoop::main().now() - startedAt_).count();
    if (elapsed > kFadeSeconds) {
        closeImmediately();
        return;
    }
    // The alpha comes from the time elapsed and not from a count of ticks, so late ticks do not
    // lengthen the fade. Halfway through it is 0.5.
    setAlphaValue(std::clamp((kFadeSeconds - elapsed) / kFadeSeconds, 0.0, 1.0));
}

void KRDataTableRowWindow::mouseDown() { closeImmediately(); }

void KRDataTableRowViewTemp::mouseDown(const platform::Event&) {
    // The window closes once the click's delivery, which runs in it, is over.
    std::weak_ptr<platform::Window> clicked = window_.weak_from_this();
    platform::RunLoop::main().performAfterDelay(
        [clicked] {
            if (auto window = std::static_pointer_cast<KRDataTableRowWindow>(clicked.lock())) window->mouseDown();
        },
        platform::RunLoop::Clock::duration::zero());
}

void KRDataTableRowWindow::closeImmediately() {
    setParentWindow(nullptr);
    invalidateTimer();
    if (!isClosed()) close();
    // This has to stay last, because it may destroy the window.
    release();
}

void KRDataTableRowWindow::setParentToNil() {
    // Cleared first, so that closing makes no call back into the table.
    table_ = nullptr;
    closeImmediately();
}

void KRDataTableRowWindow::invalidateTimer() {
    // An id of 0 means that no timer is pending, which makes repeated calls harmless.
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void KRDataTableRowWindow::release() {
    auto& windows = openWindows();
    auto it = std::find_if(windows.begin(), windows.end(), [&](const auto& open) { return open.get() == this; });
    if (table_) table_->floaterRemoved();
    table_ = nullptr;
    // A window released before has no entry left, so closing it again stops here.
    if (it == windows.end()) return;
    // The entry may be the last owner: every caller ends with this call.
    windows.erase(it);
}
