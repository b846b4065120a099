/*
 * Checks a column selector connected below a composite controller: a newly chosen column is
 * counted as a change by the owner at the top, and a menu update asked of the composite reaches
 * the selector.
 */
#include "app/InputControllers/KRColumnSelectorController.h"

#include <gtest/gtest.h>

#include "app/InputControllers/KRTextInputController.h"
#include "tests/app/AppTestSupport.h"

namespace {
struct Column : KRColumnLink {
    std::string name() const override { return "Mass"; }
    int64_t columnSerialNumber() const override { return 3; }
};
struct ColumnSelector : app_test::Fixture {};
}  // namespace

TEST_F(ColumnSelector, BroadcastsChoicesAndRebuildsItsMenuWhenColumnsChange) {
    auto composite = connect(std::make_shared<KRInputController>(), "Line");
    auto selector = std::make_shared<KRColumnSelectorController>();
    auto text = std::make_shared<KRTextInputController>("t");
    composite->connectWithName(selector, std::string("Column"));
    composite->connectWithName(text, std::string("Title"));
    Column mass;
    int changes = owner->changes;
    selector->setSelectedColumn(&mass);
    selector->setSelectedColumn(&mass);
    // Both calls choose the same column, so only the first one counts as a change.
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_TRUE(selector->somethingSelected());
    EXPECT_EQ(selector->selectedColumn()->name(), "Mass");
    composite->updateAllColumnMenus();
    EXPECT_EQ(selector->menuUpdates(), 1);
}
