// The polar style sheet's own setting and stored mark.
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {
// The panel's titles; only the tags have meaning to the sheet.
KRMenuDescription gridMenu() {
    // Built on the first call and shared by the sheets from then on.
    static const auto m = KRMenuOf({
        {"Circles and radial lines", 1}, {"Circles", 2}, {"Radial lines", 3}, {"No grid", 4}});
    return m;
}
}  // namespace

KRStyleSettingsPolar::KRStyleSettingsPolar() = default;
KRStyleSettingsPolar::~KRStyleSettingsPolar() = default;

void KRStyleSettingsPolar::createForCommandLine() {
    gridThetaOrR_ = std::make_shared<KRMenuInputController>(1);
    KRStyleSettings::createForCommandLine();
}

void KRStyleSettingsPolar::finishConnections() {
    // A sheet that arrives without its menu gets its controls here, so the pointer is set before
    // it is used below.
    if (!gridThetaOrR_) createForCommandLine();
    KRStyleSettings::finishConnections();
    gridThetaOrR_->setSharedMenuDescription(gridMenu());
    connectWithName(gridThetaOrR_, "Grid Theta and/or R");
}

platform::PropertyList KRStyleSettingsPolar::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRStyleSettings::propertyList(saveInformation);
    // Added after the inherited entries, so it replaces one of the same name.
    // DataDocumentDrawingPolar::isStoredPolarGraph looks for it in the first stored command.
    list.set("Graph Type", platform::PropertyList::string("Polar"));
    return list;
}

// The menu must exist already, through createForCommandLine or finishConnections.
int32_t KRStyleSettingsPolar::gridChoice() const { return gridThetaOrR_->whichTagSelected(); }

bool KRStyleSettingsPolar::drawsCircles() const {
    const int32_t tag = gridChoice();
    // Ruling tags out, rather than listing those that draw, makes an unknown tag such as 0 pass
    // here and in drawsRadialLines, which gives the full grid.
    return tag != 3 && tag != 4;
}

bool KRStyleSettingsPolar::drawsRadialLines() const {
    const int32_t tag = gridChoice();
    return tag != 2 && tag != 4;
}
