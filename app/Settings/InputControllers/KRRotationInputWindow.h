#pragma once
// The floating panel that holds the large dial while a rotation drag lasts:
// borderless, 100 by 100 points around the small dial's centre, with a
// shadow, transparent outside the dial, able to become the key window.
#include <memory>

#include "app/Foundation/Views/MBGraphicView.h"

struct KRRotationInputWindow {
    static constexpr double kSize = 100;

    double x = 0, y = 0;  // screen origin (y upwards)
    double width = kSize, height = kSize;
    bool borderless = true;
    bool floatingPanel = true;
    bool hasShadow = true;
    bool opaque = false;
    double alpha = 1;
    bool canBecomeKey = true;
    // Shows the dial's drawing group.
    std::shared_ptr<MBGraphicView> graphicView = std::make_shared<MBGraphicView>(kSize, kSize);
};
