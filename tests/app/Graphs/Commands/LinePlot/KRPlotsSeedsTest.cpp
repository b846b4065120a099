// The graph_fuzz seeds of multi-column plots, lines and connections: each
// graph reads against a table with columns, lays out and draws, and writes
// every Plots command again with at least one row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotsCommandTestSupport.h"

namespace {

TEST(PlotsSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    // The assertion ends the test when the variable is missing, before a path is built from a null
    // pointer.
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        // The counts are exact, so a command that is dropped while reading fails the test instead
        // of leaving less to check.
        const char* file;
        size_t plots, others;
    };
    for (const Seed& s : {Seed{"plots-old-keys.plist", 2, 0}, Seed{"plots-choices.plist", 13, 0},
                          Seed{"plots-wrong-kinds.plist", 4, 0}, Seed{"lines-extents.plist", 0, 19},
                          Seed{"lines-old-and-damaged.plist", 0, 2}, Seed{"connection-kinds.plist", 0, 21},
                          Seed{"connection-wrong-kinds.plist", 0, 2}}) {
        SCOPED_TRACE(s.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        plot_test::PlotDocument doc;
        doc.addNumbers(std::vector<double>{1, 2, 3, 4});
        // Given as text so that one cell can be empty. With the zero and the negative number, the
        // drawing code meets gaps and values that have no logarithm.
        doc.addNumbers(std::vector<std::string>{"5", "", "0", "-1"});
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t plots = 0, others = 0;
        for (const auto& command : graph->commandList()) {
            // The comparison adds 0 or 1. These two kinds are recognised by their type name, the
            // plots by their class.
            others += command->type() == "Lines" || command->type() == "Connection";
            if (auto* p = dynamic_cast<KRPlotsCommand*>(command.get())) {
                ++plots;
                EXPECT_GE(p->numberOfRows(), 1);
            }
        }
        EXPECT_EQ(plots, s.plots);
        EXPECT_EQ(others, s.others);
        // Drawn at two scales and with both values of the flag; a graphic has to come back each
        // time, also for damaged settings.
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 2, false, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        for (const auto& c : written.get("Commands")->asArray())
            if (c.get("Type") && c.get("Type")->asString() == "Plots") {
                // Checked with an assertion because the next line reads the value as an array.
                ASSERT_TRUE(c.get("Columns") && c.get("Columns")->isArray());
                EXPECT_GE(c.get("Columns")->asArray().size(), 1u);
            }
    }
}

}  // namespace
