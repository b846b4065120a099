// The fit command's settings panel as a model (which areas show for which
// settings, the texts of the fitted function, the residual toggle, the
// reloading of the parameter table) and its icon in the command list, drawn
// from the model, the fill, the line style and the confidence option.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRFilledShape.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The row of a fit command shows the main part of its panel while open.
std::shared_ptr<platform::View> KRFitCommand::settingsPanel() {
    // Builds the panel on the first call and returns at once later, so the panel() call below has
    // a panel to return.
    containingView();
    return panel()->row;
}

namespace {

// The gear beside the expression asks its command for the presets.
struct PresetsMenus : KRGearButtonDelegate {
    // The command pointer is empty until containingView sets it, and a gear without a command gets
    // no menu.
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton& button) override {
        return command ? command->gearMenuForButton(&button) : nullptr;
    }
    KRFitCommand* command = nullptr;
};

// The residual graphic's view asks the command for its picture.
struct ResidualRedraw : MBGraphicViewDelegate {
    // Bound for life to one command: retarget has no part in this, because moveUIFrom gives each
    // command a delegate of its own.
    explicit ResidualRedraw(KRFitCommand& c) : command(c) {}
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override {
        // The old graphic is dropped first, so the view does not go on holding it if the update
        // sets no new one.
        view.setGraphic(nullptr);
        command.updateResidualGraphic();
    }
    std::string delegateClassName() const override { return "KRFitCommand"; }
    KRFitCommand& command;
};

std::shared_ptr<platform::Button> buttonFor(KRFitCommand& target, const char* action) {
    auto button = std::make_shared<platform::Button>();
    button->setTarget(&target);
    button->setAction(action);
    return button;
}

// Both precision sliders come from here with the same range and action, so either one can drive
// the digits; the target given is only the first one, and retarget changes it later.
std::shared_ptr<platform::Slider> digitsSlider(KRFitCommand& target) {
    auto slider = std::make_shared<platform::Slider>();
    slider->setMinValue(KRFitCommand::kDigitsSliderMin);
    slider->setMaxValue(KRFitCommand::kDigitsSliderMax);
    slider->setTarget(&target);
    slider->setAction("takeDigitsFromSlider:");
    return slider;
}

// The controls of the panel that act on the command, taken over from the twin.
void retarget(KRFitCommand::Panel& p, KRFitCommand& to) {
    // These controls were built with the twin as their target, and the twin goes out of scope when
    // containingView returns. A control added there with the twin as target must be listed here
    // too, or its action would still point at the twin.
    const std::vector<platform::ActionSender*> controls{p.residualToggle.get(), p.selectOutliersButton.get(),
                                                        p.editButton.get(), p.precisionSlider.get(),
                                                        p.precisionSlider2.get()};
    for (platform::ActionSender* control : controls)
        if (control) control->setTarget(&to);
    // Only entries that already had a target are redirected; the pop-up's title was added without
    // one and stays that way.
    for (const auto& item : p.exportPopUp->menu()->items())
        if (item->target()) item->setTarget(&to);
    // The panel holds the gear's delegate under a base type, hence the cast before its command can
    // be exchanged.
    if (auto* menus = dynamic_cast<PresetsMenus*>(p.presetsMenus.get())) menus->command = &to;
}

// In release builds the first item tagged "Gaussian" and the two after it
// ("Peaks" and the separator) are hidden.
void hideUnfinishedModels(platform::PopUpButton& popUp) {
    const std::vector<std::shared_ptr<platform::MenuItem>>& items = popUp.menu()->items();
    for (size_t i = 0; i < items.size(); ++i) {
        // A separator is passed over before its tag is compared, so it cannot be taken for the
        // model's entry.
        if (items[i]->isSeparator() || items[i]->tag() != KRFitCommand::kGaussian) continue;
        // The bound keeps the run inside the menu: a match at index 5 of 12 items hides 5, 6 and
        // 7, while a match at index 5 of 6 items hides only 5.
        for (size_t k = i; k < std::min(items.size(), i + 3); ++k) items[k]->setHidden(true);
        return;
    }
}

// Areas start hidden so that updateViews can decide which to show and can tell a newly shown one.
// The width is provisional, as placePanelBlocks sets the row's width and keeps the height.
std::shared_ptr<platform::View> hiddenView(double height) {
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(380, height);
    view->setHidden(true);
    return view;
}

// ---- the icon's fixed shapes ----

VQDrawingPathBezier::Ptr pathThrough(const std::vector<std::pair<double, double>>& points, bool close) {
    std::vector<_Point2D> corners;
    corners.reserve(points.size());
    for (const auto& [x, y] : points) corners.push_back({x, y});
    return VQPolylinePath(corners, close);
}

struct IconShapes {
    std::vector<std::pair<double, double>> upper, lower, band, underLine;
};

const IconShapes& iconShapes() {
    // Computed once, on the first call, and shared by the icons of all fit commands.
    static const IconShapes shapes = [] {
        IconShapes s;
        for (int i = 0; i < 16; ++i) {
            // Both curves lie at distance d from the straight line centre, closest near x = 16.9,
            // where d is about 5.55. For i = 0, x is 2, centre 6.50 and d about 10.87, so upper
            // starts at 17.37 and lower at -4.37.
            const double x = 2 * i + 2, centre = 0.71674 * x + 5.0672;
            const double d = 12.404300239805945 * std::sqrt(0.0025567600736346903 * (x - 16.9) * (x - 16.9) + 0.2);
            s.upper.emplace_back(x, centre + d);
            s.lower.emplace_back(x, centre - d);
        }
        s.band = s.lower;
        // The upper curve is appended backwards so that the outline runs right along the bottom
        // and back left along the top. In forward order the closed shape would cross itself.
        s.band.insert(s.band.end(), s.upper.rbegin(), s.upper.rend());
        // The two upper corners lie on the same centre line: 0.71674 * 30 + 5.0672 gives 26.5694.
        // The icon's straight line is drawn through these two points as well, so a change to one
        // needs the other.
        s.underLine = {{2, 1}, {2, 6.50068}, {30, 26.5694}, {30, 1}};
        return s;
    }();
    return shapes;
}

// One curve serves two uses: left open it is stroked as the fitted line, and closed down to y = 0
// it is the area to fill. Stroking the closed form would also draw the sides and the base.
VQBezierPath curveOfTheIcon(bool closedBelow) {
    VQBezierPath b;
    b.path.moveTo(2.2, 1.1);
    b.path.curveTo(8.4, 13.1, 18.2, 28.9, 30.9, 21.3);
    if (closedBelow) {
        b.path.lineTo(30.9, 0);
        b.path.lineTo(2.2, 0);
        b.path.closeSubpath();
    }
    return b;
}

// The style with its width capped.
VQDrawingStyleCurve::Ptr capped(const VQDrawingStyleCurve::Ptr& style, double most) {
    if (!style) return nullptr;
    // The cap is set on a copy, so the width the user chose stays as it is. With a cap of 5, a
    // width of 8 becomes 5 and a width of 2 stays 2.
    auto limited = style->copy();
    limited->setLineWidth(std::min(style->lineWidth(), most));
    return limited;
}

}  // namespace

void KRFitCommand::containingView() {
    if (panelExists()) return;
    // The controls are first wired to a temporary command, and moveUIFrom then hands them over
    // together with its settings. That way a new panel takes the same path as one moved from
    // another command.
    auto twin = std::make_shared<KRFitCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    auto p = std::make_unique<Panel>();
    p->row = std::make_shared<platform::View>();
    p->main = std::make_shared<platform::View>();
    p->expressionArea = hiddenView(kExpressionAreaHeight);
    p->confidenceArea = hiddenView(kConfidenceAreaHeight);
    p->residualArea = hiddenView(kResidualAreaHeight);
    for (const auto& area : {p->expressionArea, p->confidenceArea, p->residualArea, p->main}) p->row->addSubview(area);
    p->residualToggle = buttonFor(*twin, "toggleResidual:");
    p->selectOutliersButton = buttonFor(*twin, "selectOutliers:");
    p->selectOutliersButton->setHidden(true);
    p->editButton = buttonFor(*twin, "editArbitraryExpression:");
    p->functionOutput = std::make_shared<platform::TextField>();
    p->arbitraryFunctionOutput = std::make_shared<platform::TextField>();
    p->expressionField = std::make_shared<platform::TextField>();
    p->expressionArea->addSubview(p->expressionField);
    twin->arbitraryExpression_->setField(p->expressionField);
    p->functionTypePopUp = std::make_shared<platform::PopUpButton>();
    twin->functionType_->setPopUpMenu(p->functionTypePopUp);
    p->exportPopUp = std::make_shared<platform::PopUpButton>();
    p->exportPopUp->setPullsDown(true);
    // In a pull-down menu the first item serves as the title, so it must be added before the
    // export items; placeParameterBlock selects index 0 for the same reason.
    p->exportPopUp->addItemWithTitle("Export");  // the pop-up's title
    twin->addExportItems(*p->exportPopUp->menu());
    p->exportPopUp->menu()->addItem(platform::MenuItem::separatorItem());
    p->exportPopUp->menu()->addItem(platform::MenuItem::createWithAction("Select Outliers", twin.get(), "selectOutliers:"));
    p->exportPopUp->menu()->addItem(platform::MenuItem::separatorItem());
    p->exportPopUp->menu()->addItem(
        platform::MenuItem::createWithAction("Copy Parameters", twin.get(), "copyParameterTable:"));
    p->precisionSlider = digitsSlider(*twin);
    p->precisionSlider2 = digitsSlider(*twin);
    p->presetsGear = std::make_shared<KRGearButton>();
    auto menus = std::make_shared<PresetsMenus>();
    menus->command = twin.get();
    p->presetsMenus = menus;
    p->presetsGear->setDelegate(p->presetsMenus);
    p->constantsList = std::make_shared<VQViewList>();
    // moveUIFrom takes the panel out of the twin, so it has to be stored there first; p is empty
    // from here on.
    twin->panel_ = std::move(p);
    moveUIFrom(twin.get());
    // Comes after the move because it works on this command's panel_, and the table source and
    // residual view it creates refer to this command rather than to the twin.
    placePanelBlocks();
}

void KRFitCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin) return;
    if (twin == this) return;
    // The settings' controls move before the panel that holds their views. If the twin has no
    // panel, this command's own panel is released by the assignment and the method stops there.
    movePanelSettingsFrom(*twin);
    panel_ = std::move(twin->panel_);
    if (!panel_) return;
    retarget(*panel_, *this);
    // The graph is given a bare pointer, so the command keeps the delegate itself and makes it
    // only once.
    if (!residualDelegate_) residualDelegate_ = std::make_shared<ResidualRedraw>(*this);
    residualGraph_->setDelegate(residualDelegate_.get());
    residualGraph_->setDrawsBorder(true);
    // The button was built for the twin, so its state is set from this command's own flag.
    panel_->residualToggle->setState(residualVisible_ ? platform::Button::kOn : platform::Button::kOff);
    if (releaseBuild() && panel_->functionTypePopUp) hideUnfinishedModels(*panel_->functionTypePopUp);
    updateSpecifiedView();
    updateResidualGraphic();
    panel_->constantsList->setSpaceAboveViews(0);
    panel_->constantsList->setSpaceBetweenViews(0);
    panel_->constantsList->setSpaceBelowViews(0);
    specifiedFunctionController_->connectViewList(panel_->constantsList);
    // Makes the next updateIcon draw again instead of returning the stored icon.
    iconChangedFlag_ = true;
    updateSpecifiedView();
    // For a panel just built, the relaying asked for in here does nothing yet, since the readouts
    // are only made in placePanelBlocks; the visibility and slider values set now are already in
    // place by then.
    updateViews();
    updateFunctionOutput();
    needToReloadTable();
    updateIfNeeded();
    // The readouts fill in once the row is shown.
    schedulePanelRefresh();
}

void KRFitCommand::disconnectUI() {
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fillType_->fillStyle().disconnectUI();
    // The list is detached while it still exists; resetting the panel comes last because it
    // releases the views the steps above disconnect from.
    if (panel_ && panel_->constantsList) specifiedFunctionController_->disconnectViewList();
    panel_.reset();
}

void KRFitCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRFitCommand::updateViews() {
    if (!panel_) return;
    const int32_t m = model();
    // Reports true only when an area goes from hidden to shown, so an area that was already open
    // does not count as added.
    const auto show = [](platform::View& area, bool shown) {
        const bool added = shown && area.isHidden();
        area.setHidden(!shown);
        return added;
    };
    bool added = show(*panel_->expressionArea, m == kArbitrary);
    // The |= evaluates show each time, whereas || would skip it once an area had been added and
    // leave the later areas in their old state. Going from linear to arbitrary shows the
    // expression area, and this line must still hide the confidence area.
    added |= show(*panel_->confidenceArea, m == kLinear || m == kExponential || m == kPower);
    added |= show(*panel_->residualArea, residualVisible_);
    panel_->selectOutliersButton->setHidden(!removeOutliers_->selected());
    for (const auto& slider : {panel_->precisionSlider, panel_->precisionSlider2})
        if (slider) slider->setDoubleValue(howManyDigitsInExpression_);
    relayPanel();
    // New controls take part in the keyboard focus order of an open row.
    if (added && isOpen()) recalculateKeyViewLoop();
}

// The amount is ignored here and in the next method, because relayPanel measures the blocks again
// and works out the difference itself.
void KRFitCommand::changeViewHeightBy(VQDraggableViewsController&, double) { relayPanel(); }

void KRFitCommand::changeToggleViewSizeBy(double) { relayPanel(); }

void KRFitCommand::takeDigitsFromSlider(const platform::Slider& slider) {
    // Held to the slider's range, then rounded to a whole digit count, so 3.6 becomes 4.
    const double digits = std::round(std::clamp(slider.doubleValue(), kDigitsSliderMin, kDigitsSliderMax));
    // The value goes through the digits setting with undo recorded, rather than straight into
    // howManyDigitsInExpression_, from which updateViews sets both sliders.
    digitsInExpression_->setNumberStringRecordUndo(std::to_string(static_cast<int>(digits)), true);
}

void KRFitCommand::toggleResidual(bool on) {
    // Set here as well so that the button agrees when the toggle is called from code and not by a
    // click.
    if (panel_) panel_->residualToggle->setState(on ? platform::Button::kOn : platform::Button::kOff);
    residualVisible_ = on;
    updateViews();
    // Scrolling has to wait for updateViews, which unhides the area and gives it its place in the
    // row.
    if (on && panel_) panel_->residualArea->scrollRectToVisible({0, 0, panel_->residualArea->width(), kResidualAreaHeight});
    // A fit whose function is not sampled yet is left alone here; the residual view brings the
    // cache up to date itself when it draws without a graphic.
    if (functionSampled_ || !fitResult_) updateResidualGraphic();
}

void KRFitCommand::setFunctionOutputString(const std::string& text) {
    // The field is written only when the text differs, so repeated refreshes with the same fit
    // leave it untouched.
    if (panel_ && panel_->functionOutput->stringValue() != text) panel_->functionOutput->setStringValue(text);
}

void KRFitCommand::setArbitraryFunctionOutputString(const std::string& text) {
    if (panel_ && panel_->arbitraryFunctionOutput->stringValue() != text)
        panel_->arbitraryFunctionOutput->setStringValue(text);
}

void KRFitCommand::needToReloadTable() {
    // Cleared even without a panel: nothing is lost, as moveUIFrom calls this method again for a
    // panel that arrives later.
    needToReloadParameterOutput_ = false;
    if (!panel_) return;
    ++panel_->tableReloads;
    // A model of other parameters gives the table another height.
    relayPanel();
    // The table exists only after placePanelBlocks, while moveUIFrom can get here earlier.
    if (panel_->parameterTable) panel_->parameterTable->reload();
}

std::string KRFitCommand::functionOutputText() {
    const KRFitResult* fit = resultInForce();
    if (!fit) return std::string();
    // These fits bring their finished text with them, so the digit count is not applied here; the
    // others are formatted from their expression with the current number of digits.
    if (fit->cyclic || model() == kPolynomial) return fit->display;
    return formulaText(fit->expression, howManyDigitsInExpression_, false);
}

void KRFitCommand::updateViewIfNeeded() {
    if (model() == kArbitrary) updateExpressionConstants();
    if (needToReloadParameterOutput_) needToReloadTable();
    // Without a panel the flag stays set, so the text is still written once there is one.
    if (!needToUpdateFunctionOutput_ || !panel_) return;
    // Runs before the text is read, so that the text comes from the updated fit. The flag is
    // cleared afterwards, which also covers a request raised during the update.
    updateCache();
    needToUpdateFunctionOutput_ = false;
    const std::string text = functionOutputText();
    const bool arbitrary = resultInForce() && model() == kArbitrary;
    // The readout of the other kind of model shows no stale fit.
    setFunctionOutputString(arbitrary ? std::string() : text);
    setArbitraryFunctionOutputString(arbitrary ? text : std::string());
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::updateIcon() {
    // The stored icon is returned until iconChangedFlag_ is set, so a change that affects the
    // picture must set that flag to become visible.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    const IconShapes& shapes = iconShapes();
    auto icon = VQDrawingGroup::create();
    if (auto backdrop = pathThrough({{3.9, 2.6}, {11, 22.3}, {17, 12}, {24, 28}, {28.6, 21}}, false)) {
        backdrop->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 62.0 / 255, 1, 0.35), 3));
        icon->addObject(backdrop);
    }
    const int32_t m = model(), band = confidenceOption_->whichTagSelected();
    // A linear fit is drawn straight in any case, an exponential or power fit only while the
    // option's tag is not 1. A power fit with tag 1 therefore gets the curve, and one with another
    // tag gets the line with its band.
    const bool straight = m == kLinear || ((m == kExponential || m == kPower) && band != 1);
    VQDrawingPathBezier::Ptr fillShape =
        straight ? pathThrough(band == 1 ? shapes.underLine : shapes.band, true)
                 : VQDrawingPathBezier::withPath(curveOfTheIcon(true));
    const VQRect frame{0, 0, 32, 32};
    if (fillType_->fillSpecified())
        if (auto filled = KRFilledShape(*fillType_, fillShape, frame, frame, true, true)) icon->addObject(filled);
    // Widths are limited to 5 for the line and 4 for the band's edges, so that a thick style does
    // not swamp a 32-point icon. An unspecified style gives null, and the line is left out.
    const VQDrawingStyleCurve::Ptr line = lineStyle_->lineStyleSpecified() ? capped(lineStyle_->lineStyle(), 5) : nullptr;
    if (straight) {
        // Edges go in before the fitted line, so the line lies on top where they meet.
        if (band != 1)
            if (const VQDrawingStyleCurve::Ptr edge = capped(confidenceLineStyle_->lineStyle(), 4))
                for (const auto* curve : {&shapes.upper, &shapes.lower})
                    if (auto path = pathThrough(*curve, false)) {
                        path->setStyle(edge);
                        icon->addObject(path);
                    }
        if (line)
            if (auto path = pathThrough({{2, 6.50068}, {30, 26.5694}}, false)) {
                path->setStyle(line);
                icon->addObject(path);
            }
    } else if (line) {
        if (auto path = VQDrawingPathBezier::withPath(curveOfTheIcon(false))) {
            path->setStyle(line);
            icon->addObject(path);
        }
    }
    // The frame is given outright because the band's points run past it: at x = 32 the upper curve
    // reaches about 39.
    icon->setGroupFrame(VQRect{0, 0, 32, 32});
    icon_ = icon;
    return icon_;
}
