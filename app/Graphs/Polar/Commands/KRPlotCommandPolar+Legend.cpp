// The polar plot in a legend: whether it takes part, its text and the
// tokens that text may name.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRLegendLineSample.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool KRPlotCommandPolar::partOfLegend() {
    // All four conditions must hold: position tag 1, both columns selected and a legend text that
    // is not empty.
    return legendPosition_->whichTagSelected() == 1 && thetaColumn_->somethingSelected() &&
           rColumn_->somethingSelected() && !legend_->fieldEmpty();
}

std::string KRPlotCommandPolar::legendName() { return legend_->stringValueWithConstants(nullptr); }

std::vector<std::string> KRPlotCommandPolar::labelsFor(const KRDependencyBase&) {
    // These names must match the branches of labelForTokenName, as a name without a branch there
    // yields empty text. That method also answers to "X Label", "Y Label" and "Mask", which are
    // not listed here.
    return {"Theta Label", "Theta Group", "R Label", "R Group", "Labels", "Fill From"};
}

std::string KRPlotCommandPolar::columnDisplayName(KRColumnSelectorController& selector) {
    // With no column selected the token becomes empty text, not an error.
    const KRColumnLink* column = selector.selectedColumn();
    return column ? column->displayNameForToken() : std::string();
}

platform::PropertyList KRPlotCommandPolar::labelForTokenName(const std::string& label) {
    auto groupName = [](KRColumnSelectorController& selector) {
        // Either step may come up empty: no column selected, or a column that belongs to no group.
        // Both give an empty string.
        const KRColumnLink* column = selector.selectedColumn();
        const KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
        return group ? group->displayNameForToken() : std::string();
    };
    // Stays empty for an unknown name: the last branch posts a message, and the caller still
    // receives a string property.
    std::string text;
    // The default legend text names the r column as "Y Label" and the theta
    // column as "X Label", as the stored settings "Y" and "X" do.
    if (label == "Theta Label" || label == "X Label") text = columnDisplayName(*thetaColumn_);
    else if (label == "R Label" || label == "Y Label") text = columnDisplayName(*rColumn_);
    else if (label == "Theta Group") text = groupName(*thetaColumn_);
    else if (label == "R Group") text = groupName(*rColumn_);
    else if (label == "Labels") text = columnDisplayName(*labels_);
    else if (label == "Fill From") text = columnDisplayName(*betweenR_);
    else if (label == "Mask") text = mask_->maskColumnName();
    else VQMessageCenter::addMessage(std::nullopt);
    return platform::PropertyList::string(text);
}

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                                   double scale, platform::PropertyList* information) {
    // The sample is built from the same line, fill and point settings that plotForScale reads, so
    // a new setting that changes the look of the plot has to be passed on here as well.
    return KRLegendLineSample::ofSettings(*lineStyle_, *fillType_, *fillMethod_, *pointStyle_, *pointColor_,
                                          pointSizeValue(), serialNumber(), this)
        .draw(rect, info, scale, information);
}

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::markerForCopy() {
    const double w = lineStyle_->lineWidth();
    // Left null when no line style is specified, so the marker is then made without an outline
    // style.
    KRPointsMarkers::Style outline;
    if (lineStyle_->lineStyleSpecified())
        outline = VQDrawingStyleCurve::createWithColor(lineStyle_->color(), w)->changeLineJoin(0);
    auto fill = VQDrawingStyleCurve::color(pointColor_->color(), true);
    return KRPointsMarkers::createOneMarker(pointStyle_->whichTagSelected(), pointSizeValue(), w, outline, fill, this);
}

bool KRPlotCommandPolar::copyMarker() {
    auto group = markerForCopy();
    // Half the width serves for both coordinates of the hotspot: a frame 12 wide gives (6, 6),
    // which is the centre as long as the frame is as high as it is wide.
    const double c = group->groupFrame().width / 2;
    return KRDrawingView::copyDrawingGroupWithHotspot(group, {c, c});
}
