// The connection command's settings panel as a model: which tab the mask
// and colour/width panels show, the line style's colour and width fields
// that columns make unneeded, the notices about colour ramps and text
// columns, and the 32 x 32 list icon.
#include <algorithm>
#include <vector>

#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Keeps the settings panel and the list icon in step with the chosen columns, line type and colour
// scheme. A column picked in the panel can switch the tab and mark the icon as outdated, and an
// alert appears when a text column meets a colour ramp. The icon is drawn lazily: changes only set
// a flag, and updateIcon redraws when it is next asked for. drawIcon rebuilds the whole picture
// from the current inputs, so the inputs must exist before it is called.
constexpr VQRect kConnectionIconFrame{0, 0, 32, 32};

// No column counts as not text, and so does a column that is both string and number, since it can
// still feed a ramp.
bool textColumn(const KRColumnLink* column) { return column && column->isStringColumn() && !column->isNumberColumn(); }

}  // namespace

// ---- what shows ----

void KRConnectionCommand::updateLineStyleVisibility() {
    // A colour column colours every row, a width column sets every width.
    lineStyle_->setNeedColor(!colorFrom_->selectedColumn());
    lineStyle_->setNeedWidth(!lineWidthVariable_->selectedColumn());
}

// Only the four coordinate columns decide the tab. A colour or width column on its own leaves it
// at "Constant".
void KRConnectionCommand::updateMaskViewVisibility() {
    bool anyColumn = false;
    for (const auto& column : columns_) anyColumn = anyColumn || column->selectedColumn();
    panelTab_ = anyColumn ? kColumnTab : kConstantTab;
}

void KRConnectionCommand::newColumnSelected(KRColumnSelectorController& selector) {
    for (const auto& column : columns_)
        if (&selector == column.get()) updateMaskViewVisibility();
    // Only marks the icon; the drawing waits for updateIcon, so several changes in a row cost one
    // redraw.
    if (&selector == colorFrom_.get()) markIconChanged();
}

// ---- notices about colour ramps and text columns ----

void KRConnectionCommand::userSelectedANewColumn(KRColumnSelectorController& selector) {
    // Width, label and coordinate columns never meet the scheme, so only the colour column is
    // checked.
    if (&selector != colorFrom_.get()) return;
    if (textColumn(colorFrom_->selectedColumn()) && dynamic_cast<KRColorRampVariable*>(colorScheme_->variable()))
        KRFloatingAlert::createAlertWithStringForView(kRampNeedsNumbers, colorScheme_->selectionMenu().get());
}

// The mirror of userSelectedANewColumn: here the scheme was changed last, so the alert is attached
// to the column's menu instead of the scheme's.
void KRConnectionCommand::userSelectedANewVariable(KRVariableSelectorController& selector) {
    if (&selector != colorScheme_.get()) return;
    if (dynamic_cast<KRColorRampVariable*>(colorScheme_->variable()) && textColumn(colorFrom_->selectedColumn()))
        KRFloatingAlert::createAlertWithStringForView(kSchemeIgnored, colorFrom_->popUpMenu().get());
}

// ---- the list icon ----

std::shared_ptr<VQDrawingGroup> KRConnectionCommand::updateIcon() {
    if (iconMarkedChanged_ || !icon_) {
        // Cleared before drawing, so a mark set while drawIcon runs is kept for the next call.
        iconMarkedChanged_ = false;
        icon_ = drawIcon();
    }
    return icon_;
}

std::shared_ptr<VQDrawingGroup> KRConnectionCommand::drawIcon() {
    auto icon = VQDrawingGroup::create();
    icon->setGroupFrame(kConnectionIconFrame);
    if (VQDrawingBasic::Ptr background = KRDrawingCommand::iconBackground()) icon->addObject(background);
    VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle();
    // Without a visible line colour the icon is returned with its background alone.
    if (!style || !style->color() || style->color()->alpha() <= 0) return icon;
    style = style->changeLineJoin(2);
    double width = std::min(style->lineWidth(), 4.0);
    // The width ends between 1 and 4: 0.5 becomes 1 and 6 becomes 4. With a width column there is
    // no single width to show, so 1 is used.
    if (width < 1 || lineWidthVariable_->selectedColumn()) width = 1;
    style = style->changeLineWidth(width);
    // With a colour column the lines take the scheme's colours in turn.
    std::vector<VQColor> colours;
    if (colorFrom_->selectedColumn()) {
        // A variable that is neither scheme nor ramp leaves the list empty, and the lines then
        // keep the style's own colour.
        if (auto* scheme = dynamic_cast<KRColorScheme*>(colorScheme_->variable())) colours = scheme->colors();
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(colorScheme_->variable()))
            colours = ramp->representativeColors(4);
    }
    size_t drawn = 0;
    // A missing path is skipped without using up a colour. With two colours, four lines take
    // colours 0, 1, 0, 1.
    auto add = [&](const VQDrawingPath::Ptr& path) {
        if (!path) return;
        path->setCurveStyle(colours.empty() ? style : style->overwriteColor(colours[drawn % colours.size()]));
        icon->addObject(path);
        ++drawn;
    };
    const int32_t type = lineType_->whichTagSelected();
    if (type == 1) {
        for (const auto& [a, b] : std::vector<std::pair<_Point2D, _Point2D>>{
                 {{3, 2}, {29, 8}}, {{3, 6}, {29, 15}}, {{3, 14}, {29, 19}}, {{2, 30}, {29, 23}}})
            add(VQPolylinePath({a, b}, false));
    } else if (type == 2) {
        const int32_t step = stepLineType_->whichTagSelected();
        for (const auto& [y0, y1] : std::vector<std::pair<double, double>>{{3, 11}, {12, 20}, {21, 29}}) {
            // For the first pair, 3 and 11, the middle is xm = 16 and ym = 7, so step 3 runs (1.5,
            // 3), (16, 3), (16, 11), (30.5, 11). Any tag other than 1 to 3 takes the last shape.
            const double x0 = 1.5, x1 = 30.5, xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
            std::vector<_Point2D> points;
            if (step == 1) points = {{x0, y0}, {x1, y0}, {x1, y1}};
            else if (step == 2) points = {{x0, y0}, {x0, y1}, {x1, y1}};
            else if (step == 3) points = {{x0, y0}, {xm, y0}, {xm, y1}, {x1, y1}};
            else points = {{x0, y0}, {x0, ym}, {x1, ym}, {x1, y1}};
            add(VQPolylinePath(points, false));
        }
    } else if (type == 3) {
        for (const auto& [y0, y1] : std::vector<std::pair<double, double>>{{3, 10}, {9, 17}, {16, 24}, {30, 22}}) {
            VQCubicBezierColumns curve;
            curve.start({1.5, y0});
            // The control points lie a third and two thirds of the way across, at the height of
            // the nearer end, so each curve leaves and arrives horizontally.
            curve.piece({11.1667, y0}, {20.8333, y1}, {30.5, y1});
            auto node = VQDrawingCubicBezier::createWithArray(curve.array());
            if (node) add(node);
        }
    } else {
        // An unknown line type adds no lines, and the icon keeps just its background.
        VQMessageCenter::addMessage(std::string());
    }
    return icon;
}
