#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"

TEST(VQDrawingContext, Placeholder) { EXPECT_TRUE(true); }
