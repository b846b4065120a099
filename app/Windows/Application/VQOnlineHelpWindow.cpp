#include "app/Windows/Application/VQOnlineHelpWindow.h"

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Workspace/Workspace.h"

VQOnlineHelpWindow::VQOnlineHelpWindow(VQAmbrelApp& app) : app_(app), window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Help");
    backButton_.setEnabled(false);
    forwardButton_.setEnabled(false);
}

bool VQOnlineHelpWindow::loadAddress(const std::string& address) {
    if (!VQAmbrelApp::initialRequestFor(address).identifier) return false;
    const std::optional<std::string> request = app_.requestToSend(address);
    if (!request) return false;
    startLoad(*request, std::nullopt);
    return true;
}

void VQOnlineHelpWindow::goBack() {
    if (canGoBack()) startLoad(history_[current_ - 1], current_ - 1);
}

void VQOnlineHelpWindow::goForward() {
    if (canGoForward()) startLoad(history_[current_ + 1], current_ + 1);
}

void VQOnlineHelpWindow::reloadWebView() {
    if (!history_.empty()) startLoad(history_[current_], current_);
}

void VQOnlineHelpWindow::openPageInBrowser() const {
    if (presentURL_) platform::Workspace::openURL(*presentURL_);
}

void VQOnlineHelpWindow::newWindowAction(const std::string& address) { app_.newWindowRequest(address); }

void VQOnlineHelpWindow::startLoad(const std::string& request, std::optional<size_t> historyEntry) {
    didStartProvisionalLoad(request, true);
    pendingEntry_ = historyEntry;
}

void VQOnlineHelpWindow::didStartProvisionalLoad(const std::string& request, bool mainFrame) {
    if (!mainFrame) return;
    presentURL_ = request;
    indicatorAnimating_ = true;
    pendingEntry_.reset();
}

void VQOnlineHelpWindow::didReceiveTitle(const std::string& title, bool mainFrame) {
    if (mainFrame) window_->setTitle(title);
}

void VQOnlineHelpWindow::didFinishLoad(bool mainFrame) {
    if (!mainFrame) return;
    const bool loading = indicatorAnimating_;
    indicatorAnimating_ = false;
    if (loading && pendingEntry_) {
        current_ = *pendingEntry_;
    } else if (loading && presentURL_) {
        // A new page: what lay ahead of the one shown is forgotten.
        if (!history_.empty()) history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, history_.end());
        history_.push_back(*presentURL_);
        current_ = history_.size() - 1;
    }
    pendingEntry_.reset();
    backButton_.setEnabled(canGoBack());
    forwardButton_.setEnabled(canGoForward());
}

void VQOnlineHelpWindow::didFailProvisionalLoad(bool mainFrame) {
    if (!mainFrame) return;
    indicatorAnimating_ = false;
    pendingEntry_.reset();
}
