#pragma once
// The spreadsheet's scroll views: the cells' clip view, which does not
// scroll while files are dragged over the cells (their drop frame stays
// put); the cells' scroll view, which re-places the views when its scroller
// style changes; a scroll view that hands its wheel events to another one
// instead of scrolling by itself (the row numbers and the titles follow the
// cells); and the scroll views of the titles and of the row numbers, which
// are such scroll views and keep their places when the container is resized.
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

// Keeps its height and its distance from the container's top, reaching to its right edge.
class KRDataTableScrollForHeader : public KRDataTableInterceptScroll {
public:
    void resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) override;
};

// Stays on the container's bottom edge at its distance from the top, never less than 3 high.
class KRDataTableScrollForRow : public KRDataTableInterceptScroll {
public:
    void resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) override;
};
