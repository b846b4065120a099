/*
 * Draws the small help cards and keeps their switch in step with a user default. The table of
 * texts decides which notes exist: a note is made only for a layout name found there, and its
 * switch reports back through an action string. Face, text and switch handling are static, so they
 * also work without a note object. A click goes from the action to the alert, then into the stored
 * setting.
 */
#include "app/Foundation/Views/KRHelpNoteView.h"

#include <algorithm>
#include <map>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/Settings/Settings.h"

namespace {

const std::map<std::string, std::string>& noteTexts() {
    // Built on the first call and kept until the program ends, so the references textFor hands out
    // stay valid. Names must match exactly, case included.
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
// The text's size, and the smallest it may take as drawn, in points.
constexpr double kTextSize = 11, kSmallestTextSize = 7;

}  // namespace

const std::string& KRHelpNoteView::textFor(const std::string& layout) {
    static const std::string none;
    auto it = noteTexts().find(layout);
    return it == noteTexts().end() ? none : it->second;
}

std::shared_ptr<KRHelpNoteView> KRHelpNoteView::create(const std::string& layout) {
    auto it = noteTexts().find(layout);
    if (it == noteTexts().end()) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<KRHelpNoteView>(new KRHelpNoteView(layout, it->second));
}

KRHelpNoteView::KRHelpNoteView(std::string layout, std::string text)
    : layout_(std::move(layout)), text_(std::move(text)), switch_(std::make_shared<platform::Button>()) {
    setFrame({0, 0, kWidth, kHeight});
    switch_->setTitle("Show help notes for new documents");
    switch_->setImageName("Check Box");
    // The default is read once, here; a later change made through another note does not reach this
    // switch.
    switch_->setState(platform::Settings::boolean(kShowNotesKey) ? platform::Button::kOn : platform::Button::kOff);
    switch_->setTarget(this);
    // performAction compares this same string, so the two must change together.
    switch_->setAction("turnAutomaticPostItsOff:");
    switch_->setFrame({10, kHeight - 30, kWidth - 20, 20});
    addSubview(switch_);
}

void KRHelpNoteView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawFace(context, bounds());
    // Under the switch at the top.
    const double textTop = switch_->frame().y - 4;
    // The switch starts at y 90 in the 120 high card, so the text box ends at 86: {10, 8, 300,
    // 78}.
    drawText(context, text_, {10, 8, width() - 20, textTop - 8});
}

void KRHelpNoteView::drawFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds) {
    // Pale yellow in the light look, a dark ochre in the dark one.
    context.saveGState();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::NoteBackground));
    context.fillRect(bounds);
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::NoteFrame));
    context.setLineWidth(1);
    context.beginPath();
    // The half-point inset keeps the 1 wide stroke wholly inside the bounds: at width 320 its
    // centre runs from 0.5 to 319.5.
    context.addRect({bounds.x + 0.5, bounds.y + 0.5, bounds.width - 1, bounds.height - 1});
    context.strokePath();
    context.restoreGState();
}

void KRHelpNoteView::drawText(platform::GraphicsContext& context, const std::string& text,
                              const platform::GraphicsRect& box) {
    if (text.empty() || box.width <= 0 || box.height <= 0) return;
    // The sizes asked for grow with the desktop's; the smallest is in points as drawn.
    const double smallest = kSmallestTextSize / std::max(platform::Appearance::textScale(), 1e-3);
    platform::GraphicsFont::Ptr font;
    // Tries sizes downward until the wrapped text fits. At a text scale of 1.25 the limit is 5.6,
    // so the last size tried is 5.75; if that is still too tall, it is used anyway and clipped
    // below.
    for (double size = kTextSize; size >= smallest; size -= 0.25) {
        font = platform::Appearance::interfaceFont(size);
        if (font && platform::GraphicsContext::measureWrappedTextHeight(text, *font, box.width) <= box.height) break;
    }
    if (!font) return;
    // What still does not fit stays off the controls.
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    // The clip belongs to the saved state, so restoreGState lifts it again for later drawing.
    context.clip();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::Text));
    context.showWrappedText(text, *font, box);
    context.restoreGState();
}

void KRHelpNoteView::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "turnAutomaticPostItsOff:") showNotesSwitched(dynamic_cast<platform::Button*>(&sender));
}

void KRHelpNoteView::showNotesSwitched(platform::Button* control) {
    // Any state but kOff counts as on, and a sender that is not a button arrives as null and
    // counts as off.
    const bool on = control && control->state() != platform::Button::kOff;
    KRFloatingAlert::createAlertWithStringForViewWidth(
        on ? "Will continue to show help notes for new documents."
           : "The help notes will not show up for new documents.\nYou can toggle here or under the Help menu.",
        control, kAlertWidth);
    platform::Settings::setBool(kShowNotesKey, on);
}
