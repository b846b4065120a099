#include "app/Graphs/Commands/Histogram/KRHistogramKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The histogram's lines: the bins' spacing and step for the binned bar
// types, the kernel width's slider or field for the smooth curve.
std::shared_ptr<const KRPanelLayout> histogramPanelLayout() {
    const KRPanelEntry bins{
        KRSwitchedBy("Bar Type",
                     {{"Smooth",
                       {"10"},
                       {"Width Option", KRSwitchedBy("Width Option", {{"Slider", {"1"}, {"Width Slider"}},
                                                                      {"Field", {}, {"Width Field"}}})}},
                      {"Bins",
                       {},
                       {"Spacing", KRShownWhen("Spacing", {"2", "3", "4"}, {"Step Size"}),
                        KRShownWhen("Spacing", {"5"}, {"Date Step"})}}})};
    return std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{
        {KRSettingGroups::kData,
         {"Data", "Weight", "Hover Names", "Bar Type", KRShownWhen("Bar Type", {"4"}, {"Spaced Bar Width"}), bins,
          "Orientation", "Crop Values", "Units", "CDF", "Mask"}},
        // The probability lines' style keeps the key documents store it by; its line reads as the others do.
        {KRSettingGroups::kLine,
         {"Line Style", "Probability Lines", KRTitled("Probability Line style", "Probability Line Style"),
          "Clip Probability Lines"}},
        {KRSettingGroups::kFill, {"Fill", KRFillPartLines("Fill", "Fill Type")}},
        {KRSettingGroups::kLegend, {"Legend"}},
    }, std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType()});
}

}  // namespace

void registerHistogramKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Histogram", [](DataDocumentDrawing* g) { return KRHistogramCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Histogram", histogramPanelLayout);
}
