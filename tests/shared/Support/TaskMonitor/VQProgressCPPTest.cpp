/*
 * Checks that a progress wrapper scales a fraction into its own part of the whole and passes abort
 * questions to a shared recorder, or does nothing without one.
 */
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingProgress : VQProgress {
    bool aborted = false;
    std::vector<float> reported;
    bool userHasAborted() override { return aborted; }
    void updatePercentage(float overall) override { reported.push_back(overall); }
};

TEST(VQProgressCPP, MapsIntoItsRangeAndAsksForAborts) {
    auto progress = std::make_shared<RecordingProgress>();
    VQProgressCPP whole(progress);
    VQProgressCPP secondHalf(progress, 0.5f, 1.0f);
    whole.UpdatePercentage(0.25f);
    // Maps to 0.5 + 0.5 * 0.5 = 0.75; the 0 after it gives the range's start, 0.5.
    secondHalf.UpdatePercentage(0.5f);
    secondHalf.UpdatePercentage(0.0f);
    // These values are exact in binary, so float equality holds.
    EXPECT_EQ(progress->reported, (std::vector<float>{0.25f, 0.75f, 0.5f}));
    EXPECT_FALSE(secondHalf.UserHasAborted());
    progress->aborted = true;
    EXPECT_TRUE(secondHalf.UserHasAborted());
}

TEST(VQProgressCPP, WithoutAnObjectNothingHappens) {
    VQProgressCPP none;
    none.UpdatePercentage(0.5f);
    EXPECT_FALSE(none.UserHasAborted());
    EXPECT_EQ(none.progressObject(), nullptr);
}

}  // namespace
