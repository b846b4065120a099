#pragma once
// The sheet that File › Export Data… shows before its file chooser: the
// data format (the document's export accessory's choice, both ways), what
// the export takes (the columns and rows the menu item named) and how the
// chosen format separates values, with Cancel (Escape) and Export… (Return).
// Export… closes the sheet and hands over to the file chooser, which then
// allows the chosen format's file type only; Cancel changes nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Control.h"

class KRExportDataAccessory;

namespace platform {
class Button;
class PopUpButton;
class TextField;
class View;
class Window;
}  // namespace platform

class KRExportDataSheet : public platform::ControlTarget {
public:
    using Proceed = std::function<void()>;

    // `scope` is what the export takes ("All Visible Columns", ...); `proceed`
    // runs after Export… has closed the sheet.
    KRExportDataSheet(KRExportDataAccessory& accessory, std::string scope, Proceed proceed);
    ~KRExportDataSheet() override;
    KRExportDataSheet(const KRExportDataSheet&) = delete;
    KRExportDataSheet& operator=(const KRExportDataSheet&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    platform::PopUpButton& format() const { return *format_; }
    platform::TextField& scopeText() const { return *scope_; }
    platform::TextField& separatorText() const { return *separator_; }
    platform::Button& exportButton() const { return *export_; }
    platform::Button& cancelButton() const { return *cancel_; }

    // What a format's files hold between values and rows.
    static std::string separatorDescription(int formatTag);
    // The scope a validated Export Data menu title names: the words in its
    // parentheses ("Export Data (Selected Rows Only) ..." → "Selected Rows Only").
    static std::string scopeOfMenuTitle(const std::string& title);

    // "chooseFormat:", "export:", "cancel:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void showFormat();

    KRExportDataAccessory& accessory_;
    Proceed proceed_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::PopUpButton> format_;
    std::shared_ptr<platform::TextField> scope_, separator_;
    std::shared_ptr<platform::Button> export_, cancel_;
};
