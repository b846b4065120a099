/*
 * Lays out a strip of tabs in rows, shows the selected tab's page and hides the others, and can
 * resize the view to fit that page. Tab positions are recomputed from the labels and the current
 * width on each request, so drawing areas and hit tests share one layout. Clicks and arrow keys go
 * through userSelects, which selects and then tells the owner; selectTabAtIndex alone is silent
 * about the selection. Both lead to showSelectedPage and fitToShownPage, which may still report a
 * change of height.
 */
#include "platform/UI/TabView.h"

#include <algorithm>

#include "platform/UI/Event.h"

namespace platform {

double TabView::widthOfTab(const std::string& label) {
    // Four characters want 24 + 28 = 52 points; three want 45 and get the minimum of 48.
    const double wanted = 24 + 7 * static_cast<double>(label.size());
    return wanted < 48 ? 48 : wanted;
}

void TabView::addTab(std::optional<std::string> identifier, std::string label) {
    addTab(std::move(identifier), std::move(label), nullptr);
}

std::vector<GraphicsRect> TabView::tabPlaces(const std::vector<std::string>& labels, double width) {
    std::vector<GraphicsRect> places;
    double x = 0, row = 0;
    for (const std::string& label : labels) {
        const double w = widthOfTab(label);
        // The x > 0 test keeps a tab wider than the view in the row it starts, instead of leaving
        // an empty row above it. Three tabs of 60 in a width of 130 give two rows: 0 and 60 in the
        // first, 0 in the second.
        if (x > 0 && x + w > width) {
            x = 0;
            ++row;
        }
        places.push_back({x, row * kTabRowHeight, w, kTabRowHeight});
        x += w;
    }
    return places;
}

double TabView::stripHeight(const std::vector<std::string>& labels, double width) {
    const std::vector<GraphicsRect> places = tabPlaces(labels, width);
    // Rows only go down, so the last tab lies in the lowest one and its lower edge is the strip's
    // height.
    return places.empty() ? 0 : places.back().y + kTabRowHeight;
}

std::vector<std::string> TabView::labels() const {
    std::vector<std::string> all;
    for (const Tab& tab : tabs_) all.push_back(tab.label);
    return all;
}

double TabView::stripHeight() const { return showsTabs_ ? stripHeight(labels(), width()) : 0; }

void TabView::addTab(std::optional<std::string> identifier, std::string label, std::shared_ptr<View> page) {
    // Read before placePages() resizes the page, since this is the height a fitting tab view
    // returns to.
    const double pageHeight = page ? page->height() : 0;
    if (page) {
        page->setAutoresizingMask(AutoresizingMask::kMinYMargin | AutoresizingMask::kWidthSizable);
        addSubview(page);
    }
    tabs_.push_back(Tab{std::move(identifier), std::move(label), std::move(page), pageHeight});
    // The strip may have grown a row: every page under it again.
    placePages();
    // The first tab opens by itself, without counting as a change or calling didSelect_.
    if (selected_ < 0) selected_ = 0;
    showSelectedPage();
}

int TabView::indexOfTabWithIdentifier(const std::string& identifier) const {
    for (int i = 0; i < numberOfTabs(); ++i)
        if (tabs_[size_t(i)].identifier == identifier) return i;
    return -1;
}

GraphicsRect TabView::contentRect() const {
    const GraphicsRect all = bounds();
    // A strip taller than the view leaves pages of height zero, not a negative one.
    const double strip = std::min(stripHeight(), all.height);
    return {all.x, all.y, all.width, all.height - strip};
}

GraphicsRect TabView::tabRect(int index) const {
    if (!showsTabs_ || index < 0 || index >= numberOfTabs()) return {};
    const GraphicsRect place = tabPlaces(labels(), width())[size_t(index)];
    const GraphicsRect all = bounds();
    // The strip's rows from the top down (the view's y grows upward).
    return {all.x + place.x, all.y + all.height - place.y - place.height, place.width, place.height};
}

void TabView::selectTabAtIndex(int index) {
    if (index < 0 || index >= numberOfTabs() || index == selected_) return;
    selected_ = index;
    ++changes_;
    showSelectedPage();
}

void TabView::userSelects(int index) {
    if (index < 0 || index >= numberOfTabs()) return;
    // Does nothing for the tab already open, yet the owner is still told below. Selecting first
    // lets the callback find the new tab in place.
    selectTabAtIndex(index);
    setNeedsDisplay();
    if (didSelect_) didSelect_(*this, index);
}

void TabView::mouseDown(const Event& event) {
    const GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    for (int i = 0; i < numberOfTabs(); ++i) {
        const GraphicsRect tab = tabRect(i);
        // Left and lower edges count, right and upper do not, so a point shared by two tabs picks
        // one. With the tabs hidden, tabRect() is empty and matches nothing, and the press goes on
        // to View.
        if (at.x >= tab.x && at.x < tab.x + tab.width && at.y >= tab.y && at.y < tab.y + tab.height) {
            userSelects(i);
            return;
        }
    }
    View::mouseDown(event);
}

void TabView::keyDown(const Event& event) {
    const bool left = event.keyCode == KeyCode::kLeftArrow, right = event.keyCode == KeyCode::kRightArrow;
    if (!showsTabs_ || (!left && !right) || event.modifierFlags != 0)
        return View::keyDown(event);
    const int index = selected_ + (left ? -1 : 1);
    // At either end the arrow is swallowed: nothing is selected, and the key is not passed on.
    if (index >= 0 && index < numberOfTabs()) userSelects(index);
}

void TabView::showSelectedPage() {
    for (int i = 0; i < numberOfTabs(); ++i)
        if (const std::shared_ptr<View>& page = tabs_[size_t(i)].page) page->setHidden(i != selected_);
    fitToShownPage();
}

void TabView::setFitsShownPage(bool flag) {
    fitsShownPage_ = flag;
    fitToShownPage();
}

double TabView::heightShowing(int index) const {
    if (index < 0 || index >= numberOfTabs()) return 0;
    // Without fitting, the strip and the content area simply add up to the strip and whatever the
    // view has left.
    return stripHeight() + (fitsShownPage_ ? tabs_[size_t(index)].pageHeight : contentRect().height);
}

void TabView::fitToShownPage() {
    if (!fitsShownPage_ || selected_ < 0) return;
    // A strip of 26 and a page of 100 want 126; a view 200 tall then gets grown = -74 and shrinks.
    const double grown = heightShowing(selected_) - height();
    if (grown == 0) return;
    growKeepingTop(*this, grown);
    // The new height moved the strip's underside, so pages are placed again before the owner hears
    // of it and may lay out around them.
    placePages();
    if (didResize_) didResize_(*this, grown);
}

void TabView::growKeepingTop(View& view, double grown) {
    // Copied before the frame changes, because the siblings are compared with the old bottom edge.
    // With y 100, height 50 and grown 20 the frame becomes y 80, height 70: the top stays at 150.
    const GraphicsRect was = view.frame();
    // The top edge stays (y grows upward); what lay under the bottom edge follows it.
    view.setFrame({was.x, was.y - grown, was.width, was.height + grown});
    if (View* holder = view.superview())
        for (const std::shared_ptr<View>& other : holder->subviews()) {
            // The view itself has already moved. A sibling follows if its top is at most half a
            // point above the old bottom edge, so one that touches it inexactly still counts.
            if (other.get() == &view) continue;
            const GraphicsRect place = other->frame();
            if (place.y + place.height <= was.y + 0.5) other->setFrameOrigin({place.x, place.y - grown});
        }
}

void TabView::placePages() {
    const GraphicsRect under = contentRect();
    for (const Tab& tab : tabs_) {
        if (!tab.page) continue;
        // A page of its own height hangs from the strip's underside.
        if (fitsShownPage_)
            tab.page->setFrame({under.x, under.y + under.height - tab.pageHeight, under.width, tab.pageHeight});
        else
            tab.page->setFrame(under);
    }
}

}  // namespace platform
