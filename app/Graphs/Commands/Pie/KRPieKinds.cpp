#include "app/Graphs/Commands/Pie/KRPieKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The pie's click actions on a page of their own, each variable only while its action is on.
std::shared_ptr<const KRPanelLayout> piePanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {"Clicks",
         {"Overwrite With Row",
          KRShownWhen("Overwrite With Row", {"On"}, {KRTitled("Overwrite With Row Variable", "Row Variable")}),
          "Overwrite With Name",
          KRShownWhen("Overwrite With Name", {"On"}, {KRTitled("Overwrite With Name Variable", "Name Variable")}),
          "Overwrite With Label",
          KRShownWhen("Overwrite With Label", {"On"}, {KRTitled("Overwrite With Label Variable", "Label Variable")})}},
    }));
}

}  // namespace

void registerPieKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPieCommand>("Pie");
    KRPanelLayout::setLayoutForType("Pie", piePanelLayout());
}
