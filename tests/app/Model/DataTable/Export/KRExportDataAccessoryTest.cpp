// The data export's save-panel accessory: the remembered format, the file
// type it allows, and the choice stored when the panel closes.
#include <gtest/gtest.h>

#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "platform/Settings/Settings.h"

namespace {

// The chosen format lives in the shared settings, so they are reset on both sides of a test;
// otherwise the choice stored by one test would be the starting format of another.
struct ExportDataAccessory : ::testing::Test {
    ExportDataAccessory() { platform::Settings::resetForTesting(); }
    ~ExportDataAccessory() override { platform::Settings::resetForTesting(); }
};

TEST_F(ExportDataAccessory, EachFormatAllowsItsOwnFileTypeOnly) {
    KRExportDataAccessory accessory;
    EXPECT_EQ(accessory.format().selectedTag(), 1);  // nothing remembered: tab-separated text
    const std::pair<int, const char*> cases[] = {{1, "txt"}, {2, "csv"}, {3, "xlsx"}, {4, "qxtable"}};
    for (const auto& [tag, type] : cases) {
        ASSERT_TRUE(accessory.format().selectItemWithTag(tag));
        // The allowed type is read only after this call, which brings it in line with the selected
        // tag.
        accessory.formatChanged();
        EXPECT_EQ(accessory.allowedFileTypes(), std::vector<std::string>{type}) << tag;
    }
    EXPECT_FALSE(accessory.allowsOtherFileTypes());
}

// The inner block ends the first accessory before the second is made, so the second can know tag 2
// only from the settings. Its allowed type is csv without a call to formatChanged.
TEST_F(ExportDataAccessory, TheChoiceIsRememberedWhenThePanelCloses) {
    {
        KRExportDataAccessory accessory;
        accessory.setPanel(true);
        accessory.format().selectItemWithTag(2);
        EXPECT_TRUE(accessory.hasPanel());
        accessory.setPanel(false);
    }
    EXPECT_EQ(platform::Settings::number(KRExportDataAccessory::kFormatKey), 2);
    KRExportDataAccessory next;
    EXPECT_EQ(next.format().selectedTag(), 2);
    EXPECT_EQ(next.allowedFileTypes(), std::vector<std::string>{"csv"});
}

}  // namespace
