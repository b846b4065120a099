/*
 * Ties the scrolling of the titles and the row numbers to that of the cells. The wheel over either
 * strip is forwarded to its target, whose own scrollByWheel moves the cells and then tells the
 * controller.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableScrollViews.h"

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableAnchoring.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"

platform::GraphicsPoint KRDataTableClipView::constrainBoundsOrigin(platform::GraphicsPoint proposed) const {
    const auto* cells = dynamic_cast<const KRDataTableContentView*>(documentView());
    // Returning the present origin refuses the proposed scroll.
    if (cells && cells->draggingOntoFrame()) return {bounds().x, bounds().y};
    return ClipView::constrainBoundsOrigin(proposed);
}

KRDataTableScrollForContent::KRDataTableScrollForContent() : ScrollView(std::make_shared<KRDataTableClipView>()) {}

void KRDataTableScrollForContent::setScrollerStyle(ScrollerStyle style) {
    auto* cells = dynamic_cast<KRDataTableContentView*>(documentView());
    // The controller is reached through the document view; until a cell view with a controller is
    // in place, only the style changes.
    KRDataTable* controller = cells ? cells->controller() : nullptr;
    ScrollView::setScrollerStyle(style);
    if (controller) controller->adjustClipViewsForScrolling();
}

void KRDataTableScrollForContent::scrollByWheel(const platform::Event& event) {
    ScrollView::scrollByWheel(event);
    auto* cells = dynamic_cast<KRDataTableContentView*>(documentView());
    // Called after the base class has scrolled, so the controller reads the new bounds.
    if (KRDataTable* controller = cells ? cells->controller() : nullptr) controller->contentBoundsChanged();
}

void KRDataTableInterceptScroll::scrollByWheel(const platform::Event& event) {
    if (sendTo_) sendTo_->scrollByWheel(event);
}

void KRDataTableScrollForHeader::resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) {
    spreadsheet_anchoring::followTopEdge(*this, oldSize);
}

void KRDataTableScrollForRow::resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) {
    spreadsheet_anchoring::followBottomEdge(*this, oldSize);
}
