#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"

#include <gtest/gtest.h>

#include "platform/UI/EventQueue.h"

namespace {

class ProgressBar : public ::testing::Test {
protected:
    void SetUp() override {
        KRProgressBar::resetForTesting();
        platform::EventQueue::resetForTesting();
    }
    double now = 100;
    KRProgressBar bar{[this] { return now; }};
};

}  // namespace

TEST_F(ProgressBar, ValuesAreClampedAndRoundedTo301Positions) {
    bar.setPercent(-0.5);
    EXPECT_EQ(bar.fraction(), 0);
    now += 1;
    bar.setPercent(2);
    EXPECT_EQ(bar.fraction(), 1);
    now += 1;
    bar.setPercent(0.3333);
    int drawn = bar.redrawCount();
    now += 1;
    bar.setPercent(0.3334);  // the same position: nothing to draw
    EXPECT_EQ(bar.redrawCount(), drawn);
    EXPECT_DOUBLE_EQ(bar.fraction(), 100.0 / 300.0);
}

TEST_F(ProgressBar, RedrawsAtMostTenTimesASecondAndCatchesUpLater) {
    bar.setPercent(0.2);
    EXPECT_EQ(bar.redrawCount(), 1);
    now += 0.05;
    bar.setPercent(0.4);  // within 0.1 s of the last redraw: kept pending
    EXPECT_EQ(bar.redrawCount(), 1);
    EXPECT_DOUBLE_EQ(bar.drawnFraction(), 0.2);
    now += 0.1;
    bar.setPercent(0.4);  // unchanged, but still pending: drawn now
    EXPECT_EQ(bar.redrawCount(), 2);
    EXPECT_DOUBLE_EQ(bar.drawnFraction(), 0.4);
    now += 1;
    bar.setPercent(0.4);  // unchanged and drawn: nothing
    EXPECT_EQ(bar.redrawCount(), 2);
}

TEST_F(ProgressBar, CommandPeriodStopsTheJobWhenTheKeysAreNextLookedAt) {
    bar.showProgressBar();
    platform::EventQueue::postKeyDown({"x", false});
    platform::EventQueue::postKeyDown({".", true});
    EXPECT_FALSE(bar.userHasAborted());  // the first question looks at no keys
    now += 0.5;
    EXPECT_FALSE(bar.userHasAborted());
    now += 0.6;
    EXPECT_TRUE(bar.userHasAborted());
    EXPECT_FALSE(platform::EventQueue::takeKeyDown());  // the other key was taken too
    EXPECT_TRUE(bar.userHasAborted());
    bar.showProgressBar();  // shown again: a new job
    EXPECT_FALSE(bar.userHasAborted());

    // Through the progress handle of the numeric code.
    auto shared = std::make_shared<KRProgressBar>([this] { return now; });
    VQProgressCPP handle(shared, 0.5f, 1.0f);
    handle.UpdatePercentage(0.5f);
    EXPECT_DOUBLE_EQ(shared->fraction(), 0.75);
}
