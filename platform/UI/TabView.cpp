#include "platform/UI/TabView.h"

#include "platform/UI/Event.h"

namespace platform {

double TabView::widthOfTab(const std::string& label) {
    const double wanted = 24 + 7 * static_cast<double>(label.size());
    return wanted < 48 ? 48 : wanted;
}

void TabView::addTab(std::optional<std::string> identifier, std::string label) {
    addTab(std::move(identifier), std::move(label), nullptr);
}

void TabView::addTab(std::optional<std::string> identifier, std::string label, std::shared_ptr<View> page) {
    if (page) {
        page->setFrame(contentRect());
        page->setAutoresizingMask(AutoresizingMask::kMinYMargin | AutoresizingMask::kWidthSizable);
        addSubview(page);
    }
    tabs_.push_back(Tab{std::move(identifier), std::move(label), std::move(page)});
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
    if (!showsTabs_) return all;
    const double strip = all.height < kTabStripHeight ? all.height : kTabStripHeight;
    return {all.x, all.y, all.width, all.height - strip};
}

GraphicsRect TabView::tabRect(int index) const {
    if (!showsTabs_ || index < 0 || index >= numberOfTabs()) return {};
    const GraphicsRect all = bounds();
    double x = all.x;
    for (int i = 0; i < index; ++i) x += widthOfTab(tabs_[size_t(i)].label);
    const GraphicsRect content = contentRect();
    return {x, content.y + content.height, widthOfTab(tabs_[size_t(index)].label), all.height - content.height};
}

void TabView::selectTabAtIndex(int index) {
    if (index < 0 || index >= numberOfTabs() || index == selected_) return;
    selected_ = index;
    ++changes_;
    showSelectedPage();
}

void TabView::userSelects(int index) {
    if (index < 0 || index >= numberOfTabs()) return;
    selectTabAtIndex(index);
    setNeedsDisplay();
    if (didSelect_) didSelect_(*this, index);
}

void TabView::mouseDown(const Event& event) {
    const GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    for (int i = 0; i < numberOfTabs(); ++i) {
        const GraphicsRect tab = tabRect(i);
        if (at.x >= tab.x && at.x < tab.x + tab.width && at.y >= tab.y && at.y < tab.y + tab.height) {
            userSelects(i);
            return;
        }
    }
    View::mouseDown(event);
}

void TabView::showSelectedPage() {
    for (int i = 0; i < numberOfTabs(); ++i)
        if (const std::shared_ptr<View>& page = tabs_[size_t(i)].page) page->setHidden(i != selected_);
}

}  // namespace platform
