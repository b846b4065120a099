// The graph_fuzz seeds of anchored images: each graph reads, lays out,
// draws and writes again; damaged content and refused file names leave the
// command without content (only the pasteboard bitmap and the empty drawing
// group of the stored forms are read), and no pass key is written back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

TEST(AnchoredImageSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        size_t images, withContent;
    };
    for (const Seed& s : {Seed{"anchored-image-positions.plist", 10, 10}, Seed{"anchored-image-qr.plist", 5, 0},
                          Seed{"anchored-image-stored-forms.plist", 10, 2}, Seed{"anchored-image-older.plist", 3, 2}}) {
        SCOPED_TRACE(s.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t images = 0, withContent = 0;
        for (const auto& command : graph->commandList())
            if (auto* image = dynamic_cast<KRAnchoredImageCommand*>(command.get())) {
                ++images;
                withContent += image->hasImageContent();
            }
        EXPECT_EQ(images, s.images);
        EXPECT_EQ(withContent, s.withContent);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 2, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
        for (const auto& c : written.get("Commands")->asArray())
            if (const auto* slot = c.get("Cloud Information")) {
                EXPECT_FALSE(slot->contains("Pass Key"));
            }
    }
}

}  // namespace
