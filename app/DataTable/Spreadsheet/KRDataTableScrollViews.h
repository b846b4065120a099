#pragma once
// The spreadsheet's scroll views: the cells' clip view, which does not
// scroll while files are dragged over the cells (their drop frame stays
// put); the cells' scroll view, which re-places the views when its scroller
// style changes; and a scroll view that hands its wheel events to another
// one instead of scrolling by itself (the row numbers and the titles follow
// the cells).
#include "platform/UI/ScrollView.h"

class KRDataTableClipView : public platform::ClipView {
public:
    platform::GraphicsPoint constrainBoundsOrigin(platform::GraphicsPoint proposed) const override;
};

class KRDataTableScrollForContent : public platform::ScrollView {
public:
    KRDataTableScrollForContent();
    void setScrollerStyle(ScrollerStyle style) override;
    // The row numbers and the titles follow the cells.
    void scrollByWheel(const platform::Event& event) override;
};

class KRDataTableInterceptScroll : public platform::ScrollView {
public:
    // Not owned: a sibling in the same container.
    void setSendTo(platform::ScrollView* target) { sendTo_ = target; }
    platform::ScrollView* sendTo() const { return sendTo_; }
    void scrollByWheel(const platform::Event& event) override;

private:
    platform::ScrollView* sendTo_ = nullptr;
};
