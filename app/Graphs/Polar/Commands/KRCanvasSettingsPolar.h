#pragma once
// The canvas of a polar graph (second entry of its list): the canvas of
// every graph with a panel of its own; the polar graph uses its background.
#include "app/Graphs/Commands/Shared/KRTwinPanelCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"

class KRCanvasSettingsPolar : public KRTwinPanelCommand<KRCanvasSettingsPolar, KRCanvasSettings> {
public:
    std::string className() const override { return "KRCanvasSettingsPolar"; }

    // ---- the settings panel "Canvas Settings Polar" (+Panel.cpp) ----
    // Made once from a fresh twin whose controls this command takes over.
    static constexpr double kPanelHeight = 200;
};

extern template class KRTwinPanelCommand<KRCanvasSettingsPolar, KRCanvasSettings>;
