/*
 * Builds the toolbar button and keeps the state of its popover as plain flags. A click comes in
 * through performAction, which asks for the command list's offset and passes it to
 * showWindowForButton. The options stay loaded until popoverDidClose, so a second showing without
 * a close does not load them again. Clicks inside the popover go on to the responder.
 */
#include "app/Document/KRToolbarButtonController.h"

#include <utility>

#include "app/Document/KRToolbarView.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"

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

std::shared_ptr<KRToolbarView> KRToolbarButtonController::viewForToolbarItem() {
    auto view = std::make_shared<KRToolbarView>();
    // Must come before the button's frame is set, which copies the view's 24 x 24 points.
    view->setControlSize(KRToolbarView::ControlSize::Small);
    auto button = std::make_shared<platform::Button>();
    button->setFrame({0, 0, view->width(), view->height()});
    button->setImageName(imageName_);
    button->setBordered(false);
    button->setTarget(this);
    button->setAction("showWindowForButton:");
    view->addSubview(button);
    return view;
}

void KRToolbarButtonController::performAction(const std::string& action, platform::ActionSender&) {
    // Without an offset function the offset is 0, which gives MinX.
    if (action == "showWindowForButton:") showWindowForButton(commandListOffset_ ? commandListOffset_() : 0);
}

void KRToolbarButtonController::popoverDidClose() {
    shown_ = false;
    optionsLoaded_ = false;
}

bool KRToolbarButtonController::createButtonClicked(const std::string& identifier) {
    // "addPlot" reaches the responder as "addPlot:".
    return !identifier.empty() && responder_ && responder_(identifier + ":");
}

std::optional<std::string> KRToolbarButtonController::helpAddress(const std::string& identifier) {
    if (identifier.empty()) return std::nullopt;
    std::string base = platform::Settings::string(kSupportSiteSetting);
    if (base.empty()) return std::nullopt;  // no support site configured
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The trailing slashes are gone by now, so exactly one separates base and path.
    return base + "/ambrel/knowledge-base/" + identifier + "/";
}
