#pragma once
// A help note for new users: a small card in an empty list or table that
// says what to do first, with a switch that keeps such notes coming for new
// documents (the user default "Show Help PostIts"). Which note it is comes
// from the layout name it was made for.
#include <memory>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/View.h"

class KRHelpNoteView : public platform::View, public platform::ControlTarget {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 120;
    static constexpr const char* kShowNotesKey = "Show Help PostIts";
    // The notes there are: "Help for new users" (the data table), "Help for
    // new users Variables", "Help for new users Commands"; none for another name.
    static std::shared_ptr<KRHelpNoteView> create(const std::string& layout);
    // What the note of that name says; empty for another name.
    static const std::string& textFor(const std::string& layout);

    const std::string& layout() const { return layout_; }
    const std::string& text() const { return text_; }
    // On while notes show for new documents; clicking it sends "turnAutomaticPostItsOff:".
    platform::Button& showNotesSwitch() { return *switch_; }

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The note's face with its thin border, and its text under the switch.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // What every help note draws: its face and border over the bounds, and
    // a text wrapped into the box (y up) in the interface font, smaller
    // where the desktop's size would not let it fit, and never beyond the box.
    static void drawFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds);
    static void drawText(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsRect& box);
    // What the switch of any help note does: says what it means for new
    // documents next to the control and keeps its state as the user default.
    static void showNotesSwitched(platform::Button* control);

private:
    KRHelpNoteView(std::string layout, std::string text);

    std::string layout_;
    std::string text_;
    std::shared_ptr<platform::Button> switch_;
};
