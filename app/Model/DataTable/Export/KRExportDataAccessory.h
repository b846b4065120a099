#pragma once
// The save panel's accessory of the table's data export: a pop-up of the
// four formats (1 tab-separated text, 2 CSV, 3 workbook, 4 sibling table
// file) that restricts the panel to the chosen format's file type. One per
// document; the choice is remembered in the user settings when the panel
// closes. Headless: the panel is only "attached or not" and the file types
// it allows.
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/PopUpButton.h"

class KRExportDataAccessory {
public:
    static constexpr const char* kFormatKey = "Export Data Format";

    // The pop-up shows the last choice when one above 0 is remembered.
    KRExportDataAccessory();
    static std::unique_ptr<KRExportDataAccessory> createForDocument() {
        return std::make_unique<KRExportDataAccessory>();
    }

    platform::PopUpButton& format() { return format_; }
    // Attaching a panel; detaching (false) remembers the selected tag.
    void setPanel(bool attached);
    bool hasPanel() const { return panel_; }
    // The panel allows the selected format's type only ("txt", "csv",
    // "xlsx", "qxtable"), and never another one.
    void setFileType();
    void formatChanged() { setFileType(); }
    const std::vector<std::string>& allowedFileTypes() const { return allowedTypes_; }
    bool allowsOtherFileTypes() const { return false; }

private:
    platform::PopUpButton format_;
    bool panel_ = false;
    std::vector<std::string> allowedTypes_;
};
