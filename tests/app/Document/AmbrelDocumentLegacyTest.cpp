// Documents of earlier versions: graphs stored as plain command lists, a
// document of one graph, the look moved out of the main axis, and the
// oldest package form.
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

using PL = platform::PropertyList;

// Builds stored documents of older shapes by hand as property lists and checks what opening makes
// of them. The small builders at the top compose the lists; the tests then either write them as a
// package and open it, or pass a single graph's content straight to the conversion into a command
// list. The results are read back as graph names, flags, commands and columns.
PL dict(std::initializer_list<std::pair<const char*, PL>> entries) {
    PL d = PL::dictionary();
    for (auto& [k, v] : entries) d.set(k, v);
    return d;
}
PL array(std::initializer_list<PL> items) { return PL::array(PL::Array(items)); }
PL text(const char* s) { return PL::string(s); }

struct LegacyTest : document_test::Fixture {
    // Gives back the opened document, or null after a recorded failure. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value, so callers assert the
    // result themselves. Two packages in one test need different names, or the second would
    // overwrite the first one's contents.
    std::unique_ptr<AmbrelDocument> openPackage(const PL& content, const char* name = "old.ambrl") {
        const fs::path package = folder / name;
        fs::create_directories(package);
        EXPECT_TRUE(platform::PropertyListCodec::writeFile(package / "Content.plist", content));
        std::string error;
        auto doc = AmbrelDocument::openDocument(package.string(), &error);
        EXPECT_TRUE(doc) << error;
        return doc;
    }
    // The static_cast is valid only while entry i is a graph and not a group marker, which holds
    // for the lists built here.
    static std::string graphName(AmbrelDocument& doc, int64_t i) {
        return static_cast<KRGraphEntry*>(doc.graphNumber(i))->name();
    }
    // The reference points into the document's drawing, so the document must outlive its use.
    static const DataDocumentDrawing::CommandList& commands(AmbrelDocument& doc, int64_t i) {
        return static_cast<KRGraphEntry*>(doc.graphNumber(i))->drawing()->commandList();
    }
};

// A null graphType leaves the "Graph Type" key out altogether. The unfamiliar "Kept Kind" command
// comes last, so that a test can find it with back().
PL olderGraph(const char* graphType) {
    PL style = dict({{"Type", text("Polar Style")}});
    if (graphType) style.set("Graph Type", text(graphType));
    return array({style, dict({{"Type", text("Canvas Settings")}}), dict({{"Type", text("Main Axis")}}),
                  dict({{"Type", text("Kept Kind")}, {"Value", PL::integer(3)}})});
}

}  // namespace

TEST_F(LegacyTest, GraphsStoredAsPlainListsAreNamedOnlyFromMatchingProperties) {
    PL views = array({olderGraph("Polar"), olderGraph(nullptr)});
    // Two graphs and two property entries: the counts match, so names and flags are taken over by
    // position.
    auto named = openPackage(dict({{"Drawing Views", views},
                                   {"Drawing Views - Properties",
                                    array({dict({{"Name", text("Polar one")}}),
                                           dict({{"Name", text("Second")}, {"Flagged", PL::boolean(true)}})})}}),
                             "named.ambrl");
    ASSERT_TRUE(named);
    ASSERT_EQ(named->numberOfGraphs(), 2);
    EXPECT_EQ(graphName(*named, 0), "Polar one");
    EXPECT_EQ(graphName(*named, 1), "Second");
    EXPECT_TRUE(named->graphNumber(1)->flagged());
    // The command of a kind this version does not draw is kept as stored.
    ASSERT_FALSE(commands(*named, 1).empty());
    // back() is the "Kept Kind" command; its Value of 3 must come out again when the command is
    // written as a property list.
    PL kept = commands(*named, 1).back()->propertyList(PL());
    ASSERT_TRUE(kept.get("Value"));
    EXPECT_EQ(kept.get("Value")->asInteger(), 3);

    // One property entry for two graphs: the counts differ, so not even the first graph, whose
    // position has an entry, gets its name.
    auto unnamed = openPackage(dict({{"Drawing Views", views},
                                     {"Drawing Views - Properties", array({dict({{"Name", text("Polar one")}})})}}),
                               "unnamed.ambrl");
    ASSERT_TRUE(unnamed);
    ASSERT_EQ(unnamed->numberOfGraphs(), 2);
    EXPECT_EQ(graphName(*unnamed, 0), "");
    EXPECT_FALSE(unnamed->graphNumber(1)->flagged());
}

TEST_F(LegacyTest, ASingleGraphGetsAStyleAndACanvasMadeFromItsMainAxis) {
    // The sizes 14 and 12 differ from each other and from the expected 10, so a size merely copied
    // across would show up.
    PL axis = dict({{"Type", text("Main Axis")},
                    {"Drawing Size", text("{300, 200}")},
                    {"Axis Labels Font Color", text("red")},
                    {"Title Font Style", dict({{"Font", PL::integer(14)}})},
                    {"Number Font Style", dict({{"Font", PL::integer(12)}})},
                    {"Background", PL::integer(2)},
                    {"Grid Color", text("blue")}});
    // The one stored command becomes three: style first, canvas second, then the main axis itself.
    auto list = AmbrelDocument::singleGraphCommands(dict({{"Commands", array({axis})}}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    const PL& style = list->asArray()[0];
    const PL& canvas = list->asArray()[1];
    const PL& main = list->asArray()[2];
    EXPECT_EQ(style.get("Type")->asString(), "Style Settings");
    EXPECT_EQ(canvas.get("Type")->asString(), "Canvas Settings");
    EXPECT_EQ(canvas.get("Title Font Color")->asString(), "red");
    EXPECT_EQ(canvas.get("Drawing Size")->asString(), "{300, 200}");
    // The look moved into the style and canvas, at the standard font size.
    EXPECT_EQ(style.get("Title Font Style")->get("Font")->asInteger(), 10);
    EXPECT_EQ(style.get("Axis Font Style")->get("Font")->asInteger(), 10);
    EXPECT_EQ(style.get("Axis Font Style")->get("Color")->asString(), "red");
    EXPECT_EQ(style.get("Grid Color")->asString(), "blue");
    EXPECT_EQ(canvas.get("Title Font Style")->get("Font")->asInteger(), 10);
    ASSERT_TRUE(canvas.get("Axis Background"));
    EXPECT_TRUE(main.contains("Background")) << "the main axis keeps its old keys";
    // The axis keeps 14 while the style and canvas say 10, so the conversion must change copies
    // and not the axis's own dictionary.
    EXPECT_EQ(main.get("Title Font Style")->get("Font")->asInteger(), 14);
}

TEST_F(LegacyTest, LabelSizesReachOnlyTheExtraAxesRightAfterTheMainAxis) {
    PL canvas = dict({{"Type", text("Canvas Settings")}, {"X Label Height", PL::integer(20)},
                      {"Y Label Width", PL::integer(30)}});
    // Here the canvas is stored under its own key beside the commands, not inside a command list.
    PL content = dict({{"Canvas", canvas},
                       {"Commands", array({dict({{"Type", text("Main Axis")}}), dict({{"Type", text("Extra Axis")}}),
                                           dict({{"Type", text("Scatter")}}), dict({{"Type", text("Extra Axis")}})})}});
    auto list = AmbrelDocument::singleGraphCommands(content);
    ASSERT_TRUE(list);
    // Style and canvas come before the four stored commands: main axis 2, extra axis 3, scatter 4,
    // extra axis 5. The scatter ends the run, so the extra axis at 5 gets no label width although
    // it is of the same type as the one at 3.
    ASSERT_EQ(list->size(), 6u);
    for (size_t i : {2u, 3u}) EXPECT_EQ(list->asArray()[i].get("Y Label Width")->asInteger(), 30) << i;
    for (size_t i : {4u, 5u}) EXPECT_FALSE(list->asArray()[i].contains("Y Label Width")) << i;
}

TEST_F(LegacyTest, ASingleGraphNotStartingWithTheMainAxisOpensEmpty) {
    // The conversion gives no list at all for such commands; opening the same content still
    // succeeds, with one graph that holds none of the stored commands.
    EXPECT_FALSE(AmbrelDocument::singleGraphCommands(dict({{"Commands", array({dict({{"Type", text("Scatter")}})})}})));
    auto doc = openPackage(dict({{"Commands", array({dict({{"Type", text("Scatter")}})})}}));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numberOfGraphs(), 1);
    EXPECT_EQ(commands(*doc, 0).size(), 3u) << "only new style sheet, canvas and main axis";
}

TEST_F(LegacyTest, TheOldestPackageFormOpensWithItsColumnsAndSingleGraph) {
    const fs::path package = folder / "oldest.ambrl";
    fs::create_directories(package);
    // "#" names the row number column, which is why the column names expected below are only a and
    // b.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Layout.plist",
                                             dict({{"Column Names", array({text("#"), text("a"), text("b")})}})));
    // The outer array holds columns, not rows: a is 1, 2 and b is 3, 4. Read as rows, b would come
    // out as 2, 4.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Content.plist",
                                             array({array({text("1"), text("2")}), array({text("3"), text("4")})})));
    // The commands are a bare array in a file of their own, without a dictionary around them.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Commands.plist",
                                             array({dict({{"Type", text("Main Axis")}}),
                                                    dict({{"Type", text("Kept Kind")}})})));
    std::string error;
    auto doc = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(columnNames(*doc), (std::vector<std::string>{"a", "b"}));
    // Index 0 is the row number column, so index 2 is b.
    EXPECT_EQ(cells(doc->dataTable().allColumns()[2]), (std::vector<std::string>{"3", "4"}));
    // The two stored commands plus an added style and canvas; the unfamiliar kind is counted
    // because it is kept.
    EXPECT_EQ(commands(*doc, 0).size(), 4u);
    EXPECT_TRUE(app_test::received("Who uses this anymore"));
}
