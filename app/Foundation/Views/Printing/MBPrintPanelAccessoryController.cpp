/*
 * Keeps one crop marks choice in step between the check box, the job's print information and the
 * stored settings. A click arrives through performAction and ends in setPrintCropMarks, which
 * writes to all three. setRepresentedObject uses the same path to load the stored choice into a
 * new job.
 */
#include "app/Foundation/Views/Printing/MBPrintPanelAccessoryController.h"

#include "platform/Settings/Settings.h"

MBPrintPanelAccessoryController::MBPrintPanelAccessoryController() : box_(std::make_unique<platform::Button>()) {
    box_->setTitle("Print Crop Marks");
    box_->setAction("changePrintCropMarks:");
    box_->setTarget(this);
}

MBPrintPanelAccessoryController::~MBPrintPanelAccessoryController() { box_->setTarget(nullptr); }

void MBPrintPanelAccessoryController::setRepresentedObject(platform::PrintInfo* info) {
    // Set first, because setPrintCropMarks below writes into this print information.
    info_ = info;
    const auto stored = platform::Settings::value(kCropMarksKey);
    // A stored value that is not a boolean counts as no choice, and true is then stored over it.
    if (stored && std::holds_alternative<bool>(*stored)) {
        setPrintCropMarks(std::get<bool>(*stored));
    } else {
        setPrintCropMarks(true);
    }
}

void MBPrintPanelAccessoryController::setPrintCropMarks(bool flag) {
    if (info_) info_->dictionary.set(kCropMarksKey, platform::PropertyList::boolean(flag));
    platform::Settings::setBool(kCropMarksKey, flag);
    box_->setState(flag ? platform::Button::kOn : platform::Button::kOff);
}

// Reads the job, not the box: with no print information this is false even when the box is on.
bool MBPrintPanelAccessoryController::printCropMarks() const { return info_ && cropMarksIn(*info_); }

bool MBPrintPanelAccessoryController::cropMarksIn(const platform::PrintInfo& info) {
    const platform::PropertyList* value = info.dictionary.get(kCropMarksKey);
    return value && value->asBool(false);
}

void MBPrintPanelAccessoryController::changePrintCropMarks(const platform::Button& box) {
    // The box's state is taken as the new choice, so it must have switched before the action is
    // sent.
    setPrintCropMarks(box.state() == platform::Button::kOn);
}

std::vector<MBPrintPanelAccessoryController::SummaryItem> MBPrintPanelAccessoryController::localizedSummaryItems()
    const {
    return {{"Print Crop Marks", printCropMarks() ? "On" : "Off"}};
}

void MBPrintPanelAccessoryController::performAction(const std::string& action, platform::ActionSender& sender) {
    // The text must match the action set in the constructor, or clicks are ignored.
    if (action != "changePrintCropMarks:") return;
    if (auto* box = dynamic_cast<platform::Button*>(&sender)) changePrintCropMarks(*box);
}
