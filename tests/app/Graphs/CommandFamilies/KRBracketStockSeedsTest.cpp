// The graph_fuzz seeds of brackets and stock commands: each graph reads,
// lays out and draws, and writes its commands again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

// Takes each seed property list through one graph: fillFromPropertyList builds the commands,
// createGraphicForScale draws them at 400 by 300, and inlinePropertyList writes them back. The
// commands of the seed's type are counted after reading and again in the written list, so a
// command lost at either step shows as a count that differs from the table's.
TEST(BracketStockSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // A std::filesystem::path cannot be built from a null pointer, so the test ends here when the
    // variable is unset.
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        const char* type;
        int count;
    };
    for (const auto& [file, type, count] : {Seed{"bracket-placements.plist", "Bracket", 7},
                                            Seed{"bracket-old-and-damaged.plist", "Bracket", 3},
                                            Seed{"stock-settings.plist", "Stock", 3}}) {
        SCOPED_TRACE(file);
        auto plist = platform::PropertyListCodec::readFile(seeds / file);
        // A seed that cannot be read ends the whole test: the seeds after it are not tried.
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        int made = 0;
        for (const auto& command : graph->commandList()) made += command->type() == type;
        EXPECT_EQ(made, count);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        int writtenCount = 0;
        for (const auto& c : written.get("Commands")->asArray())
            if (const auto* t = c.get("Type"); t && t->isString() && t->asString() == type) ++writtenCount;
        EXPECT_EQ(writtenCount, count);
    }
}

}  // namespace
