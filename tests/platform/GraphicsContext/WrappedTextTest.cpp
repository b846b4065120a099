#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

using platform::GraphicsContext;

TEST(WrappedText, ANarrowWidthBreaksTheTextIntoLines) {
    auto font = platform::GraphicsFont::userFont(11);
    ASSERT_TRUE(font);
    const std::string text = "a long text that needs several lines in a narrow box";
    const double line = GraphicsContext::measureWrappedTextHeight(text, *font, 10000);
    const double wrapped = GraphicsContext::measureWrappedTextHeight(text, *font, 60);
    EXPECT_GT(line, 0);
    EXPECT_GT(wrapped, 2.5 * line);
    EXPECT_EQ(GraphicsContext::measureWrappedTextHeight("", *font, 60), 0);
    EXPECT_EQ(GraphicsContext::measureWrappedTextHeight(text, *font, 0), 0);
    // The one-line measurement afterwards is not wrapped.
    EXPECT_GT(GraphicsContext::measureText(text, *font).width, 200);
}
