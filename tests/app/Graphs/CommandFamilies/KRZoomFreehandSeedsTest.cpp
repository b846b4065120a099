// The graph_fuzz seeds of magnify and freehand commands: each graph reads,
// lays out and draws (the magnify boxes redrawing the others) and writes
// again with its freehand rows kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

TEST(ZoomFreehandSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    // A null variable has to stop the test above, because a path cannot be built from a null
    // pointer.
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        size_t zooms, freehands;
    };
    // The two numbers are the magnify and freehand commands each seed must still hold after
    // reading. The wrong-kinds seeds expect 1 and 2 commands, so a command has to survive the
    // reading and not be dropped.
    for (const Seed& s : {Seed{"zoom-boxes.plist", 2, 1}, Seed{"zoom-ranges.plist", 3, 0},
                          Seed{"zoom-wrong-kinds.plist", 1, 0}, Seed{"freehand-entries.plist", 0, 2},
                          Seed{"freehand-wrong-kinds.plist", 0, 2}}) {
        SCOPED_TRACE(s.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t zooms = 0, freehands = 0, rows = 0;
        for (const auto& command : graph->commandList()) {
            // The comparison adds 0 or 1, so commands of other kinds leave the count alone.
            zooms += dynamic_cast<KRZoomCommand*>(command.get()) != nullptr;
            if (auto* f = dynamic_cast<KRFreehandCommand*>(command.get())) {
                ++freehands;
                // Rows are summed before the drawing passes and compared with the written ones
                // after them, so rows lost in either drawing or writing show up.
                rows += f->tableContent().size();
            }
        }
        EXPECT_EQ(zooms, s.zooms);
        EXPECT_EQ(freehands, s.freehands);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 2, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        // This compares with the live list and not with the seed's counts, so commands of other
        // kinds have to be written too.
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
        // Entries are summed over all written commands, whatever their type; a seed without
        // freehand commands must therefore write none.
        size_t writtenRows = 0;
        for (const auto& c : written.get("Commands")->asArray())
            if (const auto* entries = c.get("Entries")) writtenRows += entries->asArray().size();
        EXPECT_EQ(writtenRows, rows);
    }
}

}  // namespace
