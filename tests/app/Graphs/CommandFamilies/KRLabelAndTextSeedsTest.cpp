// The graph_fuzz seeds of labels and text blocks: each graph reads, draws and
// writes again, the damaged ones with their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

// Takes four stored graphs through the same steps: parse the file, fill a new graph, count its
// label and text commands, draw, write. Each row of the table holds the counts a file must give
// and whether reading it must leave a message.
TEST(LabelAndTextSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        size_t labels, texts;
        bool reported;
    };
    for (const Seed& s : {Seed{"label-placements.plist", 4, 0, false}, Seed{"label-old-and-damaged.plist", 3, 0, true},
                          Seed{"text-positions.plist", 0, 4, false}, Seed{"text-old-and-damaged.plist", 0, 3, true}}) {
        SCOPED_TRACE(s.file);
        // Messages outlast a pass of the loop: without this, those of label-old-and-damaged.plist
        // would fail text-positions.plist, which expects none.
        app_test::clearMessages();
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t labels = 0, texts = 0;
        for (const auto& command : graph->commandList()) {
            // The comparison adds 1 when the cast succeeds and 0 otherwise.
            labels += dynamic_cast<KRLabelCommand*>(command.get()) != nullptr;
            texts += dynamic_cast<KRMultipleLinesCommand*>(command.get()) != nullptr;
        }
        EXPECT_EQ(labels, s.labels);
        EXPECT_EQ(texts, s.texts);
        // Fails both ways: on a message from an undamaged seed and on silence from a damaged one.
        EXPECT_EQ(!app_test::messages().empty(), s.reported) << testing::PrintToString(app_test::messages());
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        // Writing must drop no command, those read from damaged seeds included.
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
    }
}

}  // namespace
