/*
 * Builds a small panel whose pop-ups, field and colour view are tied to a command's own settings,
 * and decides which controls a marker calls for. Connecting and disconnecting handle the same four
 * settings, so a control added to one belongs in the other. The visibility rules are worked out in
 * one place from the marker and whether a line is drawn; the panel and the line style's controls
 * then take from them what they need.
 */
#include "app/Graphs/Commands/Shared/KRLineAndPointMiniViews.h"

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanelLines.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQMarkerTypes.h"

KRLineAndPointMiniViews KRLineAndPointMiniViews::connectedTo(KRLineStyleInputController& line,
                                                             KRMenuInputController& marker,
                                                             KRNumberInputController& size,
                                                             KRColorSelectorController& color) {
    KRLineAndPointMiniViews views;
    views.lineType = std::make_shared<platform::PopUpButton>();
    views.pointType = std::make_shared<platform::PopUpButton>();
    KRMenuDescriptionFillPopUp(*views.pointType, *KRCommandMenus::pointStyleMenu());
    views.pointSize = std::make_shared<platform::TextField>();
    views.pointColor = std::make_shared<KRColorSelectorView>();
    // The pop-up gets its items before it is connected, as the marker's does above. A line style
    // without a type controller leaves this pop-up empty and unconnected, though it still stands
    // in the panel.
    if (KRMenuInputController* type = line.lineTypeController()) {
        type->copyMenuItemsInto(*views.lineType->menu());
        KRLineStyleInputController::substituteItemsInLineMenu(views.lineType->menu().get());
        type->connectToMini(views.lineType);
    }
    marker.connectToMini(views.pointType);
    KRPointsMarkers::substituteItemsInPointMenu(views.pointType->menu().get());
    size.connectToMiniField(views.pointSize);
    color.connectToMini(views.pointColor);
    // The line and the marker, then the marker's size and fill, which no marker hides together.
    const auto named = &KRMiniPanelLines::line;
    // Size and fill share one stack, so followMarker can hide both by hiding a single view.
    views.inlinedPointStyle = KRMiniPanelLines::stack({named("Size", views.pointSize), named("Fill", views.pointColor)});
    views.view = KRMiniPanelLines::stack(
        {named("Line", views.lineType), named("Marker", views.pointType), views.inlinedPointStyle});
    return views;
}

void KRLineAndPointMiniViews::disconnect(KRLineStyleInputController& line, KRMenuInputController& marker,
                                         KRNumberInputController& size, KRColorSelectorController& color) {
    if (KRMenuInputController* type = line.lineTypeController()) type->connectToMini(nullptr);
    marker.connectToMini(nullptr);
    size.connectToMiniField(nullptr);
    color.connectToMini(nullptr);
}

// With no marker and no line, all four are false. A borderless marker without a line keeps the
// line colour, which it is drawn in, but not the width; once a line is drawn, both are shown
// whatever the marker.
KRLineAndPointShown KRLineAndPointShown::forMarker(int64_t marker, bool lineDrawn) {
    KRLineAndPointShown shown;
    shown.markerSettings = marker != vqmarkers::kNoPoint;
    shown.pointFillColor = shown.markerSettings && !vqmarkers::takesNoFillColor(marker);
    shown.lineColor = lineDrawn || shown.markerSettings;
    shown.lineWidth = lineDrawn || (shown.markerSettings && !vqmarkers::borderlessType(marker));
    return shown;
}

void KRLineAndPointMiniViews::followMarker(int64_t marker) const {
    auto hide = [](const std::shared_ptr<platform::View>& view, bool hidden) {
        if (view && view->isHidden() != hidden) view->setHidden(hidden);
    };
    // The mini panel shows the marker's fill colour by the marker alone.
    const KRLineAndPointShown shown = KRLineAndPointShown::forMarker(marker, false);
    hide(inlinedPointStyle, !shown.markerSettings);
    // This looks at the marker type directly; for no marker the enclosing stack is already hidden,
    // so the colour view's own state does not show.
    hide(pointColor, vqmarkers::takesNoFillColor(marker));
}

void KRLineStyleFollowsMarker(KRLineStyleInputController& line, int64_t marker) {
    const KRLineAndPointShown shown = KRLineAndPointShown::forMarker(marker, line.lineStyleSpecified());
    // The colour follows the marker alone, but the width also follows the line: a drawn line
    // without a marker sets the colour need to false and the width need to true.
    line.setNeedColor(shown.markerSettings);
    line.setNeedWidth(shown.lineWidth);
}
