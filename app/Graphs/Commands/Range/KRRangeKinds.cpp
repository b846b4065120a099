#include "app/Graphs/Commands/Range/KRRangeKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {

// The settings of one direction's kind of range ("X" or "Y"): its interval,
// its start and stride, its columns of starts and ends, or its calendar unit
// and alternation.
std::vector<KRPanelEntry> directionEntries(const std::string& a) {
    const std::string kind = a + " Type";
    return {kind, KRShownWhen(kind, {"2"}, {a + "min " + a + "max"}), KRShownWhen(kind, {"3"}, {a + " Start Stride"}),
            KRShownWhen(kind, {"4"}, {a + " Start", a + " End"}),
            KRShownWhen(kind, {"5"}, {a + " Date Range Type", a + " Date Range Even/Odd"})};
}

int32_t tagOf(const DataDrawingCommand& command, const char* name) {
    auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
    return menu ? menu->whichTagSelected() : 0;
}

// The range's lines: each direction's settings for its kind of range, the
// mask only while a direction takes its intervals from columns (it picks
// their rows), the scheme's column and scheme only for the fill that colours
// each band by its row, the fill's colour or gradient for the other fills
// that paint with them; the overlap of an axis's numbers only for the
// bands that span the other direction whole.
std::shared_ptr<const KRPanelLayout> rangePanelLayout() {
    std::vector<KRPanelEntry> data = directionEntries("X");
    for (KRPanelEntry& entry : directionEntries("Y")) data.push_back(std::move(entry));
    data.push_back(KRShownWhen("Rows Used", {"On"}, {"Mask"}));
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, std::move(data)},
            {KRSettingGroups::kLine, {"Line Style", KRLinePartLines("Line Style", "Line Drawn")}},
            // A colour scheme colours each band itself: no colour of the fill's own.
            {KRSettingGroups::kFill,
             {"Fill", KRShownUnless("Fill Type", {"100"}, {KRFillPartLines("Fill", "Fill Type")}),
              KRShownWhen("Fill Type", {"100"}, {"Color From", "Color Scheme"})}},
            // Only bands that span all of one direction reach over the other axis's numbers.
            {KRSettingGroups::kAxes,
             {"Draw Below Grid", "Exclude from Range", KRShownWhen("Y Type", {"1"}, {"Overlap X Numbers"}),
              KRShownWhen("X Type", {"1"}, {"Overlap Y Numbers"})}},
        }),
        std::vector<KRPanelLayout::Derived>{
            {"Rows Used",
             {"X Type", "Y Type"},
             [](const DataDrawingCommand& c) {
                 return tagOf(c, "X Type") == 4 || tagOf(c, "Y Type") == 4 ? "On" : "Off";
             }},
            KRPanelLayout::fillType(),
            KRPanelLayout::lineDrawn(),
        });
}

}  // namespace

void registerRangeKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRRangeCommand>("Range");
    KRPanelLayout::setLayoutForType("Range", rangePanelLayout);
}
