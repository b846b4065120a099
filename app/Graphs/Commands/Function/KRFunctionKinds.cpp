#include "app/Graphs/Commands/Function/KRFunctionKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The function's lines: the curve and its interval, what cuts and widens its
// values, and the lower function only while something fills down to it.
std::shared_ptr<const KRPanelLayout> functionPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, {"Function", "Range", "Crop Y", "Include in Y"}},
            {KRSettingGroups::kLine, {"Line Style"}},
            {KRSettingGroups::kFill, {"Fill", KRFillPartLines("Fill", "Fill Type"), KRShownUnless("Fill Type", {"1"}, {"Fill From Function"})}},
            {KRSettingGroups::kLegend, {"Legend"}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType()});
}

}  // namespace

void registerFunctionKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRFunctionCommand>("Function");
    KRPanelLayout::setLayoutForType("Function", functionPanelLayout);
}
