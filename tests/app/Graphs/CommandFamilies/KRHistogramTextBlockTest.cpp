// A histogram's older text block: read from its stored form, or from a
// graph's, it becomes a "Multiple Lines" command of the lines family right
// after the histogram, its entries pointing at the histogram, with the old
// alignment and font.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"

namespace {

// Both tests hand a histogram a stored Description and then inspect the graph's command list, by
// two routes. The fixture fills one command directly, so its stored form waits in storedForUpdate
// until updateIfNeeded turns it into a text command. The second test fills a whole graph and finds
// the text commands already in the list when fillFromPropertyList returns, with no update call of
// its own.
struct HistogramTextBlock : histogram_test::HistogramFixture {
    // A command read from the stored form a Python script writes with plistlib.
    std::shared_ptr<KRHistogramCommand> writtenByPython(const std::string& script) {
        auto command = std::dynamic_pointer_cast<KRHistogramCommand>(
            KRCommandRegistry::shared().create("Histogram", graph.get()));
        // An EXPECT, since ASSERT_TRUE returns without a value and cannot stand in a function that
        // returns a pointer.
        EXPECT_TRUE(command);
        command->fillFromPropertyListDataFile(command_test::writtenByPython(script), nullptr);
        // The histogram joins the list before any update, because the tests find the new text
        // command by the histogram's position there.
        graph->appendCommand(command);
        command->establishDependencyConnections();
        return command;
    }
};

TEST_F(HistogramTextBlock, AnOldTextBlockBecomesAMultipleLinesCommandAfterTheHistogram) {
    auto command = writtenByPython(R"(
d = {'Type': 'Histogram', 'Description Alignment': 4, 'Description Font': {'Font': 2}, 'Hide': True,
     'Description': [{'Text': 'Mean '}, {'Parameter': 'x'}, {'Text': 'Median'}]}
)");
    // Checked before the update so that the later check, that the stored form is gone, proves the
    // update took it.
    ASSERT_TRUE(command->storedForUpdate().isDictionary());
    const auto before = graph->commandList().size();
    command->updateIfNeeded();
    ASSERT_EQ(graph->commandList().size(), before + 1);
    const auto position = graph->numberOfCommand(command.get());
    ASSERT_TRUE(position);
    auto text = std::dynamic_pointer_cast<DataDrawingCommand>(graph->commandList()[static_cast<size_t>(*position + 1)]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type(), "Multiple Lines");
    const platform::PropertyList stored = text->propertyList(platform::PropertyList());
    const platform::PropertyList* lines = stored.get("Lines");
    // Lines is an array of lines, each an array of entries: the three old entries all land in the
    // one line.
    ASSERT_TRUE(lines && lines->size() == 1);
    const platform::PropertyList& entries = *lines->at(0);
    ASSERT_EQ(entries.size(), 3u);
    // The expected number comes from locationOfDrawingCommand, not from the list index held in
    // position.
    const int64_t number = *graph->locationOfDrawingCommand(command.get());
    EXPECT_EQ(entries.at(0)->get("Command Number")->asInteger(), number);
    EXPECT_FALSE(entries.at(1)->contains("Command Number")) << "an entry naming a parameter is copied as it was";
    EXPECT_EQ(entries.at(2)->get("Command Number")->asInteger(), number);
    // The one old alignment, 4, gives two values: Alignment becomes 3 while Inside Anchor keeps
    // the 4.
    EXPECT_EQ(stored.get("Alignment")->asInteger(), 3);
    EXPECT_EQ(stored.get("Inside Anchor")->asInteger(), 4);
    const platform::PropertyList* font = stored.get("Font Style");
    ASSERT_TRUE(font && font->isDictionary() && font->get("Font"));
    EXPECT_EQ(font->get("Font")->asInteger(), 2) << platform::PropertyListCodec::toXML(*font);
    EXPECT_TRUE(stored.get("Hide")->asBool());
    EXPECT_FALSE(command->storedForUpdate().isDictionary()) << "taken once";
    // With the stored form gone, a second update must add nothing: the count stays at before + 1.
    command->updateIfNeeded();
    EXPECT_EQ(graph->commandList().size(), before + 1);

    // A second histogram in the same graph, with neither alignment nor font. Its position is
    // looked up afresh, since the first pair already stands in the list.
    auto plain = writtenByPython("d = {'Type': 'Histogram', 'Description': [{'Text': 'n'}]}\n");
    plain->updateIfNeeded();
    auto second = graph->commandList()[static_cast<size_t>(*graph->numberOfCommand(plain.get()) + 1)];
    const platform::PropertyList list = second->propertyList(platform::PropertyList());
    EXPECT_EQ(list.get("Alignment")->asInteger(), 1);
    // Without an old alignment the block keeps its own default anchor, not the old one.
    EXPECT_NE(list.get("Inside Anchor")->asInteger(), 4);
}

// Older histograms carried their text block inside; reading them puts a
// text command right after each, while the list is still being completed.
TEST(DataDocumentDrawingGraph, CompanionsMadeWhileReadingFollowTheirCommands) {
    auto histogram = [](const char* text) {
        platform::PropertyList entry = platform::PropertyList::dictionary({{"Text", platform::PropertyList::string(text)}});
        return platform::PropertyList::dictionary(
            {{"Type", platform::PropertyList::string("Histogram")},
             {"Description", platform::PropertyList::array({entry})}});
    };
    platform::PropertyList commands = platform::PropertyList::array();
    for (const char* head : {"Style Settings", "Canvas Settings", "Main Axis"})
        commands.push(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string(head)}}));
    // Each text command inserted shifts the histograms behind it, so several are needed to show a
    // misplaced one. "third" is stored at index 5 and ends at 7, after two insertions, with its
    // text command at 8.
    const std::vector<const char*> texts{"first", "second", "third", "fourth", "fifth"};
    for (const char* text : texts) commands.push(histogram(text));
    graph_test::GraphDocument doc;
    auto graph = std::make_shared<DataDocumentDrawingGraph>();
    graph->setDocument(&doc);
    graph->fillFromPropertyList(platform::PropertyList::dictionary({{"Command", commands}}), std::nullopt);
    std::vector<std::string> types, expected{"Style Settings", "Canvas Settings", "Main Axis"};
    for (const auto& c : graph->commandList()) types.push_back(c->type());
    for (size_t i = 0; i < texts.size(); ++i) {
        expected.push_back("Histogram");
        expected.push_back("Multiple Lines");
    }
    EXPECT_EQ(types, expected);
    // 3 leading commands and 5 pairs make 13; the assertion also keeps index 12 below within the
    // list.
    ASSERT_EQ(graph->commandList().size(), 13u);
    const platform::PropertyList last = graph->commandList()[12]->propertyList(platform::PropertyList());
    const platform::PropertyList* lines = last.get("Lines");
    ASSERT_TRUE(lines);
    // The types alone would match even if the text commands were swapped among the histograms; the
    // text shows that the last one belongs to the fifth.
    EXPECT_EQ(lines->at(0)->at(0)->get("Text")->asString(), "fifth");
    // The graph was given the address of a local document, so it is detached before the test ends.
    graph->setDocument(nullptr);
}

}  // namespace
