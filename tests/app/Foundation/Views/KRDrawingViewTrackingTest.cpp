/*
 * Checks that a drawing view tells a tracking area's owner when the pointer enters the area, and
 * hands over the dictionary the area was added with. The owner collects the "Number" of each
 * dictionary, so its list shows which areas were entered.
 */
#include <gtest/gtest.h>

#include "app/Foundation/Views/KRDrawingView.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_drawing_view_tracking_test_file {

namespace {

struct Owner : KRTrackingAreaOwner {
    std::vector<int64_t> entered;
    void mouseEnteredTrackingRectangle(const platform::PropertyList& info) override {
        entered.push_back(info.get("Number")->asInteger());
    }
};

platform::PropertyList numbered(int64_t n) {
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("Number", platform::PropertyList::integer(n));
    return info;
}

TEST(KRDrawingViewTracking, OwnersHearOfTheAreasThePointerEnters) {
    KRDrawingView view({500, 400});
    Owner owner;
    view.addTrackingAreaWithRect({50, 10, 400, 30}, &owner, numbered(0));
    view.addTrackingAreaWithRect({20, 40, 30, 300}, &owner, numbered(1));
    // Inside area 0, which spans x 50 to 450 and y 10 to 40; the next point, (10, 10), lies left
    // of both areas.
    view.pointerEnteredAt({100, 20});
    view.pointerEnteredAt({10, 10});
    EXPECT_EQ(owner.entered, (std::vector<int64_t>{0}));

    view.emptyMyTrackingAreas();
    EXPECT_TRUE(view.trackingAreas().empty());
    view.pointerEnteredAt({100, 20});
    // Still the one entry from before: a removed area reports nothing.
    EXPECT_EQ(owner.entered.size(), 1u);
}

}  // namespace

}  // namespace kr_drawing_view_tracking_test_file
