/*
 * Runs one sheet at a time: beginSheetForWindow() puts the panel in a shared slot, and
 * userChooses() or userCancels() ends it through end(), which empties the slot and calls the
 * completion with the code. Both do nothing unless this panel is in the slot.
 */
#include "platform/UI/OpenPanel.h"

#include <filesystem>

namespace platform {

namespace {
std::shared_ptr<OpenPanel>& shown() {
    static std::shared_ptr<OpenPanel> panel;
    return panel;
}
}  // namespace

void OpenPanel::beginSheetForWindow(std::shared_ptr<Window> window, Completion completion) {
    // This comes before the new completion is stored, so a panel begun again while shown first
    // ends its earlier run with kCancel.
    if (auto other = shown()) other->userCancels();
    window_ = window;
    completion_ = std::move(completion);
    chosen_.clear();
    shown() = weak_from_this().lock();
}

bool OpenPanel::shouldEnablePath(const std::string& path) const {
    if (!files_) {
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) return false;
    }
    return !filter_ || filter_(path);
}

std::shared_ptr<OpenPanel> OpenPanel::shownSheet() { return shown(); }

void OpenPanel::userChooses(std::vector<std::string> paths) {
    if (shown().get() != this) return;
    std::erase_if(paths, [this](const std::string& path) { return !shouldEnablePath(path); });
    if (paths.empty()) return userCancels();
    if (!multiple_ && paths.size() > 1) paths.resize(1);
    chosen_ = std::move(paths);
    end(kOK);
}

void OpenPanel::userCancels() {
    if (shown().get() != this) return;
    chosen_.clear();
    end(kCancel);
}

void OpenPanel::end(int code) {
    // The panel stays alive for its completion.
    std::shared_ptr<OpenPanel> keep = std::move(shown());
    // Slot and completion are both emptied before the call, so the completion may begin this panel
    // again.
    Completion completion = std::move(completion_);
    if (completion) completion(*this, code);
}

}  // namespace platform
