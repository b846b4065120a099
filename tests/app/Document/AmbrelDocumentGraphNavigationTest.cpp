// Next and previous graph over group markers and folded groups.
#include "app/Document/KRGraphListEntry.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Checks which graph becomes current when stepping forward and back through a list that mixes
// graphs with group start and end markers. Each test builds graphs with one-letter names, wraps
// some of them in groups, selects an entry by its index and compares the name of the current graph
// after each step. The indexes count the markers too, so every grouping shifts the entries behind
// it.
struct Navigation : Fixture {
    // Graphs named by the letters.
    static std::unique_ptr<AmbrelDocument> withGraphs(const std::string& names) {
        auto doc = AmbrelDocument::makeEmpty(false);
        while (doc->numberOfGraphs() < int64_t(names.size())) doc->addNewGraph(false, true);
        for (size_t i = 0; i < names.size(); ++i) doc->setGraphName(int64_t(i), std::string(1, names[i]));
        return doc;
    }
    static std::string current(AmbrelDocument& doc) {
        KRGraphEntry* g = doc.currentGraphEntry();
        return g ? g->name() : "";
    }
};

}  // namespace

TEST_F(Navigation, NextAndPreviousSkipMarkersAndTheContentOfClosedGroups) {
    struct Case {
        bool open;
        std::string nextFromA, previousFromC;
    };
    for (const Case& c : {Case{false, "C", "A"}, Case{true, "B", "B"}}) {
        auto doc = withGraphs("ABC");
        KRGraphGroupOpen* group = doc->groupGraphs(1, 1, "G");  // A [ B ] C
        ASSERT_NE(group, nullptr);
        group->setOpen(c.open);
        doc->selectGraphNumber(0, true);
        doc->selectNextGraph();
        EXPECT_EQ(current(*doc), c.nextFromA) << c.open;
        // The two markers moved C from index 2 to 4: A 0, start 1, B 2, end 3, C 4.
        doc->selectGraphNumber(4, true);
        doc->selectPreviousGraph();
        EXPECT_EQ(current(*doc), c.previousFromC) << c.open;
    }
}

TEST_F(Navigation, NestedClosedGroupsAreSkippedWholeAndTheEndsStayPut) {
    auto doc = withGraphs("ABCD");
    doc->groupGraphs(1, 2, "Outer");                         // A [ B C ] D
    // The outer start marker already moved C to index 3, so 3, 3 wraps C alone; D ends up at index
    // 7.
    KRGraphGroupOpen* inner = doc->groupGraphs(3, 3, "In");  // A [ B [ C ] ] D
    ASSERT_NE(inner, nullptr);
    auto* outer = dynamic_cast<KRGraphGroupOpen*>(doc->graphNumber(1));
    ASSERT_NE(outer, nullptr);
    outer->setOpen(false);
    doc->selectGraphNumber(0, true);
    doc->selectNextGraph();
    EXPECT_EQ(current(*doc), "D");
    doc->selectPreviousGraph();
    EXPECT_EQ(current(*doc), "A");
    EXPECT_FALSE(doc->canSelectPreviousGraph());
    doc->selectPreviousGraph();
    EXPECT_EQ(current(*doc), "A");
    // Open outer, closed inner: from D back to B, over the folded C.
    outer->setOpen(true);
    inner->setOpen(false);
    doc->selectGraphNumber(doc->numberOfGraphs() - 1, true);
    EXPECT_FALSE(doc->canSelectNextGraph());
    doc->selectPreviousGraph();
    EXPECT_EQ(current(*doc), "B");
}

TEST_F(Navigation, AGraphFollowedOnlyByAGroupEndMayGoNextButStays) {
    auto doc = withGraphs("AB");
    ASSERT_NE(doc->groupGraphs(1, 1, "G"), nullptr);  // A [ B ]
    // Index 2 is B. Only the end marker follows it, which is enough for canSelectNextGraph, yet
    // the step finds no graph and B stays current.
    doc->selectGraphNumber(2, true);
    EXPECT_TRUE(doc->canSelectNextGraph());
    doc->selectNextGraph();
    EXPECT_EQ(current(*doc), "B");
}
