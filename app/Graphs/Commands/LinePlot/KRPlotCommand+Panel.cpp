// The line plot's share of its row in the command list: the panel's model
// (made with the row: which settings show for which marker, line and error
// style), the settings' lines the panel builder lays out, and the 32 × 32
// icon drawn from the settings (the sample shared with the polar plot).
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

// ---- the row and its model ----

void KRPlotCommand::loadRowTemplate(Row& row) {
    KRDrawingCommand::loadRowTemplate(row);
    // The row shows the plot's own icon beside its name.
    makeIconView();
    forceIconUpdate();
    panel_ = shownPanel();
    updatePointStyleVisibility();
}

void KRPlotCommand::makeIconView() { KRMakeCommandIconView(*this, iconView_, iconDelegate_); }

KRPlotCommand::Panel KRPlotCommand::shownPanel() const {
    // The rules the plot layout's governors read, on this command's settings.
    return Panel::of(*this);
}

std::shared_ptr<platform::View> KRPlotCommand::insideToggleView() {
    auto area = std::make_shared<platform::View>();
    area->setFrameSize(rowView() ? rowView()->width() : kRowWidth, kInsideHeight);
    // The settings of the top part (the columns, the line and the markers)
    // lead the panel, the fold-out part's (fills, error bars, labels, the
    // line's shape, the mask) follow, each on a line with its control.
    std::vector<std::string> names = topSettingNames();
    for (const std::string& name : insideSettingNames()) names.push_back(name);
    const double lowest = addGroupedSettingLines(*area, names, area->height());
    // The area is as tall as its lines (the group shown); the lines keep to its top.
    area->setFrameSize(area->width(), area->height() - lowest);
    return area;
}

void KRPlotCommand::disconnectInsideView() {
    // The top part's settings keep their controls for the next opening.
    disconnectSettings(insideSettingNames());
    KRDrawingCommand::disconnectInsideView();
}

void KRPlotCommand::disconnectUI() {
    disconnectSettings(topSettingNames());
    disconnectSettings(insideSettingNames());
    panel_.reset();
    // The icon view belongs to the row and goes with it.
    if (iconView_) iconView_->setDelegate(nullptr);
    iconView_.reset();
    iconMarkedChanged_ = true;
    KRDrawingCommand::disconnectUI();
}

// ---- error settings ----

void KRPlotCommand::updateErrorView() {
    if (panel_) panel_->errorSettings = shownPanel().errorSettings;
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
