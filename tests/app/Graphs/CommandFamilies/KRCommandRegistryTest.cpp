// The registry is filled by the command families the program links, each
// through its own registration: every kind the program has always read is
// known, makes a command of its own Type for a graph, and nothing else is
// registered behind the families' backs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

// Every stored "Type" a document may hold, as the program has read them.
const std::vector<std::string> kKnownTypes = {
    "Anchored Image", "Bars", "Box", "Bracket", "Canvas Settings", "Close", "Color Ramp Legend", "Connection",
    "Custom Legend", "Extra Axis", "Fit", "Freehand", "Function", "Histogram", "Label", "Legend", "Lines",
    "Main Axis", "Multiple Lines", "ND Fit", "Open", "Pie", "Pivot", "Plot", "Plots", "Range", "Region",
    "Scalar Field", "Scatter", "Simple Bars", "Stock", "Style Settings", "Text Block", "X Axis", "Y Axis", "Zoom",
};

TEST(KRCommandRegistryFamilies, KnowsEveryKindAndNoOther) {
    EXPECT_EQ(KRCommandRegistry::shared().kinds(), kKnownTypes);
}

// The pivot is registered by the name the graph reads it as and stores its
// older name (the graph reads "Analysis" as "Pivot").
std::string storedType(const std::string& type) { return type == "Pivot" ? "Analysis" : type; }

TEST(KRCommandRegistryFamilies, EveryKindMakesACommandOfItsType) {
    graph_test::GraphDocument document;
    auto graph = document.addGraph();
    for (const std::string& type : kKnownTypes) {
        SCOPED_TRACE(type);
        auto command = KRCommandRegistry::shared().create(type, graph.get());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->type(), storedType(type));
    }
}

TEST(KRCommandRegistryFamilies, AnUnknownTypeMakesNothing) {
    graph_test::GraphDocument document;
    auto graph = document.addGraph();
    EXPECT_FALSE(KRCommandRegistry::shared().knows("Sankey"));
    EXPECT_EQ(KRCommandRegistry::shared().create("Sankey", graph.get()), nullptr);
}

}  // namespace
