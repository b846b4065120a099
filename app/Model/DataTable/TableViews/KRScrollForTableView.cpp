/*
 * Turns wheel events and scroller drags into start, move and end calls on the table. kind_ is the
 * state they share: begin sets it, and end clears it and cancels the rest timer. A wheel scroll
 * ends by that timer and a drag by its release; wheel events during a drag count as moves of the
 * drag.
 */
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"

#include <chrono>

#include "app/Model/DataTable/TableViews/KRDecoratedTableView.h"
#include "app/Model/DataTable/TableViews/KRTableScroller.h"
#include "platform/UI/Event.h"

KRScrollForTableView::KRScrollForTableView() : scroller_(std::make_shared<KRTableScroller>(*this)) {
    // Over the clip view, along the right edge whatever the scroll view's size.
    scroller_->setFrame({-KRTableScroller::kWidth, 0, KRTableScroller::kWidth, 0});
    scroller_->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kHeightSizable);
    addSubview(scroller_);
}

// The timer's closure holds a plain pointer to this view, so it must not outlive it.
KRScrollForTableView::~KRScrollForTableView() { cancelRest(); }

KRDecoratedTableView* KRScrollForTableView::table() const {
    return dynamic_cast<KRDecoratedTableView*>(documentView());
}

void KRScrollForTableView::scrollByWheel(const platform::Event& event) {
    if (kind_ == 0) begin(kWheelScroll);
    platform::ScrollView::scrollByWheel(event);
    moved();
    // A wheel scroll goes on while its events keep coming: its end moves on with each.
    if (kind_ != kWheelScroll) return;
    // Each event restarts the wait: events at 0 and 0.1 seconds end the scroll at about 0.3.
    cancelRest();
    const auto rest = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
        std::chrono::duration<double>(kWheelRestSeconds));
    rest_ = platform::RunLoop::main().scheduleTimer(rest, [this] {
        // The timer has fired, so its token is dropped before end would try to cancel it.
        rest_ = 0;
        end();
    });
}

void KRScrollForTableView::scrollerPressed() {
    // A wheel scroll under way ends where the scroller's drag starts.
    if (kind_ != 0) end();
    begin(kScrollerScroll);
}

void KRScrollForTableView::scrollerDraggedTo(double y) {
    if (kind_ != kScrollerScroll) return;
    // The horizontal position is kept.
    contentView()->scrollToPoint({contentView()->bounds().x, y});
    moved();
}

void KRScrollForTableView::scrollerReleased() {
    if (kind_ == kScrollerScroll) end();
}

void KRScrollForTableView::begin(int kind) {
    kind_ = kind;
    if (KRDecoratedTableView* shown = table()) shown->startedAScroll(kind);
}

void KRScrollForTableView::moved() {
    scroller_->setNeedsDisplay();
    if (KRDecoratedTableView* shown = table()) shown->boundsChanged(contentView().get());
}

void KRScrollForTableView::end() {
    cancelRest();
    kind_ = 0;
    if (KRDecoratedTableView* shown = table()) shown->endedAScroll();
}

void KRScrollForTableView::cancelRest() {
    if (rest_) platform::RunLoop::main().cancel(rest_);
    rest_ = 0;
}
