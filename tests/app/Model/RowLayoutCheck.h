#pragma once
// Checks of a list row's layout: the parts that show lie inside the row and
// none over another (the controls of a line that holds several taken one by
// one).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/View.h"

namespace row_check {

// Every view of the row with its frame in the row's coordinates, the
// controls of a line that holds several taken one by one.
inline void eachPart(const platform::View& view, double x, double y,
                     std::vector<std::pair<const platform::View*, platform::GraphicsRect>>& parts) {
    for (const auto& sub : view.subviews()) {
        const platform::GraphicsRect f = sub->frame();
        const platform::GraphicsRect at{x + f.x, y + f.y, f.width, f.height};
        if (sub->subviews().empty() || dynamic_cast<const platform::Control*>(sub.get()))
            parts.emplace_back(sub.get(), at);
        else
            eachPart(*sub, at.x, at.y, parts);
    }
}

// The parts of the row that show lie inside it, and none lies over another.
inline void expectLaidOutInside(const platform::View& row) {
    std::vector<std::pair<const platform::View*, platform::GraphicsRect>> parts;
    eachPart(row, 0, 0, parts);
    std::vector<platform::GraphicsRect> taken;
    for (const auto& [view, f] : parts) {
        if (view->isHidden()) continue;
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, row.width());
        EXPECT_LE(f.y + f.height, row.height());
        for (const platform::GraphicsRect& other : taken)
            EXPECT_FALSE(f.x < other.x + other.width && other.x < f.x + f.width && f.y < other.y + other.height &&
                         other.y < f.y + f.height)
                << "two parts of the row overlap at (" << f.x << ", " << f.y << ")";
        taken.push_back(f);
    }
}

}  // namespace row_check
