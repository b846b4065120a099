// The line plot's share of its row in the command list, as models: the top
// and fold-out parts (made on a fresh twin whose controls this command takes
// over), which controls show for which marker and error style, and the
// 32 × 32 icon drawn from the settings (the sample shared with the polar plot).
#include <algorithm>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotIconSample.h"

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRCommandIconView.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/KRStoredValueInputController.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// ---- the settings in the two parts ----

std::vector<std::string> KRPlotCommand::topSettingNames() {
    return {"X", "Y", "Line Style", "Point Style", "Point Size", "Point Fill Color"};
}

std::vector<std::string> KRPlotCommand::insideSettingNames() const {
    const std::vector<std::string> top = topSettingNames();
    std::vector<std::string> names = panelSettingNames();
    std::erase_if(names, [&](const std::string& name) { return std::find(top.begin(), top.end(), name) != top.end(); });
    return names;
}

std::vector<std::string> KRPlotCommand::settingsOutsidePanel() const {
    std::vector<std::string> names;
    for (const char* name : {"Axis", "Magnify Option", "Crop With"})
        if (objectWithName(name)) names.push_back(name);
    return names;
}

// ---- attaching and detaching ----

std::shared_ptr<KRPlotCommand> KRPlotCommand::panelTwin() {
    auto twin = std::make_shared<KRPlotCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    return twin;
}

void KRPlotCommand::containingView() {
    DataDrawingCommand::containingView();
    if (panelViews_.top) return;
    auto twin = panelTwin();
    twin->panelViews_.top = std::make_shared<platform::View>();
    twin->panelViews_.inlinedPointStyle = std::make_shared<platform::View>();
    twin->panelViews_.pointFillColor = std::make_shared<platform::View>();
    twin->pointStyle_->setPopUpMenu(std::make_shared<platform::PopUpButton>());
    if (KRMenuInputController* type = twin->lineStyle_->lineTypeController())
        type->setPopUpMenu(std::make_shared<platform::PopUpButton>());
    makeIconView();
    moveUITopFrom(twin.get());
}

void KRPlotCommand::makeIconView() { KRMakeCommandIconView(*this, iconView_, iconDelegate_); }

std::shared_ptr<platform::View> KRPlotCommand::insideToggleView() {
    auto twin = panelTwin();
    PanelViews& v = twin->panelViews_;
    v.inside = std::make_shared<platform::View>();
    v.errorView = std::make_shared<platform::View>();
    v.errorView2 = std::make_shared<platform::View>();
    v.viewWhenPointSelected = std::make_shared<platform::View>();
    v.betweenView = std::make_shared<platform::View>();
    v.toggleHeight = kInsideHeight;
    v.inside->setFrameSize(rowView() ? rowView()->width() : kRowWidth, kInsideHeight);
    moveUIInsideToggleFrom(twin.get());
    // The settings of the top part (the columns, the line and the markers)
    // lead the panel, the fold-out part's (fills, error bars, labels, the
    // line's shape, the mask) follow, each on a line with its control.
    std::vector<std::string> names = topSettingNames();
    for (const std::string& name : insideSettingNames()) names.push_back(name);
    platform::View& area = *panelViews_.inside;
    const double lowest = addGroupedSettingLines(area, names, area.height());
    // The area is as tall as its lines (the group shown); the lines keep to its top.
    area.setFrameSize(area.width(), area.height() - lowest);
    return panelViews_.inside;
}

KRPlotCommand* KRPlotCommand::twinFrom(KRDependencyBase* other) const {
    if (!other) return nullptr;
    auto* twin = dynamic_cast<KRPlotCommand*>(other);
    if (!twin) VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
    return twin == this ? nullptr : twin;
}

void KRPlotCommand::moveInputs(KRPlotCommand& twin, bool top, bool inside) {
    if (top) {
        moveSettingsFrom(twin, topSettingNames());
        if (const auto& popUp = pointStyle_->popUpMenu())
            KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
        PanelViews& from = twin.panelViews_;
        panelViews_.top = std::move(from.top);
        panelViews_.inlinedPointStyle = std::move(from.inlinedPointStyle);
        panelViews_.pointFillColor = std::move(from.pointFillColor);
    }
    if (inside) {
        moveSettingsFrom(twin, insideSettingNames());
        PanelViews& from = twin.panelViews_;
        panelViews_.inside = std::move(from.inside);
        panelViews_.errorView = std::move(from.errorView);
        panelViews_.errorView2 = std::move(from.errorView2);
        panelViews_.viewWhenPointSelected = std::move(from.viewWhenPointSelected);
        panelViews_.betweenView = std::move(from.betweenView);
        panelViews_.toggleHeight = from.toggleHeight;
        panelViews_.errorViewsHidden = false;
    }
}

void KRPlotCommand::moveUIFrom(KRDependencyBase* other) {
    KRPlotCommand* twin = twinFrom(other);
    if (!twin) return;
    moveInputs(*twin, true, true);
    updateErrorView();
    iconMarkedChanged_ = true;
    updateIcon();
    updatePointStyleVisibility();
}

void KRPlotCommand::moveUITopFrom(KRDependencyBase* other) {
    KRPlotCommand* twin = twinFrom(other);
    if (!twin) return;
    moveInputs(*twin, true, false);
    forceIconUpdate();
    updatePointStyleVisibility();
}

void KRPlotCommand::moveUIInsideToggleFrom(KRDependencyBase* other) {
    KRPlotCommand* twin = twinFrom(other);
    if (!twin) return;
    moveInputs(*twin, false, true);
    updateErrorView();
    updatePointStyleVisibility();
}

void KRPlotCommand::disconnectInsideView() {
    disconnectSettings(insideSettingNames());
    panelViews_.viewWhenPointSelected.reset();
    panelViews_.errorView.reset();
    panelViews_.errorView2.reset();
    panelViews_.betweenView.reset();
    panelViews_.inside.reset();
}

void KRPlotCommand::disconnectUI() {
    disconnectSettings(topSettingNames());
    disconnectInsideView();
    panelViews_ = PanelViews{};
    // The icon view belongs to the row and goes with it.
    iconView_.reset();
    iconMarkedChanged_ = true;
    DataDrawingCommand::disconnectUI();
}

// ---- error views ----

void KRPlotCommand::updateErrorView() {
    PanelViews& v = panelViews_;
    if (!v.errorView) return;
    const bool hidden = errorStyle_->whichTagSelected() == 1;
    if (hidden == v.errorViewsHidden) return;
    v.errorViewsHidden = hidden;
    v.errorView->setHidden(hidden);
    if (v.errorView2) v.errorView2->setHidden(hidden);
    v.toggleHeight += hidden ? -kErrorViewHeight : kErrorViewHeight;
    if (!hidden && v.inside) v.inside->scrollRectToVisible({-2, -2, 4, 4});
}

// ---- the icon ----

void KRPlotCommand::forceIconUpdate() {
    iconMarkedChanged_ = true;
    if (iconView_) iconView_->graphicChanged();
}

void KRPlotCommand::updatePointMenu() {
    if (const auto& popUp = pointStyle_->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
    updatePointStyleVisibility();
    forceIconUpdate();
    if (KRMenuInputController* type = lineStyle_->lineTypeController())
        if (const auto& popUp = type->popUpMenu())
            KRLineStyleInputController::substituteItemsInLineMenu(popUp->menu().get());
}

void KRPlotCommand::hackForHelp(DataDocumentDrawing* graph) {
    setInsideDrawing(graph);
    lineStyle_->hackForHelp();
    pointStyle_->setTagNoNotification(2);
    std::map<std::string, double> lengths = KRCanvasSettings::knownLengthConstants();
    lengths["pen"] = 0.5;
    lengths["point"] = 5;
    // Setting the names checks the size's validity again.
    pointSize_->setParameters(lengths);
    pointColor_->shouldAllowNoColor();
    pointColor_->setInitialColorType(2);
}

KRPlotCommand::GroupPtr KRPlotCommand::updateIcon() {
    if (!iconView_) return nullptr;
    if (iconMarkedChanged_) {
        iconMarkedChanged_ = false;
        GroupPtr icon = drawIcon();
        iconView_->setGraphicRect(icon, icon ? kKRCommandIconFrame : VQRect{0, 0, 0, 0});
    }
    return iconView_->graphic();
}

KRPlotCommand::GroupPtr KRPlotCommand::drawIcon() {
    KRPlotIconSample sample(*fillType_);
    sample.fillAlongX = fillMethod_->whichTagSelected() < 10;
    sample.between = sample.fillAlongX && betweenY_->somethingSelected();
    if (lineStyle_->whichLineStyle() > 1) sample.line = joinedLineStyle();
    sample.lineColor = lineStyle_->color();
    sample.lineWidth = lineStyle_->lineWidth();
    sample.markerType = pointStyle_->whichTagSelected();
    sample.markerColor = pointColor_->color();
    sample.markerSize = pointSizeValue();
    sample.labelsChosen = labels_->somethingSelected();
    sample.labelFont = labelFont_->drawingStyle();
    sample.caller = this;
    return sample.draw();
}
