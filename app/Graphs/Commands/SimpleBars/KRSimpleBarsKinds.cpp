#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The bars' click actions on a page of their own, each variable only while its action is on.
std::shared_ptr<const KRPanelLayout> simpleBarsPanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {"Clicks",
         {"Overwrite Bar Label",
          KRShownWhen("Overwrite Bar Label", {"On"}, {KRTitled("Overwrite Bar Label Variable", "Bar Label Variable")}),
          "Overwrite Row Number",
          KRShownWhen("Overwrite Row Number", {"On"}, {KRTitled("Overwrite Row Number Variable", "Row Number Variable")}),
          "Overwrite Value",
          KRShownWhen("Overwrite Value", {"On"}, {KRTitled("Overwrite Value Variable", "Value Variable")}),
          "Toggle Set", KRShownWhen("Toggle Set", {"On"}, {KRTitled("Overwrite Set Variable", "Set Variable")})}},
    }));
}

}  // namespace

void registerSimpleBarsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRSimpleBarsCommand>("Simple Bars");
    KRPanelLayout::setLayoutForType("Simple Bars", simpleBarsPanelLayout());
}
