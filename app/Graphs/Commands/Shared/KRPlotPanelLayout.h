#pragma once
// The panel layout of the line plot, which lays out the polar plot's lines
// too (both are stored as a "Plot"): the markers' settings only while a
// marker is drawn, the line style's parts where the line or the markers use
// them, the error bars' settings only while error bars are kept, as their
// models say (KRPlotPanelShown).
#include <memory>

class KRPanelLayout;

std::shared_ptr<const KRPanelLayout> KRPlotPanelLayout();
