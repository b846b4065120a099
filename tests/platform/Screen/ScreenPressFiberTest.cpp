// A press's work on its own stack: it waits by handing back to whoever ran
// it and goes on where it stopped, its locals intact; a failure reaches the
// caller that ran it; a press begun inside another runs at once.
#include "platform/Screen/ScreenPressFiber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ScreenPressFiberTest {

using platform::ScreenPressFiber;

TEST(ScreenPressFiber, TheWorkWaitsByHandingBackAndGoesOnWhereItStopped) {
    ScreenPressFiber fiber;
    ASSERT_TRUE(fiber.usable());
    std::string trace;
    std::vector<int> seen;
    int handed = 0;
    auto work = [&] {
        // The locals live on the work's own stack across its waits.
        int moves = 0;
        trace += "pressed ";
        while (moves < 3) {
            EXPECT_TRUE(fiber.inside());
            fiber.suspend();
            seen.push_back(handed);
            ++moves;
        }
        trace += "released after " + std::to_string(moves);
    };
    fiber.start(work);
    EXPECT_EQ(trace, "pressed ");
    EXPECT_TRUE(fiber.running());
    EXPECT_TRUE(fiber.waiting());
    EXPECT_FALSE(fiber.inside());
    for (handed = 1; fiber.running(); ++handed) fiber.resume();
    EXPECT_EQ(trace, "pressed released after 3");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(fiber.waiting());

    // The stack serves the next press, and a resume without a waiting press does nothing.
    fiber.resume();
    trace.clear();
    fiber.start([&] { trace = "second"; });
    EXPECT_EQ(trace, "second");
    EXPECT_FALSE(fiber.running());
}

TEST(ScreenPressFiber, AFailureReachesTheCallerThatRanTheWork) {
    ScreenPressFiber fiber;
    fiber.start([&] {
        fiber.suspend();
        throw std::runtime_error("lost the document");
    });
    ASSERT_TRUE(fiber.waiting());
    EXPECT_THROW(fiber.resume(), std::runtime_error);
    EXPECT_FALSE(fiber.running());
    bool ran = false;
    fiber.start([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ScreenPressFiber, APressBegunInsideAnotherRunsAtOnceOnTheSameStack) {
    ScreenPressFiber fiber;
    std::string trace;
    fiber.start([&] {
        fiber.start([&] { trace += "inner "; });
        trace += "outer ";
        fiber.suspend();
        trace += "done";
    });
    EXPECT_EQ(trace, "inner outer ");
    // Started again while the first waits: it runs at once, and the first still waits.
    fiber.start([&] { trace += "beside "; });
    EXPECT_TRUE(fiber.waiting());
    fiber.resume();
    EXPECT_EQ(trace, "inner outer beside done");
}

// A deep call chain (a tracking loop may lay a whole graph out) fits the stack.
int depth(int n) {
    volatile char frame[512];
    frame[0] = char(n);
    const int below = n == 0 ? 0 : depth(n - 1) + 1;
    // Read after the call: every frame stays on the stack until the chain unwinds.
    return below + (frame[0] - char(n));
}

TEST(ScreenPressFiber, TheStackHoldsADeepCallChain) {
    ScreenPressFiber fiber;
    int reached = 0;
    fiber.start([&] { reached = depth(8000); });
    EXPECT_EQ(reached, 8000);
}

}  // namespace ScreenPressFiberTest
