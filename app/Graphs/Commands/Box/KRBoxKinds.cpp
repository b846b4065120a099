#include "app/Graphs/Commands/Box/KRBoxKinds.h"

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"

namespace {

KRColumnLink* columnOf(const DataDrawingCommand& command, const char* name) {
    auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
    return column ? column->selectedColumn() : nullptr;
}

// What the box command's panel model says its panel shows (the layout is
// asked for box commands only).
int32_t typePageOf(const DataDrawingCommand& command) {
    auto* box = dynamic_cast<const KRBoxCommand*>(&command);
    return box ? box->typePage() : KRBoxCommand::kOtherPage;
}
KRBoxCommand::ShownInputs shownInputsOf(const DataDrawingCommand& command) {
    auto* box = dynamic_cast<const KRBoxCommand*>(&command);
    return box ? box->shownInputs() : KRBoxCommand::ShownInputs{};
}

std::string onOff(bool on) { return on ? "On" : "Off"; }

// What the locations are: none (one group at "Location"), categories of a
// text column, or numbers (grouped by their bins).
std::string locationKind(const DataDrawingCommand& command) {
    KRColumnLink* locations = columnOf(command, "Locations");
    if (!locations) return "None";
    return !locations->isNumberColumn() && locations->isStringColumn() ? "Text" : "Number";
}

// The box command's lines: the location's own settings for the kind of
// location column; each display type's settings only for it, each in the
// group its name gives it (the histograms' bins, the densities' kernel and
// scale, the points' marker and colouring, the interval's method, middle
// point, caps and line, the box and whisker's whiskers and outliers, and its
// number labels with the median's);
// the markers' size and fill and the lines' width and colour only where the
// display type draws them; the scheme only for the fill that takes its
// colours from it.
std::shared_ptr<const KRPanelLayout> boxPanelLayout() {
    const std::string type = "Box Type";
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Values", "Locations", KRShownWhen("Location Kind", {"None"}, {"Location"}),
              KRShownWhen("Location Kind", {"Text"}, {"String Values", "Display String Values"}),
              KRShownWhen("Location Kind", {"Number"},
                          {"Bin Type", KRShownWhen("Bin Type", {"2"}, {"Bin For Locations"})}),
              "Offset for Bins", "X or Y", "Width", "Hover Names", "Percentages", "Mask", type,
              KRShownWhen(type, {"2", "3"}, {"Bin Size"}), KRShownWhen("Box Type Page", {KRBoxCommand::typePageTitle(KRBoxCommand::kProbabilityPage)},
                          {"Probability Maximum"}),
              KRShownWhen(type, {"5", "6", "7", "8", "9", "10"}, {"Kernel Width"}),
              KRShownWhen(type, {"5", "7", "9"}, {"Violin PDF Max"}),
              KRShownWhen(type, {"6", "8", "10"}, {"Violin Count Max"}),
              KRShownWhen(type, {"11"},
                          {"intervalMethod", KRShownWhen("intervalMethod", {"1", "2", "3"}, {"intervalPercent"})}),
              // The statistics of the values (and of each percentage) under the data's lines,
              // then those of every group, a row each.
              KRButtonLine(KRBoxCommand::kStatisticsLine, {}, {}),
              KRButtonLine(KRBoxCommand::kGroupStatisticsLine, {}, {})}},
            {KRSettingGroups::kMarkers,
             {KRShownWhen(type, {"4"}, {"Point Type"}),
              KRShownWhen(type, {"11"},
                          {"intervalPoint Option", KRShownUnless("intervalPoint Option", {"3"}, {"intervalPoint"})}),
              KRShownWhen("Marker Size Shown", {"On"}, {"Point Size"}),
              KRShownWhen("Marker Fill Shown", {"On"}, {"Point Fill Color"})}},
            {KRSettingGroups::kLine,
             {KRShownWhen("Line Width Shown", {"On"}, {"Line Width"}),
              KRShownWhen("Line Color Shown", {"On"}, {"Line Color"}), KRShownWhen(type, {"11"}, {"intervalLine"})}},
            {KRSettingGroups::kFill,
             {"Fill", KRFillPartLines("Fill", "Fill Type"), KRShownWhen("Fill Type", {"100"}, {"Fill Scheme"}),
              KRShownWhen(type, {"4"}, {"Fill Color Variable", "Fill Color Method"})}},
            {KRSettingGroups::kErrorBars,
             {KRShownWhen(type, {"1"},
                          {"Whisker Bars", KRShownWhen("Whisker Bars", {"1"}, {"Draw Outliers"}),
                           KRShownWhen("Whisker Bars", {"3"}, {"Whisker Locations"})}), KRShownWhen(type, {"11"}, {"intervalEndCap"})}},
            {KRSettingGroups::kLabels,
             {KRShownWhen(type, {"1"},
                          {"Number Format", KRShownUnless("Number Format", {"1"}, {"Font Style", "Draw Median"})})}},
        }),
        std::vector<KRPanelLayout::Derived>{
            {"Location Kind", {"Locations"}, locationKind},
            {"Box Type Page", {"Box Type"},
             [](const DataDrawingCommand& c) { return std::string(KRBoxCommand::typePageTitle(typePageOf(c))); }},
            {"Marker Size Shown",
             {"Box Type", "intervalPoint Option"},
             [](const DataDrawingCommand& c) { return onOff(shownInputsOf(c).pointSize); }},
            {"Marker Fill Shown",
             {"Box Type", "Point Type", "intervalPoint", "intervalPoint Option", "Fill Color Variable",
              "Fill Color Method"},
             [](const DataDrawingCommand& c) { return onOff(shownInputsOf(c).pointFillColor); }},
            {"Line Width Shown",
             {"Box Type", "Point Type", "intervalPoint", "intervalPoint Option", "intervalLine"},
             [](const DataDrawingCommand& c) { return onOff(shownInputsOf(c).penWidth); }},
            {"Line Color Shown",
             {"Box Type", "Point Type", "intervalPoint Option", "Fill Color Variable", "Fill Color Method"},
             [](const DataDrawingCommand& c) { return onOff(shownInputsOf(c).lineColor); }},
            KRPanelLayout::fillType(),
        });
}

}  // namespace

void registerBoxKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Box", [](DataDocumentDrawing* g) { return KRBoxCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Box", boxPanelLayout);
}
