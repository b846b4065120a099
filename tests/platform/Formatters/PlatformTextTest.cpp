#include "platform/Formatters/PlatformText.h"

#include <gtest/gtest.h>

TEST(PlatformText, CodePointsAndBackLoseNothingAndMarkBadBytes) {
    const std::string text = "a\u00e4\u20ac\U0001F600";
    EXPECT_EQ(platform::codePointsFromUTF8(text), (std::u32string{U'a', 0xE4, 0x20AC, 0x1F600}));
    EXPECT_EQ(platform::utf8FromCodePoints(platform::codePointsFromUTF8(text)), text);
    // A stray continuation byte and a cut sequence each become one U+FFFD.
    EXPECT_EQ(platform::codePointsFromUTF8("x\x80y\xe2\x82"), (std::u32string{U'x', 0xFFFD, U'y', 0xFFFD}));
    // Surrogates and values past U+10FFFF are no scalars: written as U+FFFD.
    EXPECT_EQ(platform::utf8FromCodePoints(std::u32string{0xD800, 0x110000}), "\uFFFD\uFFFD");
}
