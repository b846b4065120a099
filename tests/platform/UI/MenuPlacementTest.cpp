// The menu of a well opens below it while it fits there, else above it,
// else where the room is larger, cut to it: never over the well, never
// beyond the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/UI/MenuPlacement.h"

namespace {

TEST(MenuPlacement, BelowWhileItFitsElseAboveElseTheLargerSide) {
    struct Case {
        const char* what;
        platform::GraphicsRect well;  // from the window's top
        double wanted, windowHeight;
        bool above;
        double room;
    };
    const Case cases[] = {
        {"room below", {10, 100, 24, 20}, 300, 600, false, 480},
        {"exactly the room below", {10, 100, 24, 20}, 480, 600, false, 480},
        {"the well near the window's foot", {10, 540, 24, 20}, 300, 600, true, 540},
        {"the well at the foot, the menu as tall as the room above", {10, 580, 24, 20}, 580, 600, true, 580},
        // Taller than either side: the larger one, the menu cut to it.
        {"too tall, more room below", {10, 200, 24, 20}, 900, 600, false, 380},
        {"too tall, more room above", {10, 400, 24, 20}, 900, 600, true, 400},
        {"too tall, the same room", {10, 290, 24, 20}, 900, 600, false, 290},
        // A well partly beyond the window's edges leaves no room on that side.
        {"a well beyond the foot", {10, 590, 24, 20}, 200, 600, true, 590},
        {"a well beyond the top", {10, -10, 24, 20}, 200, 600, false, 590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::MenuPlacement placed = platform::placeMenuBeside(c.well, c.wanted, c.windowHeight);
        EXPECT_EQ(placed.above, c.above);
        EXPECT_DOUBLE_EQ(placed.room, c.room);
        // What the menu takes on its side leaves the well clear and stays in the window.
        const double taken = std::min(c.wanted, placed.room);
        if (placed.above) EXPECT_GE(c.well.y - taken, -1e-9);
        else EXPECT_LE(c.well.y + c.well.height + taken, c.windowHeight + 1e-9);
    }
}

}  // namespace
