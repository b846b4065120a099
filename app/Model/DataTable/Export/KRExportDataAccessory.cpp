/*
 * Ties the format pop-up's tag to the one file type the panel allows, and carries that tag from
 * one panel to the next through the settings.
 */
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"

#include <cmath>

#include "platform/Settings/Settings.h"

KRExportDataAccessory::KRExportDataAccessory() {
    format_.addItemWithTitle("Tab Separated Text", 1);
    format_.addItemWithTitle("Comma Separated Values (CSV)", 2);
    format_.addItemWithTitle("Excel Workbook (xlsx)", 3);
    format_.addItemWithTitle("Table File (qxtable)", 4);
    format_.selectItemWithTag(1);
    const double remembered = platform::Settings::number(kFormatKey);
    // NaN and infinity are kept away from the cast to int, which is undefined for them.
    if (std::isfinite(remembered) && remembered > 0) format_.selectItemWithTag(static_cast<int>(remembered));
    setFileType();
}

void KRExportDataAccessory::setPanel(bool attached) {
    panel_ = attached;
    if (!attached) platform::Settings::setNumber(kFormatKey, format_.selectedTag());
}

void KRExportDataAccessory::setFileType() {
    static const char* const types[] = {"txt", "csv", "xlsx", "qxtable"};
    const int tag = format_.selectedTag();
    // Tag 1 is types[0], tag 4 is types[3]; another tag leaves the allowed types as they were.
    if (tag >= 1 && tag <= 4) allowedTypes_ = {types[tag - 1]};
}
