/*
 * Checks when a line plot takes part in the legend, under which name, and what its sample drawing
 * consists of. The first test moves one plot through the conditions for being listed: columns,
 * legend position and text. The second switches fill, marker and line on and off and counts the
 * parts of the sample that results.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_legend_test_file {

using plot_test::PlotFixture;

TEST_F(PlotFixture, LegendNamesTheYColumn) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t y = doc.addNumbers(std::vector<double>{3, 4});
    doc.columns.columns[size_t(y)]->setName("Speed");
    auto p = plot();
    EXPECT_FALSE(p->partOfLegend());
    EXPECT_EQ(p->legendNameWithStructure(), std::nullopt);
    p->setXColumnYColumn(x, y);
    EXPECT_TRUE(p->partOfLegend());
    EXPECT_EQ(p->legendName(), "Speed");
    // The legend name follows a column renamed after it was chosen, so it can't be a copy taken in
    // setXColumnYColumn.
    doc.columns.columns[size_t(y)]->setName("Velocity");
    EXPECT_EQ(p->legendName(), "Velocity");
    const std::string key = *p->legendNameWithStructure();
    // The 8 characters are the whole prefix "(0,0) : "; the 11 below are " : " plus the 8 letters
    // of "Velocity".
    EXPECT_EQ(key.substr(0, 8), "(0,0) : ");
    EXPECT_EQ(key.substr(key.size() - 11), " : Velocity");
    // Out of the legend when written beside the line or without a text.
    p->legendPosition().setTagRecordUndo(2, false);
    EXPECT_FALSE(p->partOfLegend());
    // Back to the position that was in the legend, so that the empty text alone decides the next
    // check.
    p->legendPosition().setTagRecordUndo(1, false);
    p->legend().setStringValueRecordUndo("", false);
    EXPECT_FALSE(p->partOfLegend());
}

TEST_F(PlotFixture, LegendSampleHasFillLineAndMarker) {
    auto p = plot();
    const VQRect r = VQRectMake(0, 0, 30, 10);
    platform::PropertyList information = platform::PropertyList::dictionary();
    auto sample = p->drawLegendSample(r, nullptr, 1, &information);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->count(), 1u);  // the line only
    EXPECT_EQ(information.get("Double Click")->size(), 1u);
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    p->pointStyle().setTagRecordUndo(2, false);
    // Three parts: fill strip, line and marker. The information list is optional and may be null.
    EXPECT_EQ(p->drawLegendSample(r, nullptr, 1, nullptr)->count(), 3u);
    // No line and no marker: the fill strip alone.
    p->lineStyle().setTagRecordUndo(1, false);
    p->pointStyle().setTagRecordUndo(1, false);
    EXPECT_EQ(p->drawLegendSample(r, nullptr, 1, nullptr)->count(), 1u);
    EXPECT_EQ(KRPlotCommand().customLegendOptions().size(), 4u);
    // An unknown legend type gives no image.
    EXPECT_EQ(p->imageForLegendType("Other", r, 1, nullptr), nullptr);
}

}  // namespace kr_plot_command_legend_test_file
