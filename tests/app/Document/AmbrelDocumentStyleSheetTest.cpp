// The style sheet and canvas of one graph applied to the other graphs of a
// document, and their undo steps finding their own graph again.
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Builds documents with several graphs and checks that a place in the list leads to the right
// drawing, and that a style copied to the other graphs can be undone there. styleOf looks the
// graph up again on each call and needs the place of a real graph, since a group marker yields
// null.
KRStyleSettingsGraph& styleOf(AmbrelDocument& doc, int64_t location) {
    return *dynamic_cast<KRStyleSettingsGraph*>(doc.graphAtLocation(location)->styleSettingsCommand());
}

TEST_F(Fixture, GraphsAreFoundByTheirPlaceInTheList) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    doc->groupGraphs(0, 1, "Pair");
    // Two graphs plus the opening and closing marker of the group.
    ASSERT_EQ(doc->numberOfGraphs(), 4);
    EXPECT_EQ(doc->graphAtLocation(0), nullptr);  // the group marker
    for (int64_t i : {1, 2}) {
        DataDocumentDrawing* graph = doc->graphAtLocation(i);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(doc->locationOfGraph(graph), i);
    }
    // The places run from 0 to 3, so 4 is one past the end.
    EXPECT_EQ(doc->graphAtLocation(4), nullptr);
}

TEST_F(Fixture, SameStyleEverywhereAndUndoReachTheOtherGraphs) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    doc->addNewGraph();
    KRStyleSettingsGraph& source = styleOf(*doc, 0);
    source.gridXOrY()->setTagNoNotification(2);
    source.setSameStyleEverywhere();
    EXPECT_EQ(styleOf(*doc, 1).gridXOrY()->whichTagSelected(), 2);
    EXPECT_EQ(styleOf(*doc, 2).gridXOrY()->whichTagSelected(), 2);
    doc->undo();
    EXPECT_EQ(styleOf(*doc, 1).gridXOrY()->whichTagSelected(), 4);
    EXPECT_EQ(styleOf(*doc, 2).gridXOrY()->whichTagSelected(), 4);
    // The undo takes back only the copying; the source's own tag was set before it and stays.
    EXPECT_EQ(source.gridXOrY()->whichTagSelected(), 2);
}

}  // namespace
