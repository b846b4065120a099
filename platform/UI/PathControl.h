#pragma once
// A headless path control: the file path it shows (none when empty), its
// action, sent when the user picks another path in it or clicks one of its
// components, and its double action, sent on a double click. The path is
// shown as its components, from the outermost folder to the file.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/Event.h"

namespace platform {

class PathControl : public Control {
public:
    // One component of the path: its name and the path up to and with it.
    struct Component {
        std::string name;
        std::string path;
        bool operator==(const Component&) const = default;
    };

    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::string& doubleAction() const { return doubleAction_; }
    void setDoubleAction(std::string action) { doubleAction_ = std::move(action); }

    // The components of the path, outermost first: "/" for the root
    // alone, the names between the slashes otherwise (empty ones, as of a
    // doubled or trailing slash, left out). None without a path.
    std::vector<Component> components() const;
    // The component the user clicked last (an index of components()).
    std::optional<size_t> clickedComponent() const { return clicked_; }

    // The user picks a path in the control (as from its pop-up of folders).
    void userPicks(std::string path) {
        path_ = std::move(path);
        sendAction();
    }
    // The user double-clicks the control.
    void doubleClick() {
        if (target() && !doubleAction_.empty()) target()->performAction(doubleAction_, *this);
    }
    // The user presses a component (the event's click count tells a double
    // click): noted as the clicked one, then the press is the control's.
    void userClicksComponent(size_t index, const Event& event) {
        clicked_ = index;
        mouseDown(event);
    }
    // A single click sends the action (the path unchanged, the clicked
    // component noted), a double click the double action.
    void mouseDown(const Event& event) override {
        if (!isEnabled()) return;
        if (event.clickCount >= 2) doubleClick();
        else sendAction();
    }

private:
    std::optional<std::string> path_;
    std::string doubleAction_;
    std::optional<size_t> clicked_;
};

}  // namespace platform
