/*
 * Builds the note's four buttons at fixed places with the note itself as their target, then turns
 * the action string a button sends into a call on the owner. The owner is held by reference and
 * must outlive the note.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Foundation/Views/KRHelpNoteView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/Settings/Settings.h"

KRDataTableHelpNote::KRDataTableHelpNote(KRDataTable& owner) : owner_(owner) {
    setFrame({0, 0, 320, 120});
    // Here y counts up from the note's bottom: the check box ends at 28, the row of buttons runs
    // from 40 to 64, and the text begins above them at kTextBottom, 70.
    keepShowing_ = button("Show help notes for new documents", kTurnOff, {10, 10, 300, 18});
    keepShowing_->setImageName("Check Box");
    // The setting is read once, when the note is built.
    keepShowing_->setState(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey) ? platform::Button::kOn
                                                                           : platform::Button::kOff);
    onlineHelp_ = button("Online Help", kOnlineHelp, {10, 40, 95, 24});
    examples_ = button("Examples", kExamples, {112, 40, 95, 24});
    manual_ = button("Manual", kManual, {214, 40, 95, 24});
}

KRDataTableHelpNote::~KRDataTableHelpNote() {
    // The buttons are shared and may outlive the note, so they must not keep a pointer to it.
    for (auto* b : {keepShowing_.get(), onlineHelp_.get(), examples_.get(), manual_.get()}) b->setTarget(nullptr);
}

std::shared_ptr<platform::Button> KRDataTableHelpNote::button(const std::string& title, const char* action,
                                                              platform::GraphicsRect frame) {
    auto b = std::make_shared<platform::Button>();
    b->setTitle(title);
    b->setAction(action);
    b->setTarget(this);
    b->setFrame(frame);
    addSubview(b);
    return b;
}

void KRDataTableHelpNote::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == kTurnOff) {
        // The owner is handed the button itself, so a sender of another kind is ignored.
        if (auto* control = dynamic_cast<platform::Button*>(&sender)) owner_.turnAutomaticPostItsOff(*control);
    } else if (action == kOnlineHelp) {
        owner_.showOnlineHelp();
    } else if (action == kExamples) {
        owner_.showExamples();
    } else if (action == kManual) {
        owner_.showManual();
    }
}

void KRDataTableHelpNote::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    // The face comes first because the text is painted over it. At the initial 320 by 120 the text
    // box is 300 wide and 44 high, from y 70 to 114, which leaves 6 points free at the top.
    KRHelpNoteView::drawFace(context, bounds());
    // What to do first, above the buttons.
    KRHelpNoteView::drawText(context, KRHelpNoteView::textFor("Help for new users"),
                             {kTextInset, kTextBottom, width() - 2 * kTextInset, height() - kTextBottom - 6});
}
