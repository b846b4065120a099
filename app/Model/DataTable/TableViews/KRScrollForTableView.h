#pragma once
// The scroll view around a cell-based data table; a click only goes to the
// standard scroll view. It tells its table when the user starts scrolling
// it (the wheel or touchpad: kind 1; dragging the scroller: kind 2), each
// move of the clip view while the scroll lasts, and when the scroll ends:
// the scroller's release, or no wheel event for a short rest. Its timer
// runs on the main run loop (a test drives it with the loop's test clock).
// Its scroller lies over the right edge of the cells.
#include <memory>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/ScrollView.h"

class KRDecoratedTableView;
class KRTableScroller;

class KRScrollForTableView : public platform::ScrollView {
public:
    static constexpr int kWheelScroll = 1;
    static constexpr int kScrollerScroll = 2;
    // A wheel scroll ends this long after its last event.
    static constexpr double kWheelRestSeconds = 0.2;

    KRScrollForTableView();
    ~KRScrollForTableView() override;
    KRScrollForTableView(const KRScrollForTableView&) = delete;
    KRScrollForTableView& operator=(const KRScrollForTableView&) = delete;

    void mouseDown(const platform::Event& event) override { platform::ScrollView::mouseDown(event); }
    void scrollByWheel(const platform::Event& event) override;

    // The user presses the vertical scroller, drags it so that the document
    // shows from y (document coordinates) and lets it go.
    void scrollerPressed();
    void scrollerDraggedTo(double y);
    void scrollerReleased();

    // The kind of the scroll under way, 0 for none.
    int scrollKind() const { return kind_; }
    KRTableScroller& scroller() const { return *scroller_; }

private:
    KRDecoratedTableView* table() const;
    void begin(int kind);
    void moved();
    void end();
    void cancelRest();

    std::shared_ptr<KRTableScroller> scroller_;
    int kind_ = 0;
    platform::RunLoop::Token rest_ = 0;
};
