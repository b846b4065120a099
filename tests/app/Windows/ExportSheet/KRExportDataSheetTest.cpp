/*
 * Checks the export sheet together with the accessory it is built over: a format chosen on one
 * side has to show on the other, and a key press has to close the sheet. Each sheet gets a closure
 * that raises `proceeded`, so the count tells an export from a cancel. Settings are reset around
 * every test, so no stored choice leaks into the next.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Windows/ExportSheet/KRExportDataSheet.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

struct ExportDataSheet : ::testing::Test {
    ExportDataSheet() { platform::Settings::resetForTesting(); }
    ~ExportDataSheet() override { platform::Settings::resetForTesting(); }

    platform::Event key(uint16_t code, std::string characters) {
        platform::Event event;
        event.type = platform::EventType::KeyDown;
        event.keyCode = code;
        event.characters = std::move(characters);
        return event;
    }

    KRExportDataAccessory accessory;
    int proceeded = 0;
};

}  // namespace

TEST_F(ExportDataSheet, ThePopUpAndTheAccessoryFollowEachOther) {
    // Chosen before the sheet exists, so the sheet has to take its first selection from the
    // accessory and not from a default of its own.
    accessory.format().selectItemWithTag(3);
    KRExportDataSheet sheet(accessory, "Selected Rows Only", [&] { ++proceeded; });
    EXPECT_EQ(sheet.format().numberOfItems(), 4);
    EXPECT_EQ(sheet.format().selectedTag(), 3);
    EXPECT_EQ(sheet.scopeText().stringValue(), "Selected Rows Only");
    EXPECT_EQ(sheet.separatorText().stringValue(), KRExportDataSheet::separatorDescription(3));

    // The user picks CSV: the accessory restricts the chooser to csv files.
    sheet.format().userSelects(sheet.format().indexOfItemWithTag(2));
    // userSelects() takes a position, so tag 2 was first turned into an index. Changing the format
    // must not export, hence the count of 0 below.
    EXPECT_EQ(accessory.format().selectedTag(), 2);
    EXPECT_EQ(accessory.allowedFileTypes(), std::vector<std::string>{"csv"});
    EXPECT_NE(sheet.separatorText().stringValue().find("commas"), std::string::npos);
    EXPECT_EQ(proceeded, 0);
}

TEST_F(ExportDataSheet, ReturnExportsAndEscapeCancelsEachClosingTheSheet) {
    // Each round needs its own sheet, as the key press closes it, and a count set back to 0:
    // Return has to leave 1, Escape 0.
    for (const bool confirm : {true, false}) {
        proceeded = 0;
        KRExportDataSheet sheet(accessory, "All Visible Columns", [&] {
            ++proceeded;
        });
        sheet.window()->orderFront();
        const platform::Event press = confirm ? key(36, "\r") : key(platform::KeyCode::kEscape, "\x1b");
        sheet.window()->sendEvent(press);
        EXPECT_TRUE(sheet.window()->isClosed()) << confirm;
        EXPECT_EQ(proceeded, confirm ? 1 : 0);
    }
}

TEST_F(ExportDataSheet, TheScopeIsWhatTheMenuTitleNames) {
    // The scope is the text between the parentheses. A title with none falls back to all visible
    // columns, and so does the last case, where the closing parenthesis comes before the opening
    // one and nothing lies between them.
    const std::pair<const char*, const char*> cases[] = {
        {"Export Data (Selected Rows Only) ...", "Selected Rows Only"},
        {"Export Data (All Visible Columns) ...", "All Visible Columns"},
        {"Export Data (Selected Columns Only) ...", "Selected Columns Only"},
        {"Export Data\u2026", "All Visible Columns"},
        {"Export Data ) (", "All Visible Columns"},
    };
    for (const auto& [title, scope] : cases) EXPECT_EQ(KRExportDataSheet::scopeOfMenuTitle(title), scope) << title;
}
