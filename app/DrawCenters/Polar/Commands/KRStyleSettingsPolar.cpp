// The polar style sheet's own setting and stored mark.
#include "app/DrawCenters/Polar/Commands/KRStyleSettingsPolar.h"

#include "app/InputControllers/KRMenuInputController.h"

KRStyleSettingsPolar::KRStyleSettingsPolar() = default;
KRStyleSettingsPolar::~KRStyleSettingsPolar() = default;

void KRStyleSettingsPolar::createForCommandLine() {
    // The controller must exist before it is connected or asked; finishConnections calls this
    // method when nothing has created it yet.
    gridThetaOrR_ = std::make_shared<KRMenuInputController>(1);
    KRStyleSettings::createForCommandLine();
}

void KRStyleSettingsPolar::finishConnections() {
    if (!gridThetaOrR_) createForCommandLine();
    KRStyleSettings::finishConnections();
    connectWithName(gridThetaOrR_, "Grid Theta and/or R");
}

// The mark is set after the base class has built its list, so it holds whatever the base stored
// under that key.
platform::PropertyList KRStyleSettingsPolar::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRStyleSettings::propertyList(saveInformation);
    list.set("Graph Type", platform::PropertyList::string("Polar"));
    return list;
}

int32_t KRStyleSettingsPolar::gridChoice() const { return gridThetaOrR_->whichTagSelected(); }

// Tag 1 draws circles and radial lines, 2 circles only, 3 radial lines only and 4 neither. Other
// tags act like 1, because both tests only exclude tags.
bool KRStyleSettingsPolar::drawsCircles() const {
    const int32_t tag = gridChoice();
    return tag != 3 && tag != 4;
}

bool KRStyleSettingsPolar::drawsRadialLines() const {
    const int32_t tag = gridChoice();
    return tag != 2 && tag != 4;
}
