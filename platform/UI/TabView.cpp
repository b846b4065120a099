#include "platform/UI/TabView.h"

namespace platform {

void TabView::addTab(std::optional<std::string> identifier, std::string label) {
    tabs_.push_back(Tab{std::move(identifier), std::move(label)});
    if (selected_ < 0) selected_ = 0;
}

void TabView::selectTabAtIndex(int index) {
    if (index < 0 || index >= numberOfTabs() || index == selected_) return;
    selected_ = index;
    ++changes_;
}

}  // namespace platform
