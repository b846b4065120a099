#pragma once
// The preferences window: three panes chosen at its top (General: the
// thumbnail list of one-graph documents and focus mode; Drawing: the marker
// builder's point limit; Export: the format a data export proposes), each
// control wired to the preferences controller, which applies a change at
// once and keeps it in the preferences file. A point limit that is no
// number is refused with its message under the field. Escape or Close
// closes the window.
#include <memory>
#include <string>

#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRPaneSelector;
class KRPreferencesController;

class KRPreferencesWindow : public KRPanelWindow {
public:
    enum Pane { kGeneral = 0, kDrawing = 1, kExport = 2 };

    explicit KRPreferencesWindow(KRPreferencesController& preferences) : preferences_(preferences) {}
    // The window of the shared preferences.
    static KRPreferencesWindow& shared();

    // Brings the window to the front (made again after a close), its
    // controls showing the settings as they are now.
    void show();
    void close() override;

    int selectedPane() const;
    void selectPane(int pane);
    platform::Button& hideThumbnailBox() { return *hideThumbnail_; }
    platform::Button& focusModeBox() { return *focusMode_; }
    platform::TextField& pointCountField() { return *pointCount_; }
    // The current limit, and why a typed one was refused (empty when none was).
    const std::string& pointLimitNote() const { return limitNote_->stringValue(); }
    const std::string& pointCountMessage() const { return message_->stringValue(); }
    platform::PopUpButton& exportFormatPopUp() { return *exportFormat_; }

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void build();
    void readSettings();
    void showLimit();
    void pointCountEntered();

    KRPreferencesController& preferences_;
    std::shared_ptr<KRPaneSelector> panes_;
    std::shared_ptr<platform::View> pane_[3];
    std::shared_ptr<platform::Button> hideThumbnail_, focusMode_, closeButton_;
    std::shared_ptr<platform::TextField> pointCount_, limitNote_, message_;
    std::shared_ptr<platform::PopUpButton> exportFormat_;
};
