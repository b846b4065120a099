#include "app/Document/KRToolbarButtonController.h"

#include <utility>

#include "platform/Settings/Settings.h"

KRToolbarButtonController::KRToolbarButtonController(std::string nibName, std::string imageName, Responder responder)
    : nibName_(std::move(nibName)), imageName_(std::move(imageName)), responder_(std::move(responder)) {}

void KRToolbarButtonController::showWindowForButton(double commandListXInButton) {
    // The options are loaded again after each close, so they start from their description.
    if (!optionsLoaded_) {
        optionsLoaded_ = true;
        ++loads_;
    }
    edge_ = commandListXInButton < -300 ? Edge::MaxX : Edge::MinX;
    shown_ = true;
}

void KRToolbarButtonController::popoverDidClose() {
    shown_ = false;
    optionsLoaded_ = false;
}

bool KRToolbarButtonController::createButtonClicked(const std::string& identifier) {
    return !identifier.empty() && responder_ && responder_(identifier + ":");
}

std::optional<std::string> KRToolbarButtonController::helpAddress(const std::string& identifier) {
    if (identifier.empty()) return std::nullopt;
    std::string base = platform::Settings::string(kSupportSiteSetting);
    if (base.empty()) return std::nullopt;  // no support site configured
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/ambrel/knowledge-base/" + identifier + "/";
}
