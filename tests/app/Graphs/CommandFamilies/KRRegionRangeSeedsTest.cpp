// The graph_fuzz seeds of region and range commands: each graph reads, lays
// out and draws and writes again with every command, each region keeping at
// least one mask row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

// Loads each listed property list from the source tree into a graph, counts its commands by
// dynamic type, then draws and serializes that same graph. A missing variable or unreadable file
// ends the whole test, while a wrong count or failed drawing is recorded and the remaining seeds
// still run.
TEST(RegionRangeSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // Must stop here on null, since building a path from a null pointer is undefined.
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        size_t regions, ranges;
    };
    // Counts are regions first, then ranges: "region-ranges.plist" expects 4 region commands and 0
    // range commands.
    for (const Seed& s : {Seed{"region-old-keys.plist", 2, 0}, Seed{"region-wrong-kinds.plist", 2, 0},
                          Seed{"region-ranges.plist", 4, 0}, Seed{"region-masks.plist", 1, 0},
                          Seed{"range-old-keys.plist", 0, 2}, Seed{"range-wrong-kinds.plist", 0, 2},
                          Seed{"range-strides-and-calendar.plist", 0, 5}, Seed{"range-columns.plist", 0, 2}}) {
        SCOPED_TRACE(s.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        // A new document for each seed keeps one file's commands out of the next one's counts.
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t regions = 0, ranges = 0;
        for (const auto& command : graph->commandList()) {
            if (auto* region = dynamic_cast<KRRegionCommand*>(command.get())) {
                ++regions;
                EXPECT_FALSE(region->masks().empty());
            }
            // The comparison adds 1 or 0, so a command of neither type changes neither total.
            ranges += dynamic_cast<KRRangeCommand*>(command.get()) != nullptr;
        }
        EXPECT_EQ(regions, s.regions);
        EXPECT_EQ(ranges, s.ranges);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 2, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        // Compared with the live list, not the expected counts, so commands of other types must be
        // written too.
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
    }
}

}  // namespace
