/*
 * Checks three translations from what the display reports to the program's own terms: key
 * equivalents to accelerator strings, presses to click counts, and modifier bits to model flags.
 * The accelerator and modifier checks take each input by itself, while the click checks share one
 * counter, so their order and times matter.
 */
#include "platform/Screen/ScreenMenuKeys.h"

#include <gtest/gtest.h>

#include "platform/Screen/ScreenEvents.h"
#include "platform/UI/Event.h"

namespace ScreenMenuKeysTest {

TEST(ScreenMenuKeys, KeyEquivalentsBecomeCtrlAcceleratorsWithShiftForCapitals) {
    const struct {
        const char* key;
        // Compared as exact text, so the order of the modifiers counts too: "S" must give Shift
        // before Control, with the letter in lower case.
        const char* accelerator;  // nullptr: none
    } cases[] = {
        {"n", "<Control>n"},          {"S", "<Shift><Control>s"},   {"Z", "<Shift><Control>z"},
        {",", "<Control>comma"},      {"\xef\x9c\x84", "F1"},       // the toolkit's F1 character
        {"1", "<Control>1"},          {"", nullptr},                {"ab", nullptr},
        {"\xff", nullptr},  // not UTF-8
    };
    for (const auto& c : cases) {
        const auto accelerator = platform::acceleratorOfKeyEquivalent(c.key);
        // The assertion ends the test on an empty result, before the next line dereferences it.
        if (c.accelerator) {
            ASSERT_TRUE(accelerator) << c.key;
            EXPECT_EQ(*accelerator, c.accelerator) << c.key;
        } else {
            EXPECT_FALSE(accelerator) << c.key << " gave " << accelerator.value_or("");
        }
    }
}

TEST(ScreenEvents, PressesCountAsDoubleAndTripleClicksOnlyCloseInTimeAndPlace) {
    platform::ClickCounter clicks;
    EXPECT_EQ(clicks.press(1, 1000, 10, 10, 400, 5), 1);
    EXPECT_EQ(clicks.press(1, 1200, 12, 11, 400, 5), 2);
    // 500 after the first press but 300 after the second: the limit of 400 runs from the press
    // before.
    EXPECT_EQ(clicks.press(1, 1500, 12, 11, 400, 5), 3);
    EXPECT_EQ(clicks.press(1, 2000, 12, 11, 400, 5), 1) << "too late";
    // Only 100 later, but 18 across from x = 12, over the limit of 5.
    EXPECT_EQ(clicks.press(1, 2100, 30, 11, 400, 5), 1) << "too far";
    // Time and place would both pass here, so the button alone restarts the count.
    EXPECT_EQ(clicks.press(3, 2200, 30, 11, 400, 5), 1) << "another button";
}

TEST(ScreenEvents, CtrlIsTheModelsCommandKeyAndSuperTheirControl) {
    // GDK's bits: Shift 1, Control 4, Alt 8, Super 1 << 26, Meta 1 << 28.
    EXPECT_EQ(platform::modifierFlagsFromDisplay(1u << 2), platform::ModifierFlags::kCommand);
    EXPECT_EQ(platform::modifierFlagsFromDisplay(1u | (1u << 3)),
              platform::ModifierFlags::kShift | platform::ModifierFlags::kOption);
    EXPECT_EQ(platform::modifierFlagsFromDisplay(1u << 26), platform::ModifierFlags::kControl);
    // On X the Super key comes as the core protocol's Mod4 (1 << 6).
    EXPECT_EQ(platform::modifierFlagsFromDisplay(1u << 6), platform::ModifierFlags::kControl);
    EXPECT_EQ(platform::modifierFlagsFromDisplay(0), 0u);
}

}  // namespace ScreenMenuKeysTest
