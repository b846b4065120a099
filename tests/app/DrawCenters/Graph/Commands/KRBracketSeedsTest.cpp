// The graph_fuzz seeds of brackets: each graph reads, lays out and draws,
// and writes its brackets again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DrawCenters/Graph/Commands/KRBracketCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/DrawCenters/Graph/GraphTestSupport.h"

namespace {

// Counts the brackets of each seed twice, as live commands after reading and as "Bracket" entries
// in the written list, and holds both to one expected number, so a bracket lost at either stage
// fails the test.
TEST(BracketSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // getenv gives null when the variable is unset, and a path can't be built from null, so the
    // test must stop here.
    ASSERT_TRUE(source);
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    for (const auto& [file, count] : {std::pair{"bracket-placements.plist", 7}, std::pair{"bracket-old-and-damaged.plist", 3}}) {
        SCOPED_TRACE(file);
        auto plist = platform::PropertyListCodec::readFile(seeds / file);
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        int brackets = 0;
        // The cast gives null for other kinds of command, so each entry adds 0 or 1 and the rest
        // of the graph's list doesn't count.
        for (const auto& command : graph->commandList()) brackets += dynamic_cast<KRBracketCommand*>(command.get()) != nullptr;
        EXPECT_EQ(brackets, count);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        int writtenBrackets = 0;
        for (const auto& c : written.get("Commands")->asArray())
            if (const auto* type = c.get("Type"); type && type->isString() && type->asString() == "Bracket") ++writtenBrackets;
        EXPECT_EQ(writtenBrackets, count);
    }
}

}  // namespace
