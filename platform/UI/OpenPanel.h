#pragma once
// A headless open panel shown as a sheet on a window: the file types it
// offers, whether several files may be chosen, and the completion called
// when the user ends it. At most one sheet is shown at a time; the user
// interface (or a test) ends it with userChooses() or userCancels().
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;
class Window;

class OpenPanel : public std::enable_shared_from_this<OpenPanel> {
public:
    static constexpr int kCancel = 0;
    static constexpr int kOK = 1;
    using Completion = std::function<void(OpenPanel& panel, int returnCode)>;

    static std::shared_ptr<OpenPanel> openPanel() { return std::make_shared<OpenPanel>(); }

    const std::vector<std::string>& allowedFileTypes() const { return types_; }
    void setAllowedFileTypes(std::vector<std::string> types) { types_ = std::move(types); }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool flag) { multiple_ = flag; }
    bool canChooseDirectories() const { return directories_; }
    void setCanChooseDirectories(bool flag) { directories_ = flag; }
    // Files may be chosen unless turned off (a panel for folders only).
    bool canChooseFiles() const { return files_; }
    void setCanChooseFiles(bool flag) { files_ = flag; }
    bool canCreateDirectories() const { return createDirectories_; }
    void setCanCreateDirectories(bool flag) { createDirectories_ = flag; }
    // The confirming button's title; empty: the panel's own.
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    // Which paths the panel lets the user pick (none set: every path; with
    // files turned off, only folders).
    using PathFilter = std::function<bool(const std::string& path)>;
    void setShouldEnablePath(PathFilter filter) { filter_ = std::move(filter); }
    bool shouldEnablePath(const std::string& path) const;
    // A view shown below the panel's own controls (not owned).
    View* accessoryView() const { return accessory_; }
    void setAccessoryView(View* view) { accessory_ = view; }
    // The chosen files (full paths), once the user confirmed.
    const std::vector<std::string>& filenames() const { return chosen_; }

    // Shows the panel as a sheet on the window (none: on no window); a sheet
    // already shown is cancelled first. The panel must be held by a shared
    // pointer (openPanel() makes it so).
    void beginSheetForWindow(std::shared_ptr<Window> window, Completion completion);
    std::shared_ptr<Window> sheetWindow() const { return window_.lock(); }

    // The sheet shown now, or none.
    static std::shared_ptr<OpenPanel> shownSheet();
    // The user confirms with these files (those the panel does not enable
    // left out, then cut to one without multiple selection; none left
    // cancels), or cancels. Nothing happens when the panel is not shown.
    void userChooses(std::vector<std::string> paths);
    void userCancels();

private:
    void end(int code);

    std::vector<std::string> types_;
    std::vector<std::string> chosen_;
    std::weak_ptr<Window> window_;
    Completion completion_;
    PathFilter filter_;
    View* accessory_ = nullptr;
    std::string prompt_;
    bool multiple_ = false;
    bool directories_ = false;
    bool files_ = true;
    bool createDirectories_ = false;
};

}  // namespace platform
