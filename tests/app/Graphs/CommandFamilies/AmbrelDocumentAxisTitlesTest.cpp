// A new document's graph titles its axes with the columns its first command
// draws: the titles come back the same from both file forms and still follow
// the columns there, a graph read from a file keeps the titles it was saved
// with, and a batch job draws the column names into its SVG.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace fs = std::filesystem;

namespace {

struct AxisTitles : document_test::BatchFixture {
    // A new document with the columns "time" and "value" and points of value against time.
    static std::unique_ptr<AmbrelDocument> timeAndValue() {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "time", {"0", "1", "2", "3"});
        numbers(*doc, "value", {"5", "7", "6", "9"});
        example_templates::draw(*example_templates::graphAt(*doc, 0), *doc, "points", 1, 2);
        return doc;
    }
    static KRAxisSettings& axisOf(AmbrelDocument& doc, int64_t graph = 0) {
        return *example_templates::graphAt(doc, graph)->mainAxisCommand();
    }
    static std::pair<std::string, std::string> titles(AmbrelDocument& doc, int64_t graph = 0) {
        return {axisOf(doc, graph).xLabel(), axisOf(doc, graph).yLabel()};
    }
};

using Pair = std::pair<std::string, std::string>;

TEST_F(AxisTitles, ANewGraphNamesItsColumnsAndReopensTheSame) {
    for (const char* name : {"titles.ambrl", "titles.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = timeAndValue();
        ASSERT_EQ(titles(*doc), Pair("time", "value"));
        // A graph added to the document starts the same way.
        doc->addNewGraph(false, true);
        example_templates::draw(*example_templates::graphAt(*doc, 1), *doc, "plot", 2, 1);
        EXPECT_EQ(titles(*doc, 1), Pair("value", "time"));

        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(titles(*back), Pair("time", "value"));
        EXPECT_EQ(titles(*back, 1), Pair("value", "time"));
        // The reopened titles still follow the column.
        back->dataTable().columnNumber(1)->setNameRecordUndo("seconds", false);
        EXPECT_EQ(titles(*back), Pair("seconds", "value"));
        back->disconnectBeforeClosing();
        doc->disconnectBeforeClosing();
    }
}

TEST_F(AxisTitles, AStoredGraphKeepsItsOwnTitles) {
    // A graph saved with no titles (as every graph was before they named the
    // columns) and one with a typed title read back as they were saved.
    auto doc = timeAndValue();
    KRAxisSettings& axis = axisOf(*doc);
    axis.axis(0).title->setStringValueRecordUndo("", false);
    axis.axis(1).title->setStringValueRecordUndo("Speed (m/s)", false);
    const std::string path = (folder / "own.ambrls").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    auto back = AmbrelDocument::openDocument(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(titles(*back), Pair("", "Speed (m/s)"));
    back->disconnectBeforeClosing();
    doc->disconnectBeforeClosing();
}

TEST_F(AxisTitles, ABatchJobDrawsTheColumnNamesIntoItsSVG) {
    auto doc = timeAndValue();
    const fs::path templatePath = saveTemplateAndClose(*doc, "t.ambrl");
    const auto svgOf = [&](const std::vector<std::string>& data) {
        std::vector<std::string> arguments{templatePath.string()};
        arguments.insert(arguments.end(), data.begin(), data.end());
        arguments.insert(arguments.end(), {"-output", (folder / "g.svg").string()});
        std::string printed;
        EXPECT_EQ(runBatchJob(arguments, &printed), 0) << printed;
        std::ifstream in(folder / "g.svg");
        std::stringstream svg;
        svg << in.rdbuf();
        return svg.str();
    };
    // The template's own columns.
    const std::string own = svgOf({});
    EXPECT_NE(own.find(">time</text>"), std::string::npos) << own;
    EXPECT_NE(own.find(">value</text>"), std::string::npos);
    // A data file names the columns it fills: the titles are its names.
    std::ofstream(folder / "own.csv") << "seconds,height\n0,1\n1,4\n2,9\n";
    const std::string theirs = svgOf({(folder / "own.csv").string()});
    EXPECT_NE(theirs.find(">seconds</text>"), std::string::npos) << theirs;
    EXPECT_NE(theirs.find(">height</text>"), std::string::npos);
    EXPECT_EQ(theirs.find(">time</text>"), std::string::npos);
}

}  // namespace
