// The polar plot's panel model (made with the row: which settings show for
// the marker, line and error style), its mini panel "Mini Plot Input", the
// 32 × 32 icon, and the menu items it offers.
#include <cmath>
#include <initializer_list>

#include "app/Graphs/Commands/Shared/KRPlotIconSample.h"
#include "app/Graphs/Commands/Shared/KRCommandIconView.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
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

// ---- the row and its model ----

void KRPlotCommandPolar::loadRowTemplate(Row& row) {
    KRDrawingCommandPolar::loadRowTemplate(row);
    // The row shows the plot's own icon beside its name.
    makeIconView();
    // Set whatever makeIconView() reports, so the first updateIcon() for this row draws instead of
    // handing back what the view holds.
    plotIconChanged_ = true;
    // The model has to exist before the next call, which writes to panel_ only when there is one.
    panel_ = shownPanel();
    updatePointStyleVisibility();
}

void KRPlotCommandPolar::makeIconView() {
    if (KRMakeCommandIconView(*this, iconView_, iconDelegate_)) plotIconChanged_ = true;
}

KRPlotCommandPolar::Panel KRPlotCommandPolar::shownPanel() const {
    // The rules the plot layout's governors read, on this command's settings.
    return Panel::of(*this);
}

// Undoes loadRowTemplate(). Settings can still change afterwards: the update methods test panel_
// and iconView_ and skip their part while these are empty.
void KRPlotCommandPolar::disconnectUI() {
    disconnectPanelSettings();
    panel_.reset();
    // The icon view belongs to the row and goes with it.
    if (iconView_) iconView_->setDelegate(nullptr);
    // Only this command's reference is dropped. A view still held elsewhere lives on, without the
    // delegate cleared above.
    iconView_.reset();
    plotIconChanged_ = true;
    KRDrawingCommandPolar::disconnectUI();
}

// ---- which controls show ----

void KRPlotCommandPolar::updatePointStyleVisibility() {
    // One marker tag drives three followers: the mini panel if connected, the line style in every
    // case, and the row's model if there is one. Only the model's shown part is replaced;
    // errorSettings is left to updateErrorView().
    const int64_t t = pointStyle_->whichTagSelected();
    if (miniViews_) miniViews_->followMarker(t);
    KRLineStyleFollowsMarker(*lineStyle_, t);
    if (panel_) panel_->shown = shownPanel().shown;
}

void KRPlotCommandPolar::updateErrorView() {
    if (panel_) panel_->errorSettings = shownPanel().errorSettings;
}

void KRPlotCommandPolar::panelPartsFollow(KRDependencyBase* supplier) {
    // A changed line style takes the same path as a changed marker, because the rules behind
    // shownPanel() are read again as a whole.
    if (supplier == pointStyle_.get() || supplier == lineStyle_.get()) updatePointStyleVisibility();
    if (supplier == errorStyle_.get()) updateErrorView();
    // Inputs are matched by object identity. A supplier outside the list leaves the flag alone, so
    // an earlier mark that has not been drawn yet is kept.
    for (KRDependencyBase* drawn : std::initializer_list<KRDependencyBase*>{
             lineType_.get(), lineStyle_.get(), pointStyle_.get(), pointColor_.get(), pointSize_.get(), fillType_.get()})
        if (supplier == drawn) plotIconChanged_ = true;
    // The sample texts stand for the labels only while nothing else is drawn.
    const bool onlyLabels = pointStyle_->whichTagSelected() == 1 && !lineStyle_->lineStyleSpecified() &&
                            !fillType_->fillSpecified();
    // The font matters only once a labels column is selected: a new font with no such column
    // leaves the icon as it is, while choosing or clearing the column marks it.
    if (onlyLabels && (supplier == labels_.get() || (supplier == labelFont_.get() && labels_->somethingSelected())))
        plotIconChanged_ = true;
    if (plotIconChanged_) updateIcon();
}

// ---- the mini panel ----

void KRPlotCommandPolar::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    // miniViews_ holds one set of views, so an earlier set is disconnected from the inputs before
    // the new one replaces it.
    disconnectFromMiniView();
    miniViews_ = MiniViews::connectedTo(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    // Runs once miniViews_ is set and before the view is shown, so the panel opens with the
    // controls that fit the current marker.
    updatePointStyleVisibility();
    panel.showViewForController(miniViews_->view, this, "Line and Point style");
}

void KRPlotCommandPolar::disconnectFromMiniView() {
    // Lets connectToMiniViewArgument() call this without asking whether a mini panel is connected.
    if (!miniViews_) return;
    MiniViews::disconnect(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    miniViews_.reset();
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::updateIcon() {
    // Without a view the flag stays set, so a change made while no row exists is still drawn
    // later.
    if (!iconView_) return nullptr;
    if (plotIconChanged_) {
        // Cleared before drawing, so a mark set while drawIcon() runs is not lost.
        plotIconChanged_ = false;
        std::shared_ptr<VQDrawingGroup> icon = drawIcon();
        // A null icon is handed over too, with an empty frame, so that the previous picture does
        // not stay in the view.
        iconView_->setGraphicRect(icon, icon ? kKRCommandIconFrame : VQRect{0, 0, 0, 0});
    }
    return iconView_->graphic();
}

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::drawIcon() {
    KRPlotIconSample sample(*fillType_);
    // Tags 1 to 3 of fillMethodMenu() fill to a column and 10 fills to the centre. Tag 2 therefore
    // gives true here and tag 10 false, and with tag 10 a selected column does not set between.
    sample.fillAlongX = fillMethod_->whichTagSelected() < 10;
    sample.between = sample.fillAlongX && betweenR_->somethingSelected();
    if (lineStyle_->lineStyleSpecified())
        if (auto style = lineStyle_->lineStyle()) sample.line = style->changeLineJoin(0);
    sample.lineColor = lineStyle_->color();
    sample.lineWidth = lineStyle_->lineWidth();
    sample.markerType = pointStyle_->whichTagSelected();
    sample.markerColor = pointColor_->color();
    // Taken through pointSizeValue(), so the sample gets a positive size of at most 300 even when
    // the setting holds no usable number.
    sample.markerSize = pointSizeValue();
    sample.labelsChosen = labels_->somethingSelected();
    sample.labelFont = labelFont_->drawingStyle();
    sample.caller = this;
    return sample.draw();
}

// ---- menus ----

bool KRPlotCommandPolar::validateMenuItem(const std::string& action) const {
    if (action == "selectedClickedPoint:" || action == "copyMarker:") return true;
    // Accepted here but not handled in performAction(), which passes it on to the base.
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
    // NaN for every x. It compares unequal even to itself, so a caller has to test with
    // std::isnan.
    return std::nan("");
}

bool KRPlotCommandPolar::addToContextMenuIfPointMatches(platform::Menu&, _Point2D) {
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}
