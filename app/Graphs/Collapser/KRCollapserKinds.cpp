#include "app/Graphs/Collapser/KRCollapserKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The group's lines: its name and how its commands are drawn, the
// expression only for the choices that hide or leave out the group while
// it is true.
std::shared_ptr<const KRPanelLayout> groupPanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData, {"Name", "Visibility", KRShownWhen("Visibility", {"10", "11"}, {"Logical"}), "Mask"}},
    }));
}

}  // namespace

void registerCollapserKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRCollapserCommandOpen>("Open");
    kinds.registerCommand<KRCollapserCommandClose>("Close");
    kinds.registerCommand<KRTextBlockController>("Text Block");
    KRPanelLayout::setLayoutForType("Open", groupPanelLayout);
}
