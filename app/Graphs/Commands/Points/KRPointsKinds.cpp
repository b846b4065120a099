#include "app/Graphs/Commands/Points/KRPointsKinds.h"

#include <algorithm>

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

namespace {

std::string onOff(bool on) { return on ? "On" : "Off"; }

bool columnChosen(const DataDrawingCommand& command, const char* name) {
    auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
    return column && column->somethingSelected();
}

bool variableChosen(const DataDrawingCommand& command, const char* name) {
    auto* variable = dynamic_cast<KRVariableSelectorController*>(command.objectWithName(name));
    return variable && variable->somethingSelected();
}

// The marker scheme the points take their marker types from: a column picks
// each row's marker from it; none while either is missing.
const KRMarkerScheme* markerSchemeInUse(const DataDrawingCommand& command) {
    if (!columnChosen(command, "Point Style Variable")) return nullptr;
    auto* scheme = dynamic_cast<KRMarkerSchemeInputController*>(command.objectWithName("Point Marker Scheme"));
    return scheme ? dynamic_cast<const KRMarkerScheme*>(scheme->markerScheme()) : nullptr;
}

int32_t markerTag(const DataDrawingCommand& command) {
    auto* style = dynamic_cast<KRMenuInputController*>(command.objectWithName("Point Style"));
    return style ? style->whichTagSelected() : 1;
}

// The markers drawn take a fill: a scheme with a filled marker, or a
// marker type that is neither solid nor made of lines only ("No Point"
// draws none).
bool markersTakeFill(const DataDrawingCommand& command) {
    if (const KRMarkerScheme* scheme = markerSchemeInUse(command)) return scheme->containsFill();
    static const int32_t kUnfilled[] = {1, 3, 5, 7, 9, 10, 11, 17, 19, 21, 23, 24, 25, 34, 37};
    return std::find(std::begin(kUnfilled), std::end(kUnfilled), markerTag(command)) == std::end(kUnfilled);
}

// The markers drawn have a border whose width counts: a scheme with a
// bordered marker, or any marker but the solid ones.
bool markersHaveBorder(const DataDrawingCommand& command) {
    if (const KRMarkerScheme* scheme = markerSchemeInUse(command)) return scheme->containsBorder();
    static const int32_t kBorderless[] = {1, 3, 5, 7, 9, 23};
    return std::find(std::begin(kBorderless), std::end(kBorderless), markerTag(command)) == std::end(kBorderless);
}

bool coloredByVariable(const DataDrawingCommand& command, bool fill) {
    return fill ? columnChosen(command, "Fill Color Variable") && variableChosen(command, "Fill Color Method")
                : columnChosen(command, "Point Color Variable") && variableChosen(command, "Point Color Method");
}

// The points' lines: the markers' size, colours and border as the marker
// type and the per-row columns use them, the error bars' settings only while
// error bars are drawn, the labels' background settings for their kind of
// background.
std::shared_ptr<const KRPanelLayout> pointsPanelLayout() {
    const std::vector<KRPanelEntry> errorBars{"Negative X Error", "Positive X Error", "X Error Type",
                                              "Negative Y Error", "Positive Y Error", "Y Error Type",
                                              "Error Color",      "Error Fill Color", "Error Bar Size"};
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, {"X", "Default X", "Y", "Default Y", "Hover", "Mask"}},
            // "No Point" draws no markers: their size, colours and border
            // show again once a scheme picks each row's marker.
            {KRSettingGroups::kMarkers,
             {"Point Style",
              KRShownWhen("Markers Drawn", {"On"},
                          {KRShownWhen("Sizes From Column", {"Off"}, {"Point Size"}), "Point Size Column",
                           KRShownWhen("Sizes From Column", {"On"}, {"Point Size Scale", "Point Size Type"}),
                           KRShownWhen("Point Color Shown", {"On"}, {"Point Color"}),
                           KRShownWhen("Marker Border", {"On"}, {"Point Line Width"}),
                           KRShownWhen("Point Fill Shown", {"On"}, {"Point Fill Color"})}),
              "Point Color Variable", "Point Color Method", "Point Style Variable", "Point Marker Scheme"}},
            // Every style but "No Error" (1) draws the bars.
            {KRSettingGroups::kErrorBars, {"Error Style", KRShownUnless("Error Style", {"1"}, errorBars)}},
            // A constant text labels the points without a label column; an
            // outline's width and colour, or a filled background's colour.
            {KRSettingGroups::kLabels,
             {"Labels", KRShownWhen("Labels From Column", {"Off"}, {"Constant Label"}), "Label Formatter", "Label Font",
              "Labels Offset", "Labels Rotation", "Label Alignment", "Label Background Type",
              KRShownWhen("Label Background Type", {"2"}, {"Label Border Width", "Label Border Color"}),
              KRShownWhen("Label Background Type", {"3"}, {"Label Background"})}},
            {KRSettingGroups::kLegend, {"Legend"}},
        }),
        std::vector<KRPanelLayout::Derived>{
            KRPanelLayout::columnChosen("Labels From Column", "Labels"),
            KRPanelLayout::columnChosen("Sizes From Column", "Point Size Column"),
            {"Markers Drawn",
             {"Point Style", "Point Style Variable", "Point Marker Scheme"},
             [](const DataDrawingCommand& c) { return onOff(markerSchemeInUse(c) || markerTag(c) != 1); }},
            {"Point Color Shown",
             {"Point Color Variable", "Point Color Method"},
             [](const DataDrawingCommand& c) { return onOff(!coloredByVariable(c, false)); }},
            {"Marker Border",
             {"Point Style", "Point Style Variable", "Point Marker Scheme"},
             [](const DataDrawingCommand& c) { return onOff(markersHaveBorder(c)); }},
            {"Point Fill Shown",
             {"Point Style", "Point Style Variable", "Point Marker Scheme", "Fill Color Variable", "Fill Color Method"},
             [](const DataDrawingCommand& c) { return onOff(markersTakeFill(c) && !coloredByVariable(c, true)); }},
        });
}

}  // namespace

void registerPointsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPointsCommand>("Scatter");
    KRPanelLayout::setLayoutForType("Scatter", pointsPanelLayout);
}
