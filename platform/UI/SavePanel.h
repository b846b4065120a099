#pragma once
// A headless save panel shown as a sheet on a window: the file types it
// writes, the name it proposes, and the completion called when the user
// ends it. At most one save sheet is shown at a time; the user interface
// (or a test) ends it with userChooses() or userCancels().
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;
class Window;

class SavePanel : public std::enable_shared_from_this<SavePanel> {
public:
    static constexpr int kCancel = 0;
    static constexpr int kOK = 1;
    using Completion = std::function<void(SavePanel& panel, int returnCode)>;

    static std::shared_ptr<SavePanel> savePanel() { return std::make_shared<SavePanel>(); }

    // The first type is the one a chosen name without any of them is given.
    const std::vector<std::string>& allowedFileTypes() const { return types_; }
    void setAllowedFileTypes(std::vector<std::string> types) { types_ = std::move(types); }
    const std::string& nameFieldStringValue() const { return proposedName_; }
    void setNameFieldStringValue(std::string name) { proposedName_ = std::move(name); }
    // A view shown below the panel's own controls (not owned).
    View* accessoryView() const { return accessory_; }
    void setAccessoryView(View* view) { accessory_ = view; }
    // The chosen path (full), once the user confirmed; empty otherwise.
    const std::string& filename() const { return chosen_; }

    // Shows the panel as a sheet on the window (none: on no window); a save
    // sheet already shown is cancelled first. The panel must be held by a
    // shared pointer (savePanel() makes it so).
    void beginSheetForWindow(std::shared_ptr<Window> window, Completion completion);
    std::shared_ptr<Window> sheetWindow() const { return window_.lock(); }

    // The save sheet shown now, or none.
    static std::shared_ptr<SavePanel> shownSheet();
    // The user confirms this path (given the first allowed type's extension
    // when it has none of them), or cancels. Nothing happens when the panel
    // is not shown; an empty path cancels.
    void userChooses(std::string path);
    void userCancels();

private:
    void end(int code);

    std::vector<std::string> types_;
    std::string proposedName_;
    std::string chosen_;
    std::weak_ptr<Window> window_;
    Completion completion_;
    View* accessory_ = nullptr;
};

}  // namespace platform
