// The polar plot's settings panel "Polar Plot" and mini panel "Mini Plot
// Input" as models, which of their controls show for the marker and error
// style, the 32 × 32 icon, and the menu items it offers.
#include <cmath>
#include <initializer_list>

#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRPlotIconSample.h"
#include "app/Graphs/Commands/Shared/KRCommandIconView.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void showUnless(const std::shared_ptr<platform::View>& view, bool hidden) {
    if (view && view->isHidden() != hidden) view->setHidden(hidden);
}

}  // namespace

// ---- the panel ----

void KRPlotCommandPolar::containingView() {
    makeIconView();
    if (!panelExists()) {
        auto twin = std::make_shared<KRPlotCommandPolar>();
        twin->createForCommandLine();
        twin->finishConnections();
        KRGiveInputViews(*twin);
        for (KRColumnSelectorController* c : {twin->thetaColumn_.get(), twin->rColumn_.get(), twin->betweenR_.get(),
                                              twin->errorNegTheta_.get(), twin->errorPosTheta_.get(),
                                              twin->errorNegR_.get(), twin->errorPosR_.get(), twin->labels_.get()})
            c->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
        if (KRMenuInputController* type = twin->lineStyle_->lineTypeController())
            type->setPopUpMenu(std::make_shared<platform::PopUpButton>());
        twin->fillType_->setPopUpButton(std::make_shared<platform::PopUpButton>());
        for (KRColorSelectorController* c : {twin->pointColor_.get(), twin->errorColor_.get()})
            c->setColorWell(std::make_shared<KRColorWell>());
        PanelViews& v = twin->panelViews_;
        for (auto* view : {&v.panel, &v.errorView, &v.errorView2, &v.inlinedPointStyle, &v.betweenView,
                           &v.pointFillColor})
            *view = std::make_shared<platform::View>();
        v.panel->setFrameSize(kRowWidth, kPanelHeight);
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
}

void KRPlotCommandPolar::makeIconView() {
    if (KRMakeCommandIconView(*this, iconView_, iconDelegate_)) plotIconChanged_ = true;
}

void KRPlotCommandPolar::moveUIFrom(KRDependencyBase* other) {
    KRPlotCommandPolar* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    if (const auto& popUp = pointStyle_->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
    PanelViews& from = twin->panelViews_;
    panelViews_.panel = std::move(from.panel);
    panelViews_.errorView = std::move(from.errorView);
    panelViews_.errorView2 = std::move(from.errorView2);
    panelViews_.inlinedPointStyle = std::move(from.inlinedPointStyle);
    panelViews_.betweenView = std::move(from.betweenView);
    panelViews_.pointFillColor = std::move(from.pointFillColor);
    panelViews_.errorViewsHidden = false;
    from = PanelViews{};
    updateErrorView();
    plotIconChanged_ = true;
    updateIcon();
    updatePointStyleVisibility();
}

void KRPlotCommandPolar::disconnectUI() {
    disconnectPanelSettings();
    panelViews_ = PanelViews{};
    // The icon view belongs to the row and goes with it.
    iconView_.reset();
    plotIconChanged_ = true;
    KRDrawingCommandPolar::disconnectUI();
}

void KRPlotCommandPolar::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

// ---- which controls show ----

void KRPlotCommandPolar::updatePointStyleVisibility() {
    const int64_t t = pointStyle_->whichTagSelected();
    const bool noFillColor = vqmarkers::takesNoFillColor(t);
    showUnless(panelViews_.inlinedPointStyle, t == 1);
    showUnless(panelViews_.pointFillColor, noFillColor);
    if (miniViews_) miniViews_->followMarker(t);
    KRLineStyleFollowsMarker(*lineStyle_, t);
}

void KRPlotCommandPolar::updateErrorView() {
    PanelViews& v = panelViews_;
    if (!v.errorView) return;
    const bool hidden = errorStyle_->whichTagSelected() == 1;
    if (hidden == v.errorViewsHidden) return;
    v.errorViewsHidden = hidden;
    v.errorView->setHidden(hidden);
    if (v.errorView2) v.errorView2->setHidden(hidden);
    const double delta = hidden ? -kErrorViewHeight : kErrorViewHeight;
    if (v.panel) v.panel->setFrameSize(v.panel->width(), v.panel->height() + delta);
    changeToggleViewSizeBy(delta);
    if (!hidden && v.panel) v.panel->scrollRectToVisible({-2, -2, 4, 4});
}

void KRPlotCommandPolar::panelPartsFollow(KRDependencyBase* supplier) {
    if (supplier == pointStyle_.get() || supplier == lineStyle_.get()) updatePointStyleVisibility();
    if (supplier == errorStyle_.get()) updateErrorView();
    for (KRDependencyBase* drawn : std::initializer_list<KRDependencyBase*>{
             lineType_.get(), lineStyle_.get(), pointStyle_.get(), pointColor_.get(), pointSize_.get(), fillType_.get()})
        if (supplier == drawn) plotIconChanged_ = true;
    // The sample texts stand for the labels only while nothing else is drawn.
    const bool onlyLabels = pointStyle_->whichTagSelected() == 1 && !lineStyle_->lineStyleSpecified() &&
                            !fillType_->fillSpecified();
    if (onlyLabels && (supplier == labels_.get() || (supplier == labelFont_.get() && labels_->somethingSelected())))
        plotIconChanged_ = true;
    if (plotIconChanged_) updateIcon();
}

// ---- the mini panel ----

void KRPlotCommandPolar::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    disconnectFromMiniView();
    miniViews_ = MiniViews::connectedTo(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    updatePointStyleVisibility();
    panel.showViewForController(miniViews_->view, this, "Line and Point style");
}

void KRPlotCommandPolar::disconnectFromMiniView() {
    if (!miniViews_) return;
    MiniViews::disconnect(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    miniViews_.reset();
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::updateIcon() {
    if (!iconView_) return nullptr;
    if (plotIconChanged_) {
        plotIconChanged_ = false;
        std::shared_ptr<VQDrawingGroup> icon = drawIcon();
        iconView_->setGraphicRect(icon, icon ? kKRCommandIconFrame : VQRect{0, 0, 0, 0});
    }
    return iconView_->graphic();
}

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::drawIcon() {
    KRPlotIconSample sample(*fillType_);
    sample.fillAlongX = fillMethod_->whichTagSelected() < 10;
    sample.between = sample.fillAlongX && betweenR_->somethingSelected();
    if (lineStyle_->lineStyleSpecified())
        if (auto style = lineStyle_->lineStyle()) sample.line = style->changeLineJoin(0);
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

// ---- menus ----

bool KRPlotCommandPolar::validateMenuItem(const std::string& action) const {
    if (action == "selectedClickedPoint:" || action == "copyMarker:") return true;
    if (action == "contextToggleHide:") return canHide();
    return action == "selectThisCommand:";
}

void KRPlotCommandPolar::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "copyMarker:") copyMarker();
    else if (action == "selectedClickedPoint:") selectedClickedPoint();
    else if (action == "selectThisCommand:" && insideDrawing()) insideDrawing()->selectCommandWithEvent(this);
    else KRDrawingCommandPolar::performAction(action, sender);
}

void KRPlotCommandPolar::selectedClickedPoint() { VQMessageCenter::addMessage(std::nullopt); }

double KRPlotCommandPolar::plotValueAtXLocation(double) {
    VQMessageCenter::addMessage(std::nullopt);
    return std::nan("");
}

bool KRPlotCommandPolar::addToContextMenuIfPointMatches(platform::Menu&, _Point2D) {
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}

std::shared_ptr<platform::View> KRPlotCommandPolar::settingsPanel() {
    containingView();
    return panelView();
}
