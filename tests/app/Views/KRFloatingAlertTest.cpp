#include "app/Views/KRFloatingAlert.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/UI/View.h"

TEST(FloatingAlert, OneAlertCutToItsLimits) {
    KRFloatingAlert::resetForTesting();
    platform::View field;
    KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &field, 70);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::anchor(), &field);
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    KRFloatingAlert::createAlertWithStringForView(std::string(3500, 'x'), nullptr);
    EXPECT_EQ(KRFloatingAlert::text(), std::string(3000, 'x') + "...");
    EXPECT_EQ(KRFloatingAlert::width(), 300);
    EXPECT_EQ(KRFloatingAlert::anchor(), nullptr);
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "line\n";
    KRFloatingAlert::createAlertWithStringForView(lines, &field);
    EXPECT_EQ(std::count(KRFloatingAlert::text().begin(), KRFloatingAlert::text().end(), '\n'), 19);
    std::string umlauts;
    for (int i = 0; i < 3001; ++i) umlauts += "\u00e4";
    KRFloatingAlert::createAlertWithStringForView(umlauts, &field);
    EXPECT_EQ(KRFloatingAlert::text().size(), 3000u * 2 + 3);  // whole characters only
    EXPECT_EQ(KRFloatingAlert::shownCount(), 4);
    KRFloatingAlert::removeAlert();
    EXPECT_FALSE(KRFloatingAlert::isShown());
}
