// The fit command's settings panel as a model (which areas show for which
// settings, the texts of the fitted function, the residual toggle, the
// reloading of the parameter table) and its icon in the command list, drawn
// from the model, the fill, the line style and the confidence option.
#include <algorithm>
#include <cmath>

#include "app/DrawCenters/Graph/Commands/KRFitCommand.h"
#include "app/DrawCenters/Shared/KRKindSettingsPanels.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRFillStyleInputController.h"
#include "app/InputControllers/KRLineStyleInputController.h"
#include "app/InputControllers/KRMaskInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRNumberListInputController.h"
#include "app/InputControllers/KRNumberSliderInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The row of a fit command shows the main part of its panel while open.
[[maybe_unused]] const bool kPanelInRow = KRKindSettingsPanels::add([](DataDrawingCommand& command) {
    // Registered during static initialization and asked about commands of different kinds; an
    // empty view means "not a fit command".
    auto* kind = dynamic_cast<KRFitCommand*>(&command);
    if (!kind) return std::shared_ptr<platform::View>();
    // Builds the panel if there is none yet, so the panel pointer can be used on the next line.
    kind->containingView();
    return kind->panel()->main;
});
}  // namespace

namespace {

// The inputs whose views make up the panel, in one fixed order. moveUIFrom pairs two commands'
// inputs by position in this list, and disconnectUI walks the same list, so an input with views
// must be entered here to be both moved and released.
std::vector<KRDependencyBase*> panelInputs(KRFitCommand& c) {
    return {&c.xColumn(),          &c.yColumn(),          &c.weightColumn(),       &c.lineStyle(),
            &c.functionType(),     &c.fitRangeInterval(), &c.fitRangeType(),       &c.displayRangeInterval(),
            &c.displayRangeInclude(), &c.displayRangeType(), &c.legend(),          &c.removeOutliers(),
            &c.outlierDistance(),  &c.gaussianOffset(),   &c.numberOfPeaks(),      &c.peakType(),
            &c.valueErrorType(),   &c.sumOfEntries(),     &c.polynomialOrder(),    &c.digitsInExpression(),
            &c.smoothingOptionLOESS(), &c.smoothLOESSRadius(), &c.smoothLOESSRadiusSlider(),
            &c.arbitraryExpression(), &c.guessStyle(),    &c.drawGuess(),          &c.fillType().fillStyle(),
            &c.confidencePercentage(), &c.confidenceLineStyle(), &c.confidenceOption(), &c.maskController()};
}

// Shows or hides an area above the main one: the main area moves by its
// height and the row's detail area grows or shrinks by it.
void showArea(KRFitCommand::Panel& p, platform::View& area, bool shown, double height) {
    // An area already in the wanted state is left alone; otherwise repeated updates would add its
    // height again and again. Showing an area of height 60 moves the main area by 60 and adds 60
    // to detailHeight, and hiding it takes both back.
    if (area.isHidden() != shown) return;
    area.setHidden(!shown);
    const double change = shown ? height : -height;
    const platform::GraphicsRect frame = p.main->frame();
    p.main->setFrameOrigin({frame.x, frame.y + change});
    p.detailHeight += change;
}

std::shared_ptr<platform::View> hiddenView(double height) {
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(380, height);
    // Starts hidden to agree with a detail height that does not yet include it; the first showArea
    // call then adds the height once.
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
    // Built at the first call and shared by all icons afterwards, so the shapes must stay
    // independent of a command's settings.
    static const IconShapes shapes = [] {
        IconShapes s;
        for (int i = 0; i < 16; ++i) {
            const double x = 2 * i + 2, centre = 0.71674 * x + 5.0672;
            // Half the height of the confidence band, narrowest near x = 16.9: about 5.6 at x = 16
            // and 10.9 at x = 2. The centre line is the same one the icon draws from (2, 6.50068)
            // to (30, 26.5694).
            const double d = 12.404300239805945 * std::sqrt(0.0025567600736346903 * (x - 16.9) * (x - 16.9) + 0.2);
            s.upper.emplace_back(x, centre + d);
            s.lower.emplace_back(x, centre - d);
        }
        s.band = s.lower;
        // The upper curve is appended backwards, so the outline runs out along the lower curve and
        // returns along the upper one without crossing itself.
        s.band.insert(s.band.end(), s.upper.rbegin(), s.upper.rend());
        s.underLine = {{2, 1}, {2, 6.50068}, {30, 26.5694}, {30, 1}};
        return s;
    }();
    return shapes;
}

VQBezierPath curveOfTheIcon(bool closedBelow) {
    VQBezierPath b;
    b.path.moveTo(2.2, 1.1);
    b.path.curveTo(8.4, 13.1, 18.2, 28.9, 30.9, 21.3);
    // The same curve serves as the stroke and, closed down to y = 0, as the fill, so the two edges
    // coincide.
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
    // Works on a copy, because narrowing the given style would change the command's own line
    // width. With a cap of 5, a width of 8 becomes 5 and a width of 2 stays.
    auto limited = style->copy();
    limited->setLineWidth(std::min(style->lineWidth(), most));
    return limited;
}

}  // namespace

// Makes the panel on first use by setting up a temporary twin command, giving it the panel's views
// and then moving everything over. The twin ends with this method, so nothing may keep a pointer
// to it.
void KRFitCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRFitCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    auto p = std::make_unique<Panel>();
    p->row = std::make_shared<platform::View>();
    p->main = std::make_shared<platform::View>();
    p->expressionArea = hiddenView(kExpressionAreaHeight);
    p->confidenceArea = hiddenView(kConfidenceAreaHeight);
    p->residualArea = hiddenView(kResidualAreaHeight);
    p->residualToggle = std::make_shared<platform::Button>();
    p->selectOutliersButton = std::make_shared<platform::Button>();
    p->selectOutliersButton->setHidden(true);
    p->functionOutput = std::make_shared<platform::TextField>();
    p->arbitraryFunctionOutput = std::make_shared<platform::TextField>();
    twin->panel_ = std::move(p);
    moveUIFrom(twin.get());
}

// Takes over the views of the twin's inputs and then its panel, leaving the twin without one. The
// views are then brought in line with this command's settings, since they come from a command with
// settings of its own.
void KRFitCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRFitCommand*>(other);
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving a command's views onto itself has nothing to transfer, so it stops before touching
    // inputs or panel.
    if (twin == this) return;
    const std::vector<KRDependencyBase*> mine = panelInputs(*this), theirs = panelInputs(*twin);
    for (size_t i = 0; i < mine.size(); ++i) mine[i]->moveUIFrom(theirs[i]);
    // This also replaces a panel already held here; a twin without a panel leaves this command
    // without one, and the view updates below are skipped.
    panel_ = std::move(twin->panel_);
    if (!panel_) return;
    panel_->residualToggle->setState(residualVisible_ ? platform::Button::kOn : platform::Button::kOff);
    updateResidualGraphic();
    iconChangedFlag_ = true;
    updateViews();
    updateFunctionOutput();
    needToReloadTable();
    updateIfNeeded();
}

void KRFitCommand::disconnectUI() {
    // The inputs let go of their views before the panel that owns the surrounding areas is
    // released.
    for (KRDependencyBase* input : panelInputs(*this)) input->disconnectUI();
    panel_.reset();
}

void KRFitCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRFitCommand::updateViews() {
    if (!panel_) return;
    // The expression area belongs to the model with a typed expression, the confidence area to the
    // linear, exponential and power models. Since showArea ignores areas that are already right,
    // this can be called after any change of settings.
    const int32_t m = model();
    showArea(*panel_, *panel_->expressionArea, m == kArbitrary, kExpressionAreaHeight);
    showArea(*panel_, *panel_->confidenceArea, m == kLinear || m == kExponential || m == kPower,
             kConfidenceAreaHeight);
    showArea(*panel_, *panel_->residualArea, residualVisible_, kResidualAreaHeight);
    panel_->selectOutliersButton->setHidden(!removeOutliers_->selected());
}

void KRFitCommand::toggleResidual(bool on) {
    if (panel_) panel_->residualToggle->setState(on ? platform::Button::kOn : platform::Button::kOff);
    // Must be set before updateViews, which reads it to show or hide the residual area. It is kept
    // without a panel too, and moveUIFrom later sets the button from it.
    residualVisible_ = on;
    updateViews();
    // A fit result whose function is not sampled yet leaves the graphic as it is; with no result
    // at all the graphic is still updated.
    if (functionSampled_ || !fitResult_) updateResidualGraphic();
}

void KRFitCommand::setFunctionOutputString(const std::string& text) {
    // Writes the field just when the text differs, so repeated updates do not disturb it.
    if (panel_ && panel_->functionOutput->stringValue() != text) panel_->functionOutput->setStringValue(text);
}

void KRFitCommand::setArbitraryFunctionOutputString(const std::string& text) {
    if (panel_ && panel_->arbitraryFunctionOutput->stringValue() != text)
        panel_->arbitraryFunctionOutput->setStringValue(text);
}

void KRFitCommand::needToReloadTable() {
    // The request is cleared even without a panel; moveUIFrom asks for a reload itself when a
    // panel arrives.
    needToReloadParameterOutput_ = false;
    if (panel_) ++panel_->tableReloads;
}

std::string KRFitCommand::functionOutputText() {
    const KRFitResult* fit = resultInForce();
    if (!fit) return std::string();
    // Cyclic and polynomial fits carry a finished display text; other models are formatted from
    // the expression with the chosen number of digits.
    if (fit->cyclic || model() == kPolynomial) return fit->display;
    return formulaText(fit->expression, howManyDigitsInExpression_, false);
}

void KRFitCommand::updateViewIfNeeded() {
    if (model() == kArbitrary) updateExpressionConstants();
    if (needToReloadParameterOutput_) needToReloadTable();
    // Without a panel the flag stays set, so the text is written once a panel exists.
    if (!needToUpdateFunctionOutput_ || !panel_) return;
    // The cache comes first because the text is taken from the result in force, which must match
    // the current settings.
    updateCache();
    needToUpdateFunctionOutput_ = false;
    const std::string text = functionOutputText();
    if (!resultInForce() || model() != kArbitrary) setFunctionOutputString(text);
    else setArbitraryFunctionOutputString(text);
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::updateIcon() {
    // The icon is reused until iconChangedFlag_ is set; code that changes something drawn here has
    // to set that flag.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    const IconShapes& shapes = iconShapes();
    auto icon = VQDrawingGroup::create();
    if (auto backdrop = pathThrough({{3.9, 2.6}, {11, 22.3}, {17, 12}, {24, 28}, {28.6, 21}}, false)) {
        backdrop->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 62.0 / 255, 1, 0.35), 3));
        icon->addObject(backdrop);
    }
    const int32_t m = model(), band = confidenceOption_->whichTagSelected();
    // A linear fit is drawn straight in every case, an exponential or power fit just when a
    // confidence band is chosen (option other than 1). An exponential fit with option 1 gets the
    // curve, like the remaining models.
    const bool straight = m == kLinear || ((m == kExponential || m == kPower) && band != 1);
    VQDrawingPathBezier::Ptr fillShape =
        straight ? pathThrough(band == 1 ? shapes.underLine : shapes.band, true)
                 : VQDrawingPathBezier::withPath(curveOfTheIcon(true));
    // The fill is added before the lines, so they are drawn on top of it.
    if (fillType_->fillSpecified() && fillShape) {
        if (fillType_->solidColor()) {
            fillShape->setStyle(VQDrawingStyleCurve::color(fillType_->fillColor().color(), true));
            icon->addObject(fillShape);
        } else if (auto graphic = fillType_->graphicForRectangle(VQRect{0, 0, 32, 32}, VQRect{0, 0, 32, 32}, true,
                                                                 false, true)) {
            auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
            // A fill that is not one colour is made for the whole 32 by 32 square and clipped to
            // the shape.
            holder->setCrop(fillShape);
            icon->addObject(holder);
        }
    }
    // Wide lines would cover the small icon, so the fit line is held to 5 and the band's edges to
    // 4. A null line means the fit line is left out.
    const VQDrawingStyleCurve::Ptr line = lineStyle_->lineStyleSpecified() ? capped(lineStyle_->lineStyle(), 5) : nullptr;
    if (straight) {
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
    // Sets a fixed frame instead of relying on the contents, since the band reaches beyond it: the
    // upper curve is near y = 39 at x = 32.
    icon->setGroupFrame(VQRect{0, 0, 32, 32});
    icon_ = icon;
    return icon_;
}
