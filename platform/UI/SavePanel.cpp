/*
 * Keeps the one shown panel in a static pointer, which beginSheetForWindow() fills and end()
 * empties. Choosing and cancelling both check that pointer first, then report through the stored
 * completion.
 */
#include "platform/UI/SavePanel.h"

#include <algorithm>
#include <filesystem>

namespace platform {

namespace {
std::shared_ptr<SavePanel>& shownSavePanel() {
    static std::shared_ptr<SavePanel> panel;
    return panel;
}
}  // namespace

void SavePanel::beginSheetForWindow(std::shared_ptr<Window> window, Completion completion) {
    // The other panel's completion runs here, before this panel takes its place.
    if (auto other = shownSavePanel()) other->userCancels();
    window_ = window;
    completion_ = std::move(completion);
    chosen_.clear();
    shownSavePanel() = weak_from_this().lock();
}

std::shared_ptr<SavePanel> SavePanel::shownSheet() { return shownSavePanel(); }

void SavePanel::userChooses(std::string path) {
    if (shownSavePanel().get() != this) return;
    if (path.empty()) {
        userCancels();
        return;
    }
    if (!types_.empty()) {
        std::string extension = std::filesystem::path(path).extension().string();
        if (!extension.empty()) extension.erase(0, 1);
        // With types pdf and png, "b.png" stays as it is and "b.txt" becomes "b.txt.pdf".
        if (std::find(types_.begin(), types_.end(), extension) == types_.end()) path += "." + types_.front();
    }
    chosen_ = std::move(path);
    end(kOK);
}

void SavePanel::userCancels() {
    if (shownSavePanel().get() != this) return;
    chosen_.clear();
    end(kCancel);
}

void SavePanel::end(int code) {
    // The panel stays alive for its completion.
    std::shared_ptr<SavePanel> keep = std::move(shownSavePanel());
    // The shown pointer and the completion are emptied before the call, so the completion can show
    // this panel again.
    Completion completion = std::move(completion_);
    if (completion) completion(*this, code);
}

}  // namespace platform
