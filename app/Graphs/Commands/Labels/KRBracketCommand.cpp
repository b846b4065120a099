// The settings of the bracket command: defaults, keys and menus, what a
// change reaches, the position's name, the ranges it asks of the axes (only
// between two points), the margins beside the plot, the read-outs and the
// sliders of its lengths.
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

const KRMenuDescription& positionMenu() {
    static const auto m = KRMenuOf({{"Horizontal", 1}, {"Vertical", 2}, KRMenuEntry::separator(), {"Left", 3},
                                    {"Right", 4}, {"Above", 5}, {"Below", 6}});
    return m;
}
const KRMenuDescription& bracketTypeMenu() {
    static const auto m = KRMenuOf({{"Square", 1}, {"Curly Brace", 2}});
    return m;
}
const KRMenuDescription& labelPositionMenu() {
    static const auto m = KRMenuOf({{"Beside the Bracket", 1}, {"On the Bracket", 2}});
    return m;
}
const KRMenuDescription& connectorMenu() {
    static const auto m = KRMenuOf({{"Beyond the Outer Point", 1}, {"Before the Inner Point", 2},
                                    {"From the Far Edge", 3}, {"From the Near Edge", 4}, {"At a Coordinate", 5}});
    return m;
}

std::optional<_Point2D> pointOf(KRPointInputController& input) {
    const auto p = input.point();
    if (!p) return std::nullopt;
    return p->point2d();
}


double finiteOrZero(KRNumberInputController& input) {
    const std::optional<double> v = input.number();
    return v && std::isfinite(*v) ? *v : 0;
}

}  // namespace

KRBracketCommand::KRBracketCommand() = default;
KRBracketCommand::~KRBracketCommand() = default;

void KRBracketCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    lineColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(0));
    lineColor_->setInitialColorType(KRColorSelectorController::kPen);
    lineWidth_ = std::make_shared<KRNumberInputController>("pen");
    label_ = KRTokenInputController::initWithStringUsedInside("", this);
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    labelPosition_ = std::make_shared<KRMenuInputController>(1);
    labelOffset_ = std::make_shared<KRNumberInputController>("point");
    positionType_ = std::make_shared<KRMenuInputController>(1);
    bracketType_ = std::make_shared<KRMenuInputController>(1);
    horizontalConnector_ = std::make_shared<KRMenuInputController>(1);
    horizontalPixelOffset_ = std::make_shared<KRNumberInputController>("point");
    horizontalCoordinate_ = std::make_shared<KRNumberInputController>("0");
    axisOffset_ = std::make_shared<KRNumberInputController>("0");
    axisHeight_ = std::make_shared<KRNumberInputController>("point");
    verticalConnector_ = std::make_shared<KRMenuInputController>(1);
    verticalPixelOffset_ = std::make_shared<KRNumberInputController>("point");
    verticalCoordinate_ = std::make_shared<KRNumberInputController>("0");
    startingPointHoriz_ = std::make_shared<KRPointInputController>("0,0");
    endingPointHoriz_ = std::make_shared<KRPointInputController>("1,0");
    startingPointVert_ = std::make_shared<KRPointInputController>("0,0");
    endingPointVert_ = std::make_shared<KRPointInputController>("0,1");
    axisRangeHoriz_ = std::make_shared<KRRangeInputController>("0,1");
    axisRangeVert_ = std::make_shared<KRRangeInputController>("0,1");
    allowDragging_ = std::make_shared<KRButtonInputController>(true);
}

void KRBracketCommand::finishConnections() {
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    connectWithName(lineColor_, "Line Color");
    if (style) lineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(lineWidth_, "Line Width");
    connectWithName(label_, "Label");
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(fontStyle_, "Font Style");
    labelPosition_->setSharedMenuDescription(labelPositionMenu());
    connectWithName(labelPosition_, "Label Position");
    connectLengthMeasureWithName(labelOffset_, "Label Offset");
    positionType_->setSharedMenuDescription(positionMenu());
    connectWithName(positionType_, "Position");
    bracketType_->setSharedMenuDescription(bracketTypeMenu());
    connectWithName(bracketType_, "Bracket Type");
    horizontalConnector_->setSharedMenuDescription(connectorMenu());
    connectWithName(horizontalConnector_, "Horizontal Connector");
    connectLengthMeasureWithName(horizontalPixelOffset_, "Horizontal Offset");
    connectWithName(horizontalCoordinate_, "Horizontal Coordinate");
    connectLengthMeasureWithName(axisOffset_, "Axis Offset");
    connectLengthMeasureWithName(axisHeight_, "Axis Width");
    verticalConnector_->setSharedMenuDescription(connectorMenu());
    connectWithName(verticalConnector_, "Vertical Connector");
    connectLengthMeasureWithName(verticalPixelOffset_, "Vertical Offset");
    connectWithName(verticalCoordinate_, "Vertical Coordinate");
    connectWithName(startingPointHoriz_, "Starting Point");
    connectWithName(endingPointHoriz_, "Ending Point");
    connectWithName(startingPointVert_, "Starting Point Vertical");
    connectWithName(endingPointVert_, "Ending Point Vertical");
    connectWithName(axisRangeHoriz_, "Axis Range");
    connectWithName(axisRangeVert_, "Axis Range Vertical");
    connectWithName(allowDragging_, "Allow Dragging");
    KRDrawingCommand::finishConnections();
}

void KRBracketCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier && supplier == allowDragging_.get()) return;
    const bool looks = supplier && (supplier == lineColor_.get() || supplier == lineWidth_.get() ||
                                    supplier == positionType_.get() || supplier == verticalConnector_.get() ||
                                    supplier == bracketType_.get() || supplier == horizontalConnector_.get());
    if (looks) iconChangedFlag_ = true;
    if (supplier && (supplier == axisOffset_.get() || supplier == axisHeight_.get())) {
        // Beside two points the axis offset and depth change nothing.
        if (position() < kLeft || position() > kBelow) return;
        iconChangedFlag_ = true;
    }
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// ---- simple answers ----

int32_t KRBracketCommand::position() const { return positionType_ ? positionType_->whichTagSelected() : 0; }

std::string KRBracketCommand::rowTitle() const {
    switch (position()) {
        case kHorizontal: return "Horizontal";
        case kVertical: return "Vertical";
        case kLeft: return "Left";
        case kRight: return "Right";
        case kAbove: return "Above";
        case kBelow: return "Below";
        default: return "Bracket";
    }
}

std::optional<std::string> KRBracketCommand::stringForSpotLight() const {
    return label_ ? label_->stringValueWithConstants(nullptr) : std::string();
}

void KRBracketCommand::selectText() { label_->selectText(); }

void KRBracketCommand::changeFontName(const std::string& family) { fontStyle_->changeFontName(family); }

double KRBracketCommand::lineWidthValue() const {
    const std::optional<double> w = lineWidth_ ? lineWidth_->number() : std::nullopt;
    return w && std::isfinite(*w) ? std::fabs(*w) : 1;
}

std::optional<std::pair<_Point2D, _Point2D>> KRBracketCommand::activePoints() const {
    const bool horizontal = position() == kHorizontal;
    const std::optional<_Point2D> s = pointOf(horizontal ? *startingPointHoriz_ : *startingPointVert_);
    const std::optional<_Point2D> e = pointOf(horizontal ? *endingPointHoriz_ : *endingPointVert_);
    if (!s || !e) return std::nullopt;
    return std::pair{*s, *e};
}

// ---- ranges ----

// The first setting its position draws with whose text cannot be read: the
// bracket leaves its part out or puts it at 0.
std::optional<std::string> KRBracketCommand::unreadableSetting() const {
    const int32_t p = position();
    KRSettingsInUse used;
    if (p == kHorizontal || p == kVertical) {
        const bool horizontal = p == kHorizontal;
        used = {{(horizontal ? startingPointHoriz_ : startingPointVert_).get(), "starting point"},
                {(horizontal ? endingPointHoriz_ : endingPointVert_).get(), "ending point"}};
        if ((horizontal ? horizontalConnector_ : verticalConnector_)->whichTagSelected() == 5)
            used.push_back({(horizontal ? horizontalCoordinate_ : verticalCoordinate_).get(), "coordinate of the bar"});
        else
            used.push_back({(horizontal ? horizontalPixelOffset_ : verticalPixelOffset_).get(), "offset of the bar"});
    } else if (p >= kLeft && p <= kBelow) {
        used = {{(p == kLeft || p == kRight ? axisRangeVert_ : axisRangeHoriz_).get(), "axis range"},
                {axisOffset_.get(), "axis offset"},
                {axisHeight_.get(), "bracket width"}};
    }
    used.push_back({lineWidth_.get(), "line width"});
    if (!label_->stringValue().empty()) used.push_back({labelOffset_.get(), "label offset"});
    return KRSettingProblem(used);
}

void KRBracketCommand::updateDataXLinearYLinear(bool, bool) {
    setErrorExplanation(unreadableSetting());
    const int32_t p = position();
    rangePoints_ = p == kHorizontal || p == kVertical ? activePoints() : std::nullopt;
}

namespace {
VQBoundingRange rangeOf(double a, double b, bool linear) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!std::isfinite(lo) || !std::isfinite(hi) || (!linear && lo <= 0)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(lo, hi);
}
}  // namespace

VQBoundingRange KRBracketCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    if (!rangePoints_) return VQBoundingRangeCreateInvalid();
    return rangeOf(rangePoints_->first.x, rangePoints_->second.x, xLinear);
}

VQBoundingRange KRBracketCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    if (!rangePoints_) return VQBoundingRangeCreateInvalid();
    return rangeOf(rangePoints_->first.y, rangePoints_->second.y, yLinear);
}

// ---- margins ----

double KRBracketCommand::margin() const {
    const std::string text = label_->stringValueWithConstants(nullptr);
    double T = position() == kAbove ? 2 : 0;
    if (!text.empty()) {
        const VQDrawingStyleFont::Ptr font = fontStyle_->drawingStyle();
        const double lines = double(VQDrawingExpressionText::howManyLines(text));
        T = font ? lines * font->lineHeight() + font->spaceBelow() : 0;
    }
    return lineWidthValue() + finiteOrZero(*axisOffset_) + finiteOrZero(*axisHeight_) + T + 1;
}

double KRBracketCommand::spaceForPlotTitle() const {
    if (position() != kAbove) return 0;
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (graph && KRCartesianGraphLink::axesStacked(graph, false) && whichYAxis() != graph->numberOfYAxisControllers())
        return 0;
    return margin();
}

std::optional<double> KRBracketCommand::spaceBelowAxis() const {
    if (position() != kBelow) return std::nullopt;
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (graph && KRCartesianGraphLink::axesStacked(graph, false) && whichYAxis() != 0) return 0.0;
    return margin();
}

double KRBracketCommand::spaceForYAxisTickMarksOnLeft() const {
    if (position() != kLeft) return 0;
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (graph && KRCartesianGraphLink::axesStacked(graph, true) && whichXAxis() != 0) return 0;
    return margin();
}

double KRBracketCommand::spaceToTheRight() const {
    if (position() != kRight) return 0;
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (graph && KRCartesianGraphLink::axesStacked(graph, true) && whichXAxis() != 0) return 0;
    return margin();
}

// ---- read-outs ----

std::vector<std::string> KRBracketCommand::numericalValueNames() {
    static const std::vector<std::string> both = {"X Min", "X Max", "Y Min", "Y Max"};
    static const std::vector<std::string> ys = {"Y Min", "Y Max"};
    static const std::vector<std::string> xs = {"X Min", "X Max"};
    switch (position()) {
        case kHorizontal:
        case kVertical: return both;
        case kLeft:
        case kRight: return ys;
        case kAbove:
        case kBelow: return xs;
        default: return {};
    }
}

std::optional<platform::PropertyList> KRBracketCommand::numericalValueFor(const std::string& name) {
    auto compute = [&]() {
        platform::PropertyList answer = platform::PropertyList::dictionary();
        const int32_t p = position();
        if (p == kHorizontal || p == kVertical) {
            const auto pts = activePoints();
            if (!pts) return answer;
            const auto [s, e] = *pts;
            double v = std::nan("");
            if (name == "X Min") v = std::min(s.x, e.x);
            else if (name == "X Max") v = std::max(s.x, e.x);
            else if (name == "Y Min") v = std::min(s.y, e.y);
            else if (name == "Y Max") v = std::max(s.y, e.y);
            answer.set("Number", platform::PropertyList::real(v));
        } else if (p >= kLeft && p <= kBelow) {
            const bool alongY = p == kLeft || p == kRight;
            const VQBoundingRange r = (alongY ? axisRangeVert_ : axisRangeHoriz_)->range();
            const std::string lower = alongY ? "Y Min" : "X Min", upper = alongY ? "Y Max" : "X Max";
            if (name == lower) answer.set("Number", platform::PropertyList::real(r.minR));
            else if (name == upper) answer.set("Number", platform::PropertyList::real(r.maxR));
        }
        return answer;
    };
    if (auto answer = derivedDataGuard_.tryRun(compute)) return *answer;
    return platform::PropertyList::dictionary({{"Circular", platform::PropertyList::string("YES")}});
}

// ---- sliders ----

bool KRBracketCommand::isLength(const KRNumberInputController& input) const {
    return &input == labelOffset_.get() || &input == horizontalPixelOffset_.get() ||
           &input == verticalPixelOffset_.get() || &input == axisOffset_.get() || &input == axisHeight_.get();
}

VQBoundingRange KRBracketCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (!isLength(input)) return KRDrawingCommand::rangeOfSliderFor(input);
    const double v = input.number().value_or(std::nan(""));
    if (v > 0) return std::isinf(v) ? VQBoundingRangeCreate(0, 50) : VQBoundingRangeCreate(0, std::min(300.0, std::max(50.0, 2 * v + 20)));
    if (v < 0) return std::isinf(v) ? VQBoundingRangeCreate(-50, 0) : VQBoundingRangeCreate(std::max(-300.0, std::min(-50.0, 2 * v - 20)), 0);
    return VQBoundingRangeCreate(-50, 50);
}

double KRBracketCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                              const VQBoundingRange& range, double proposed) {
    if (!isLength(input)) return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, proposed);
    return std::fabs(proposed) < 3 ? 0 : std::round(proposed);
}
