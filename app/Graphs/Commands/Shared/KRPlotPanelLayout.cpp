#include "app/Graphs/Commands/Shared/KRPlotPanelLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/Shared/KRPlotPanelShown.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

std::string onOff(bool on) { return on ? "On" : "Off"; }

// A governor "On" while the model shows what `part` picks.
template <class Part>
KRPanelLayout::Derived shownPart(std::string governor, std::vector<std::string> dependsOn, Part part) {
    return {std::move(governor), std::move(dependsOn),
            [part](const DataDrawingCommand& command) { return onOff(part(KRPlotPanelShown::of(command))); }};
}

}  // namespace

// The marker's settings (the fill colour only for a marker that takes a
// fill), the line style's colour and width, each kind of connection's own
// setting, the column filled to (and the axis of a column filled up or down
// to) as the fill method reads it, the error bars' settings.
std::shared_ptr<const KRPanelLayout> KRPlotPanelLayout() {
    using Shown = KRPlotPanelShown;
    const KRPanelEntry markers =
        KRShownWhen("Markers Shown", {"On"},
                    {"Point Size", KRShownWhen("Marker Fill Shown", {"On"}, {"Point Fill Color"}), "Sparsify Points",
                     KRShownUnless("Sparsify Points", {"1"}, {"Sparsify Points Stride"})});
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"X", "Y", "Connections", KRShownWhen("Connections", {"3"}, {"Step Type"}),
          KRShownWhen("Connections", {"2"}, {"Spline Type"}), "Connection Type", "Bridge Gaps", "Offset", "Crop",
          "Show in Hover", "Mask"}},
        {KRSettingGroups::kMarkers, {"Point Style", markers}},
        {KRSettingGroups::kLine,
         {"Line Style", KRShownWhen("Line Color Used", {"On"}, {"Line Color"}),
          KRShownWhen("Line Width Used", {"On"}, {"Line Width"}), "Line Join"}},
        {KRSettingGroups::kFill,
         {"Fill", KRFillPartLines("Fill", "Fill Type"), "Fill Method", KRShownWhen("Fill Method", {"1", "2", "3"}, {"Between"}),
          KRShownWhen("Fill Method", {"11", "12", "13"}, {"Between X"})}},
        {KRSettingGroups::kErrorBars,
         {"Error Style",
          KRShownWhen("Error Settings Shown", {"On"},
                      {"Negative X Error", "Positive X Error", "X Error Type", "Negative Y Error", "Positive Y Error",
                       "Y Error Type", "Error Color", "Error Fill Color", "Error Bar Size"})}},
        {KRSettingGroups::kLegend, {"Legend", "Legend Position"}},
        // The y axis of the column filled up or down to.
        {KRSettingGroups::kAxes, {KRShownWhen("Fill Method", {"1", "2", "3"}, {"Between Which Axis"})}},
    }), std::vector<KRPanelLayout::Derived>{
        KRPanelLayout::fillType(),
        shownPart("Markers Shown", {"Point Style"}, [](const Shown& s) { return s.shown.markerSettings; }),
        shownPart("Marker Fill Shown", {"Point Style"}, [](const Shown& s) { return s.shown.pointFillColor; }),
        shownPart("Line Color Used", {"Line Style", "Point Style"}, [](const Shown& s) { return s.shown.lineColor; }),
        shownPart("Line Width Used", {"Line Style", "Point Style"}, [](const Shown& s) { return s.shown.lineWidth; }),
        shownPart("Error Settings Shown", {"Error Style"}, [](const Shown& s) { return s.errorSettings; }),
    });
}
