// Category axes with the automatic tick choice: simple bars over a text
// column and a pivot over a text column, exported as SVG, label their
// category axis with the category names, at the categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

namespace {

struct Label {
    double x, y;
    std::string text;
};

// The texts of an SVG export with their anchor points.
std::vector<Label> exportedLabels(DataDocumentDrawingGraph& graph) {
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, KRSize{400, 300}));
    const auto svg = exporter.svgData();
    EXPECT_TRUE(svg);
    if (!svg) return {};
    const std::string text(svg->begin(), svg->end());
    static const std::regex element(R"re(<text x="([-0-9.e]+)" y="([-0-9.e]+)"[^>]*>([^<]*)</text>)re");
    std::vector<Label> labels;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it)
        labels.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return labels;
}

std::vector<std::string> textsOf(const std::vector<Label>& labels) {
    std::vector<std::string> texts;
    for (const Label& l : labels) texts.push_back(l.text);
    return texts;
}

const Label* find(const std::vector<Label>& labels, const std::string& text) {
    for (const Label& l : labels)
        if (l.text == text) return &l;
    return nullptr;
}

using simplebars_test::SimpleBarsFixture;

TEST_F(SimpleBarsFixture, CategoryNamesLabelTheAutomaticAxis) {
    const int64_t fruit = texts("fruit", {"apple", "pear", "plum"});
    bars({{"3", "5", "2"}});
    command->categories().setSelectionRecordUndo(fruit, false);
    ASSERT_EQ(graph->mainAxisCommand()->xTickChoice(), KRAxisSettings::kTicksAutomatic);

    const std::vector<Label> labels = exportedLabels(*graph);
    const Label *apple = find(labels, "apple"), *pear = find(labels, "pear"), *plum = find(labels, "plum");
    ASSERT_TRUE(apple && pear && plum) << ::testing::PrintToString(textsOf(labels));
    // One row of labels under the bars, in the column's order, evenly spaced
    // (the anchors are the texts' left ends, a few points apart by width).
    EXPECT_EQ(apple->y, pear->y);
    EXPECT_EQ(pear->y, plum->y);
    EXPECT_LT(apple->x, pear->x);
    EXPECT_NEAR(pear->x - apple->x, plum->x - pear->x, 8);
    for (const char* between : {"0.5", "1.5", "2.5", "3.5"}) EXPECT_FALSE(find(labels, between)) << between;

    // Bars along y put the names on the y axis.
    type(10);
    const std::vector<Label> sideways = exportedLabels(*graph);
    apple = find(sideways, "apple"), plum = find(sideways, "plum");
    ASSERT_TRUE(apple && plum) << ::testing::PrintToString(textsOf(sideways));
    EXPECT_NEAR(apple->x, plum->x, 10) << "both left of the plot";
    EXPECT_NE(apple->y, plum->y);
}

// An extra axis with automatic ticks along the category axis shows the
// names too.
TEST_F(SimpleBarsFixture, AnExtraAxisAlongTheCategoriesShowsTheNames) {
    const int64_t fruit = texts("fruit", {"apple", "pear", "plum"});
    bars({{"3", "5", "2"}});
    command->categories().setSelectionRecordUndo(fruit, false);
    auto extra = KRCommandRegistry::shared().create("Extra Axis", graph.get());
    ASSERT_TRUE(std::dynamic_pointer_cast<KRExtraAxisCommand>(extra));
    graph->appendCommand(extra);
    extra->establishDependencyConnections();
    const std::vector<Label> labels = exportedLabels(*graph);
    for (const char* name : {"apple", "pear", "plum"})
        EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [&](const Label& l) { return l.text == name; }), 2)
            << name << " in " << ::testing::PrintToString(textsOf(labels));
}

// Another tick choice than "Automatic" keeps its own ticks.
TEST_F(SimpleBarsFixture, AChosenTickChoiceIsKept) {
    const int64_t fruit = texts("fruit", {"apple", "pear", "plum"});
    bars({{"3", "5", "2"}});
    command->categories().setSelectionRecordUndo(fruit, false);
    graph->mainAxisCommand()->axis(0).ticksChoice->setTagRecordUndo(KRAxisSettings::kTicksSpecified, false);
    graph->mainAxisCommand()->axis(0).tickValues->setStringValueRecordUndo("1,2", false);
    const std::vector<Label> labels = exportedLabels(*graph);
    EXPECT_FALSE(find(labels, "apple")) << ::testing::PrintToString(textsOf(labels));
    EXPECT_TRUE(find(labels, "1") && find(labels, "2")) << ::testing::PrintToString(textsOf(labels));
}

using pivot_test::PivotFixture;

TEST_F(PivotFixture, PivotCategoriesLabelTheAutomaticAxis) {
    choose(command->rowsColumn(), texts("team", {"red", "blue", "green", "red"}));
    choose(command->valuesColumn(), numbers("score", {2, 1, 4, 3}));
    menu("Value Type", 3);
    update();
    ASSERT_TRUE(command->categories());
    const std::vector<std::string> names = *command->categories();
    ASSERT_EQ(names.size(), 3u);
    const std::vector<Label> labels = exportedLabels(*graph);
    std::vector<double> xs;
    for (const std::string& name : names) {
        const Label* l = find(labels, name);
        ASSERT_TRUE(l) << name << " in " << ::testing::PrintToString(textsOf(labels));
        xs.push_back(l->x);
    }
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
}

}  // namespace
