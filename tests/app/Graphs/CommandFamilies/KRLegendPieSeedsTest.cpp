// The stored legends and pies of the fuzzing corpus read, drawn and written
// back: the older legend's border, every placement, kinds of the wrong type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Support/CommandFixture.h"

namespace {

// Loads each named plist into a new graph of one shared document, checks the legends among its
// commands, then renders the graph. Totals gathered across the files are compared after the loop.
struct Pie : command_test::CommandFixture<KRPieCommand> {};

TEST_F(Pie, LegendAndPieSeedsReadDrawAndWriteBack) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // Stops before a null pointer can reach the path constructor below, which would be undefined
    // behaviour.
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    numbers("a", {"1", "2", "3"});
    numbers("b", {"4", "5", "6"});
    texts("c", {"x", "y", "z"});
    int legends = 0, pies = 0;
    for (const char* name : {"legend-older.plist", "legend-placements.plist", "legend-wrong-kinds.plist",
                             "pie-choices.plist", "pie-wrong-kinds.plist"}) {
        SCOPED_TRACE(name);
        auto plist = platform::PropertyListCodec::readFile(std::filesystem::path(source) / "fuzz/corpus/graph_fuzz" / name);
        // A failed read ends the whole test, not just this pass, so the later seeds and the totals
        // go unchecked.
        ASSERT_TRUE(plist);
        auto read = doc.addGraph();
        read->fillFromPropertyList(*plist, std::nullopt);
        for (const auto& c : read->commandList()) {
            if (auto legend = std::dynamic_pointer_cast<KRLegendCommand>(c)) {
                ++legends;
                // Holds for every legend read, including those from the wrong-kinds file.
                EXPECT_GE(legend->layout().whichTagSelected(), 1);
                // The std::string makes this compare characters; two bare const char pointers
                // would compare addresses.
                if (std::string(name) == "legend-older.plist") {
                    const platform::PropertyList written = legend->propertyList();
                    const platform::PropertyList* border = written.get("Border Style");
                    ASSERT_TRUE(border && border->isDictionary());
                    EXPECT_FALSE(written.get("Background Style"));
                }
            }
            if (std::dynamic_pointer_cast<KRPieCommand>(c)) ++pies;
        }
        EXPECT_TRUE(read->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    }
    // Without exact totals, a seed whose commands were dropped on reading would pass, since the
    // checks above run only for legends found.
    EXPECT_EQ(legends, 12);
    EXPECT_EQ(pies, 7);
}

}  // namespace
