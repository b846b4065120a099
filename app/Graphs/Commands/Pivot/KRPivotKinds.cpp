#include "app/Graphs/Commands/Pivot/KRPivotKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The grouping pages' lines, titled without their side: the pages lie
// under "Grouping of Rows" or "Grouping of Columns".
std::vector<KRPanelEntry> groupingLines() {
    std::vector<KRPanelEntry> lines;
    for (const char* side : {"Row", "Column"})
        for (const char* line : {"Nothing Label", "String Option", "String Column Label", "String Column Display",
                                 "String Specified Field", "Date Option", "Which Months", "Month Display",
                                 "Number Option", "Number Bin Width", "Number Column Label", "Number Column Display",
                                 "Number Specified List"})
            lines.push_back(KRTitled(std::string(side) + " " + line, line));
    return lines;
}

// A side's grouping page as its column picks it (KRPivotCommand::groupingPageFor).
KRPanelLayout::Derived groupingOf(const std::string& side, const std::string& selector) {
    return {side + " Grouping", {selector}, [side](const DataDrawingCommand& command) {
                auto* pivot = dynamic_cast<const KRPivotCommand*>(&command);
                return pivot ? pivot->groupingPageOf(side) : std::string("Nothing");
            }};
}

// The analysis's click actions on a page of their own, each variable only
// while its action is on; its grouping pages' lines under their titles; a
// side's "Are Categories" box beside its column, and only while the column
// holds dates or numbers (texts are categories anyway, no column has none).
std::shared_ptr<const KRPanelLayout> pivotPanelLayout() {
    std::vector<KRPanelEntry> clicks;
    for (const char* action : {"Overwrite Row Label", "Overwrite Row Number", "Overwrite Column Label",
                               "Overwrite Column Number"}) {
        const std::string name = action, variable = name + " Variable";
        clicks.push_back(name);
        clicks.push_back(KRShownWhen(name, {"On"}, {KRTitled(variable, variable.substr(std::string("Overwrite ").size()))}));
    }
    const std::vector<std::string> categories{"Date", "Number"};
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd(
            {{KRSettingGroups::kData,
              {"Rows", KRShownWhen("Row Grouping", categories, {"Row Are Categories"}), "Columns",
               KRShownWhen("Column Grouping", categories, {"Column Are Categories"})}},
             {"Clicks", clicks},
             {"Grouping", groupingLines()}}),
        std::vector<KRPanelLayout::Derived>{groupingOf("Row", "Rows"), groupingOf("Column", "Columns")});
}

}  // namespace

void registerPivotKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPivotCommand>("Pivot");
    KRPanelLayout::setLayoutForType("Analysis", pivotPanelLayout);
}
