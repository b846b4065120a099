#include "app/Foundation/Views/KRHelpNoteView.h"

#include <map>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Settings/Settings.h"

namespace {

const std::map<std::string, std::string>& noteTexts() {
    static const std::map<std::string, std::string> texts{
        {"Help for new users",
         "Type or paste numbers into the table, or drop a data file here. Each column holds one "
         "variable; the plus button adds columns of other kinds."},
        {"Help for new users Variables",
         "Variables, sliders, colour schemes and other definitions live here. Add one with the plus "
         "button and use its name in expressions."},
        {"Help for new users Commands",
         "Select columns in the table, then add a plot with the buttons above. Each command draws "
         "one part of the graph; drag them to change the drawing order."},
    };
    return texts;
}

constexpr double kAlertWidth = 320;

}  // namespace

const std::string& KRHelpNoteView::textFor(const std::string& layout) {
    static const std::string none;
    auto it = noteTexts().find(layout);
    return it == noteTexts().end() ? none : it->second;
}

std::shared_ptr<KRHelpNoteView> KRHelpNoteView::create(const std::string& layout) {
    auto it = noteTexts().find(layout);
    if (it == noteTexts().end()) return nullptr;
    return std::shared_ptr<KRHelpNoteView>(new KRHelpNoteView(layout, it->second));
}

KRHelpNoteView::KRHelpNoteView(std::string layout, std::string text)
    : layout_(std::move(layout)), text_(std::move(text)), switch_(std::make_shared<platform::Button>()) {
    setFrame({0, 0, kWidth, kHeight});
    switch_->setTitle("Show help notes for new documents");
    switch_->setState(platform::Settings::boolean(kShowNotesKey) ? platform::Button::kOn : platform::Button::kOff);
    switch_->setTarget(this);
    switch_->setAction("turnAutomaticPostItsOff:");
    switch_->setFrame({10, kHeight - 30, kWidth - 20, 20});
    addSubview(switch_);
}

void KRHelpNoteView::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "turnAutomaticPostItsOff:") showNotesSwitched(dynamic_cast<platform::Button*>(&sender));
}

void KRHelpNoteView::showNotesSwitched(platform::Button* control) {
    const bool on = control && control->state() != platform::Button::kOff;
    KRFloatingAlert::createAlertWithStringForViewWidth(
        on ? "Will continue to show help notes for new documents."
           : "The help notes will not show up for new documents.\nYou can toggle here or under the Help menu.",
        control, kAlertWidth);
    platform::Settings::setBool(kShowNotesKey, on);
}
