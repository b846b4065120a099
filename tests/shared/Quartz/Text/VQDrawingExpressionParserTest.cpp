#include <gtest/gtest.h>

#include "shared/Quartz/Text/VQDrawingExpressionParser.h"

TEST(VQDrawingExpressionParser, Placeholder) { EXPECT_TRUE(VQDrawingExpressionBlock::createFromString("x")); }
