// The values a command publishes through its wrapper (a histogram's
// statistics): named while the command is in the graph, gone with it.
#include <gtest/gtest.h>

#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

using MBPublishedValues = mb_wrapper_test::Fixture;

TEST_F(MBPublishedValues, NamedWhileTheCommandIsInTheGraph) {
    auto histogram = controller->createHistogramCommand();
    const auto names = histogram->propertyNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(histogram->valueForProperty(names.front()), histogram->command()->numericalValueFor(names.front()));
    controller->removeDrawingCommand(histogram);
    EXPECT_TRUE(histogram->propertyNames().empty());
    EXPECT_EQ(histogram->valueForProperty(names.front()), std::nullopt);
}

}  // namespace
