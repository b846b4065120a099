// Drops on the strip of graphs: thumbnails moved or copied, group markers
// moved within the rules of nesting, the drop line and its positions.
#include <gtest/gtest.h>

#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

using graphlist_test::StripFixture;

namespace {
constexpr const char* kCloserAlert = "Can't drag the group closer into a different group";
}

TEST_F(StripFixture, ThumbnailDropsMoveOrCopyTheGraph) {
    makeDocument("ABC");
    const size_t end = strip->subviews().size() - 1;  // the add-graph button
    // Right of all thumbnails: to the end of the list.
    EXPECT_TRUE(dropBefore(end, thumbnail(0).get()));
    EXPECT_EQ(shape(), "B C A");
    strip->reloadFromDocument();
    // Onto its own place: nothing changes.
    EXPECT_TRUE(dropBefore(1, thumbnail(1).get()));
    EXPECT_EQ(shape(), "B C A");
    // Leftwards, before the first.
    EXPECT_TRUE(dropBefore(0, thumbnail(2).get()));
    EXPECT_EQ(shape(), "A B C");
    strip->reloadFromDocument();
    // With Option: a copy at the drop position.
    EXPECT_TRUE(dropBefore(1, thumbnail(2).get(), platform::ModifierFlags::kOption));
    EXPECT_EQ(shape(), "A C B C");
    EXPECT_EQ(strip->drawIndex(), -1);
    EXPECT_EQ(strip->drawLineAt(), -1);
}

TEST_F(StripFixture, RefusedThumbnailDrops) {
    makeDocument("AB");
    // A drag from outside the program has no source.
    EXPECT_FALSE(dropBefore(0, nullptr));
    // A read-only document moves nothing.
    doc->banChanges();
    EXPECT_FALSE(dropBefore(2, thumbnail(0).get()));
    EXPECT_EQ(shape(), "A B");
    EXPECT_EQ(strip->drawLineAt(), -1);
}

TEST_F(StripFixture, TheDropLineFollowsThePointer) {
    makeDocument("AB");
    const auto& subs = strip->subviews();
    ASSERT_EQ(subs.size(), 3u);
    auto* a = thumbnail(0).get();
    struct Case {
        double x;
        int64_t index;
        double line;
    } cases[] = {
        {5, 0, 2},                                                 // left half of the first
        {KRViewOfGraphsList::kThumbnailWidth * 0.75, 1, KRViewOfGraphsList::kThumbnailWidth + 2},
        {1000, 2, 2 * KRViewOfGraphsList::kThumbnailWidth + 2},   // past all: the button's index
    };
    for (const Case& c : cases) {
        strip->drawDragLineForView(c.x, a);
        EXPECT_EQ(strip->drawIndex(), c.index) << c.x;
        EXPECT_EQ(strip->drawLineAt(), c.line) << c.x;
    }
    EXPECT_EQ(strip->dragPositionFor(-3), 0);
    EXPECT_EQ(strip->dragPositionFor(1), 1);
    EXPECT_EQ(strip->dragPositionFor(2), 2);  // the add-graph button: the end
    EXPECT_EQ(strip->dragPositionFor(9), 2);
    // Another kind of source leaves the line alone.
    platform::View stranger;
    strip->drawDragLineForView(5, &stranger);
    EXPECT_EQ(strip->drawIndex(), 2);
}

TEST_F(StripFixture, AGroupCloserMovesPastCompleteInnerGroupsOnly) {
    makeDocument("ABC");
    doc->groupGraphs(0, 2, "Outer");  // [ A B C ]
    doc->groupGraphs(2, 2, "Inner");  // [ A [ B ] C ]
    strip->reloadFromDocument();
    ASSERT_EQ(shape(), "[ A [ B ] C ]");
    auto closerView = [&](int64_t at) {
        return dynamic_cast<KRGraphGroupClose*>(doc->graphNumber(at))->thumbnail().get();
    };
    // Past its own opener: refused with the alert.
    EXPECT_TRUE(dropBefore(0, closerView(6)));
    EXPECT_EQ(shape(), "[ A [ B ] C ]");
    EXPECT_EQ(KRFloatingAlert::text(), kCloserAlert);
    KRFloatingAlert::resetForTesting();
    // Into the inner group: refused.
    EXPECT_TRUE(dropBefore(3, closerView(6)));
    EXPECT_EQ(shape(), "[ A [ B ] C ]");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    KRFloatingAlert::resetForTesting();
    // The inner closer out past the outer closer: refused.
    EXPECT_TRUE(dropBefore(7, closerView(4)));
    EXPECT_EQ(shape(), "[ A [ B ] C ]");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    KRFloatingAlert::resetForTesting();
    // Past the complete inner group: the outer group ends after A.
    EXPECT_TRUE(dropBefore(2, closerView(6)));
    EXPECT_EQ(shape(), "[ A ] [ B ] C");
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(StripFixture, AGroupOpenerMovesOrCopiesTheWholeGroup) {
    makeDocument("ABC");
    doc->groupGraphs(0, 0, "G");  // [ A ] B C
    strip->reloadFromDocument();
    ASSERT_EQ(shape(), "[ A ] B C");
    auto* opener = dynamic_cast<KRGraphGroupOpen*>(doc->graphNumber(0));
    const size_t end = strip->subviews().size() - 1;
    EXPECT_TRUE(dropBefore(end, opener->thumbnail().get()));
    EXPECT_EQ(shape(), "B C [ A ]");
    strip->reloadFromDocument();
    EXPECT_TRUE(dropBefore(0, opener->thumbnail().get(), platform::ModifierFlags::kOption));
    EXPECT_EQ(shape(), "[ A ] B C [ A ]");
}

TEST_F(StripFixture, TheStripShowsGroupsAsBandsAndHidesClosedGroups) {
    makeDocument("ABC");
    KRGraphGroupOpen* g = doc->groupGraphs(1, 2, "G");  // A [ B C ]
    strip->reloadFromDocument();
    ASSERT_EQ(strip->backgroundColors().size(), 1u);
    EXPECT_EQ(strip->backgroundColors()[0].depth, 1);
    EXPECT_EQ(strip->subviews().size(), 6u);  // A, opener, B, C, closer, button
    EXPECT_EQ(strip->subviews().back(), strip->addGraphButton());
    doc->selectGraphNumber(0);
    strip->reloadFromDocument();
    EXPECT_TRUE(thumbnail(0)->selected());
    EXPECT_FALSE(thumbnail(2)->selected());
    g->setOpen(false);
    strip->reloadFromDocument();
    EXPECT_EQ(strip->subviews().size(), 3u);  // A, opener, button
    EXPECT_TRUE(strip->backgroundColors().empty());
    EXPECT_EQ(strip->registeredDraggedTypes(),
              std::vector<std::string>{"KRSingleGraph-" + std::to_string(doc->serialNumber())});
}
