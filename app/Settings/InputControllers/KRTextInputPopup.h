#pragma once
// The small button drawn as three dots next to a text field, and the pop-up
// editor it opens: a larger field in a popover in which the field's text is
// edited. While an editor is open it follows changes of the field made
// elsewhere, and every edit in it reaches the field as a user's edit.
#include <array>
#include <memory>
#include <string>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/TextField.h"

namespace platform {
class Popover;
}

class KRTextInputPopup : public platform::Control, public platform::ControlTarget {
public:
    struct Dot {
        double x, y;
    };
    static constexpr double kDotSize = 3;

    // Made its own target with action "clicked:", as when loaded.
    KRTextInputPopup();
    void setConnectedTo(const std::shared_ptr<platform::TextField>& field) { connectedTo_ = field; }
    std::shared_ptr<platform::TextField> connectedTo() const { return connectedTo_.lock(); }
    void click() { sendAction(); }
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // Where the three 3 x 3 dots go: in a column when the button is taller
    // than wide, else in a row.
    std::array<Dot, 3> dotOrigins() const;

private:
    std::weak_ptr<platform::TextField> connectedTo_;
};

class KRTextInputPopupAssistant : public platform::ControlTarget,
                                  public std::enable_shared_from_this<KRTextInputPopupAssistant> {
public:
    static constexpr const char* kFieldChangedNotification = "KRTextInputPopupAssistant Field Changed";
    // The popover's content: the larger field inside a margin.
    static constexpr double kContentWidth = 360, kContentHeight = 44, kMargin = 10;

    // Opens an editor for the field; it stays alive until its popover closed.
    static std::shared_ptr<KRTextInputPopupAssistant> popUpForField(const std::shared_ptr<platform::TextField>& field);
    // Tells open editors that the field's value changed.
    static void fieldChanged(platform::TextField& field);
    static int openEditors();

    KRTextInputPopupAssistant();
    ~KRTextInputPopupAssistant() override;
    void setForField(const std::shared_ptr<platform::TextField>& field);
    // Copies the editor's text into the field and sends the field's action.
    void textChanged();
    void textFieldChanged(const platform::Notification& notification);
    void performAction(const std::string& action, platform::ActionSender& sender) override { textChanged(); }

    // The popover (semi-transient, below the field; on a screen the user
    // closes it by working elsewhere in the window or by Escape): closing
    // commits the text, then the editor goes.
    void popoverWillClose() { textChanged(); }
    void popoverDidClose();
    bool popoverShouldDetach() const { return false; }
    // Closes the popover, as the user's close does.
    void close();

    bool isShown() const { return shown_; }
    platform::TextField& textField() { return *textField_; }
    const std::shared_ptr<platform::Popover>& popover() const { return popover_; }

private:
    void showPopoverAt(const platform::TextField& field);

    std::shared_ptr<platform::Popover> popover_;
    std::shared_ptr<platform::TextField> textField_;
    std::shared_ptr<platform::TextField> connectToField_;
    bool shown_ = false;
    bool counted_ = false;
};
