#pragma once
// A headless path control: the file path it shows (none when empty), its
// action, sent when the user picks another path in it, and its double
// action, sent on a double click.
#include <optional>
#include <string>
#include <utility>

#include "platform/UI/Control.h"

namespace platform {

class PathControl : public Control {
public:
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::string& doubleAction() const { return doubleAction_; }
    void setDoubleAction(std::string action) { doubleAction_ = std::move(action); }

    // The user picks a path in the control (as from its pop-up of folders).
    void userPicks(std::string path) {
        path_ = std::move(path);
        sendAction();
    }
    // The user double-clicks the control.
    void doubleClick() {
        if (target() && !doubleAction_.empty()) target()->performAction(doubleAction_, *this);
    }

private:
    std::optional<std::string> path_;
    std::string doubleAction_;
};

}  // namespace platform
