#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"

#include <algorithm>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Foundation/Views/KRHelpNoteView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/Settings/Settings.h"

KRDataTableHelpNote::KRDataTableHelpNote(KRDataTable& owner) : owner_(owner) {
    setFrame({0, 0, 320, 120});
    keepShowing_ = button("Show help notes for new documents", kTurnOff, {10, 10, 300, 18});
    keepShowing_->setImageName("Check Box");
    keepShowing_->setState(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey) ? platform::Button::kOn
                                                                           : platform::Button::kOff);
    onlineHelp_ = button("Online Help", kOnlineHelp, {10, 40, 95, 24});
    examples_ = button("Examples", kExamples, {112, 40, 95, 24});
    manual_ = button("Manual", kManual, {214, 40, 95, 24});
}

KRDataTableHelpNote::~KRDataTableHelpNote() {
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
    // A note with a thin border: pale yellow in the light look, a dark ochre in the dark one.
    context.saveGState();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::NoteBackground));
    context.fillRect(bounds());
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::NoteFrame));
    context.setLineWidth(1);
    context.beginPath();
    context.addRect({0.5, 0.5, width() - 1, height() - 1});
    context.strokePath();
    drawText(context);
    context.restoreGState();
}

void KRDataTableHelpNote::drawText(platform::GraphicsContext& context) const {
    // What to do first, above the buttons, in the interface font: smaller
    // where the desktop's size would not let it fit.
    const std::string& text = KRHelpNoteView::textFor("Help for new users");
    const platform::GraphicsRect box{kTextInset, kTextBottom, width() - 2 * kTextInset, height() - kTextBottom - 6};
    if (text.empty() || box.width <= 0 || box.height <= 0) return;
    // (The sizes asked for grow with the desktop's; the smallest is in points as drawn.)
    const double smallest = kSmallestTextSize / std::max(platform::Appearance::textScale(), 1e-3);
    platform::GraphicsFont::Ptr font;
    for (double size = kTextSize; size >= smallest; size -= 0.25) {
        font = platform::Appearance::interfaceFont(size);
        if (font && platform::GraphicsContext::measureWrappedTextHeight(text, *font, box.width) <= box.height) break;
    }
    if (!font) return;
    // What still does not fit stays off the buttons.
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::Text));
    context.showWrappedText(text, *font, box);
    context.restoreGState();
}
