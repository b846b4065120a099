#pragma once
// The loupe's shared settings: on or off and its two radii (the focus
// circle around the pointer and the magnified circle), held in memory for
// the process. The application's loupe menu items come here.
#include <memory>

class VQMagnificationWindowDefaults {
public:
    static constexpr const char* kToggledNotification = "VQMagnificationToggled";
    static constexpr const char* kRadiusChangedNotification = "VQMagnificationRadiusChanged";

    // Made on first use.
    static VQMagnificationWindowDefaults& sharedDefaults();
    // A fresh instance that takes the shared one's place.
    static VQMagnificationWindowDefaults& createShared();

    bool magnificationOn() const { return on_; }
    double magnificationSmallRadius() const { return small_; }
    double magnificationLargeRadius() const { return large_; }
    void setMagnificationSmallRadius(double r) { small_ = r; }
    void setMagnificationLargeRadius(double r) { large_ = r; }

    // Flips the loupe on or off and posts the toggled notification.
    void toggleLoupeTool();
    // The magnified (destination) or focus (source) radius times or over
    // 1.03, then the radius-changed notification.
    void loupeIncreaseDestination();
    void loupeDecreaseDestination();
    void loupeIncreaseSource();
    void loupeDecreaseSource();

private:
    void radiusChanged();

    bool on_ = false;
    double small_ = 20, large_ = 180;
};
