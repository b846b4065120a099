#pragma once
// A headless tab view: its tabs (each with an identifier, which may be a
// text or not) and the one shown.
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/View.h"

namespace platform {

class TabView : public View {
public:
    struct Tab {
        std::optional<std::string> identifier;  // none: an identifier that is not a text
        std::string label;
    };

    void addTab(std::optional<std::string> identifier, std::string label = {});
    int numberOfTabs() const { return static_cast<int>(tabs_.size()); }
    const Tab& tabAtIndex(int index) const { return tabs_.at(static_cast<size_t>(index)); }

    // -1 before a tab is shown.
    int indexOfSelectedTab() const { return selected_; }
    // An index outside the tabs does nothing.
    void selectTabAtIndex(int index);
    // How often the shown tab actually changed.
    int selectionChangeCount() const { return changes_; }

private:
    std::vector<Tab> tabs_;
    int selected_ = -1;
    int changes_ = 0;
};

}  // namespace platform
