// A graph's font actions and its file-search text reach its labels.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"

namespace {
using label_test::LabelFixture;

TEST_F(LabelFixture, TheGraphsFontActionsAndSearchTextReachItsLabels) {
    auto label = add();
    auto other = add();
    label->label().setXMLFormRecordUndo("Peak height", false);
    other->label().setXMLFormRecordUndo("Baseline", false);
    EXPECT_EQ(label->stringVersion(), "Peak height");
    const std::string search = graph->textForSpotlight();
    EXPECT_NE(search.find("Peak height\n"), std::string::npos);
    EXPECT_NE(search.find("Baseline\n"), std::string::npos);

    // The family menu's tag for every label of the graph (here the metric twins).
    graph->changeAllFonts(1);  // Times
    EXPECT_EQ(label->fontStyle().userFont()->familyName(), "Liberation Serif");
    EXPECT_EQ(other->fontStyle().userFont()->familyName(), "Liberation Serif");
    const double size = label->fontStyle().userFont()->pointSize();

    // The font panel's choice for the selected labels only, keeping the size.
    graph->selectCommandWithEvent(label.get());
    graph->changeFont("Courier");
    EXPECT_EQ(label->fontStyle().userFont()->familyName(), "Liberation Mono");
    EXPECT_EQ(label->fontStyle().userFont()->pointSize(), size);
    EXPECT_EQ(other->fontStyle().userFont()->familyName(), "Liberation Serif");
}

}  // namespace
