/*
 * Steps the loupe's radii by a fixed factor and announces each change; an open loupe answers by
 * limiting the radii and writing them back here.
 */
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

#include "platform/NotificationCenter/NotificationCenter.h"

namespace {

std::unique_ptr<VQMagnificationWindowDefaults>& shared() {
    static std::unique_ptr<VQMagnificationWindowDefaults> defaults;
    return defaults;
}

constexpr double kStep = 1.03;

}  // namespace

VQMagnificationWindowDefaults& VQMagnificationWindowDefaults::sharedDefaults() {
    if (!shared()) shared() = std::make_unique<VQMagnificationWindowDefaults>();
    return *shared();
}

// The former instance is destroyed, so a reference from sharedDefaults must not be kept across
// this call.
VQMagnificationWindowDefaults& VQMagnificationWindowDefaults::createShared() {
    shared() = std::make_unique<VQMagnificationWindowDefaults>();
    return *shared();
}

// The flag changes before the post, so that observers read the new state.
void VQMagnificationWindowDefaults::toggleLoupeTool() {
    on_ = !on_;
    platform::NotificationCenter::defaultCenter().post(kToggledNotification, nullptr);
}

void VQMagnificationWindowDefaults::radiusChanged() {
    platform::NotificationCenter::defaultCenter().post(kRadiusChangedNotification, nullptr);
}

void VQMagnificationWindowDefaults::loupeIncreaseDestination() {
    // No limit is applied here: 180 becomes 185.4.
    large_ *= kStep;
    radiusChanged();
}

void VQMagnificationWindowDefaults::loupeDecreaseDestination() {
    large_ /= kStep;
    radiusChanged();
}

void VQMagnificationWindowDefaults::loupeIncreaseSource() {
    small_ *= kStep;
    radiusChanged();
}

void VQMagnificationWindowDefaults::loupeDecreaseSource() {
    small_ /= kStep;
    radiusChanged();
}
