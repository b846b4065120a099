/*
 * Connects the menu settings that only a Cartesian graph has to their stored names and answers
 * them as tags or flags.
 */
#include "app/DrawCenters/Graph/KRStyleSettingsGraph.h"

#include "app/InputControllers/KRMenuInputController.h"

KRStyleSettingsGraph::KRStyleSettingsGraph() : boxStyle_(std::make_shared<KRMenuInputController>(1)) {}

void KRStyleSettingsGraph::finishConnections() {
    connectWithName(boxStyle_, "Box Style");
    KRStyleSettings::finishConnections();
}

int32_t KRStyleSettingsGraph::boxStyle() const { return boxStyle_->whichTagSelected(); }

void KRCanvasSettingsGraph::finishConnections() {
    if (stackChoice()) connectWithName(stackChoice(), "Stacking Choice");
    KRCanvasSettings::finishConnections();
}

// Without a stacking menu the axes count as stacked. Both directions follow the one menu, so
// stackX and stackY agree.
bool KRCanvasSettingsGraph::stackX() const { return !stackChoice() || stackChoice()->whichTagSelected() == 1; }
bool KRCanvasSettingsGraph::stackY() const { return stackX(); }
