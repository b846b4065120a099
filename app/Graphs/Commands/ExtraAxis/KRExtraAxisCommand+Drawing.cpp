// The drawing of an extra axis: place it, convert the graph's range into
// axis values, compute ticks in axis units, and draw grid lines, line,
// arrow heads, numbers, tick marks and title with the style sheet's axis
// operations, in that order, on a copy of the drawing information that maps
// axis values to points.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

// The working state of one drawing, kept apart from the command's settings.
// computeDrawingObjectForScale fills it in order: place sets P, F and D, then come s, E and Z, the
// ranges, the copy and at last the line. Two unit systems live side by side: lo, hi, gLo and gHi
// are graph values for the original drawing information, while R and E are axis values for the
// copy. Mixing them puts marks in the wrong place as soon as s is not the identity.
struct KRExtraAxisCommand::Frame {
    KRStyleSettingsGraph* style = nullptr;
    KRAxisSettings* main = nullptr;
    bool x = true;          // a horizontal axis
    double P = 0;           // position across the axis, points
    bool F = false;         // numbers face up (x) or right (y)
    bool D = true;          // the axis itself is drawn (grid lines always are)
    Scaling s;              // v = a·x + b
    double lo = 0, hi = 0;  // the graph's range along the axis
    VQBoundingRange R{};    // drawn range, axis units
    double gLo = 0, gHi = 0;  // the same in graph units
    VQAxis::List E;         // values that get no number
    bool Z = false;         // crossed by another extra axis at zero
    std::shared_ptr<VQ1DAdezDrawingInfo> copy;
    VQDrawingStyleCurve::Ptr line;  // axis line style (none: no line)
};

namespace {
constexpr double kUnboundedSteps = 999;

// A rectangle without width and height counts as nothing drawn. That lets the caller start from
// {0, 0, 0, 0} without pulling the union towards the origin.
VQRect unite(const VQRect& a, const VQRect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

// The numbered set (k·d) and the between set (k·d − d/2) of a stride; none
// when they would hold more than 999 steps.
std::optional<std::pair<VQAxis::Ptr, VQAxis::Ptr>> strideSets(const VQBoundingRange& R, double d) {
    if (!std::isfinite(d) || d <= 0) return std::nullopt;
    const double n = std::ceil((R.maxR - R.minR) / d);
    // Written as a negated comparison so that a NaN count is refused too. A range of 0 to 1998
    // with stride 2 has 999 steps and passes; 0 to 2000 has 1000 and does not.
    if (!(n <= kUnboundedSteps)) return std::nullopt;
    VQAxis::List numbered, between;
    // Each value is computed as k·d and not by adding d repeatedly, so rounding does not build up.
    // The small tolerances keep a value that rounding has pushed just past an end. For 0 to 10
    // with stride 5 the numbers are 0, 5 and 10 and the marks between are 2.5 and 7.5; −2.5, from
    // k = 0, is dropped.
    for (double k = std::floor(R.minR / d); k * d <= R.maxR + 0.0001 * d; k += 1) {
        if (k * d >= R.minR - 0.001 * d) numbered.push_back(k * d);
        const double m = k * d - d / 2;
        if (m >= R.minR - 0.001 * d && m <= R.maxR + 0.0001 * d) between.push_back(m);
    }
    return std::make_pair(VQAxis::initWithMajorMinor(numbered, std::nullopt),
                          VQAxis::initWithMajorMinor(between, std::nullopt));
}

KRHitRectSink sinkInto(KRClickRegions& regions) {
    // The regions are captured by reference, so they must outlive the sink. The drawing meets this
    // by using the sink only while the caller's scratch exists.
    return [&regions](const VQRect& rect, const std::string& type, DataDrawingCommand* delegate) {
        regions.hitRects.push_back(KRClickRegion{rect, type, delegate});
    };
}
}  // namespace

VQDrawingStyleCurve::Ptr KRExtraAxisCommand::gridStyle(KRLineStyleInputController& input, bool major) const {
    // A line choice other than "same as" comes from the setting itself; the rest falls back to the
    // style sheet's major or minor grid style, or to none without a style.
    if (input.whichLineStyle() != KRLineStyleInputController::kSameAs) return input.lineStyle();
    KRStyleSettingsGraph* style = graphStyle();
    if (!style) return nullptr;
    return major ? style->gridStyle() : style->minorGridStyle();
}

// Finds P, the position across the axis in points, F, the side the numbers face, and D, whether
// the axis itself appears. It reads f.x and f.style, which must be set beforehand. False stops the
// drawing.
bool KRExtraAxisCommand::place(const VQ1DAdezDrawingInfo& info, Frame& f) {
    const VQRect& g = info.graphRegion();
    const double pad = f.style->drawBoxPadding();
    const double off = offset();
    // The lower edge of the plot across the axis: its bottom for a horizontal axis, its left side
    // for a vertical one. Comparing S with it, plus 2 points of slack, tells on which side of the
    // plot the titles stand.
    const double gy = f.x ? g.y : g.x;
    const double S = f.x ? info.startOfXTitles() : info.startOfYTitles();
    const Box2D& bb = info.boundingBox();
    switch (axisLocation()) {
        case kInside: {
            const double V = axisAtValue();
            f.P = f.x ? info.transformY(V) : info.transformX(V);
            // The numbers go below or to the left unless there is too little room inside the plot.
            // With the bottom at 50 and 13 points needed, an axis at 60 lies under 63 and its
            // numbers turn upwards.
            f.F = f.x ? f.P < g.y + spaceForXNumbers(false) : f.P < g.x + spaceForYNumbers();
            // V is compared in graph units. An axis whose position lies outside the visible range
            // is not drawn, though its grid lines still are.
            f.D = f.x ? (bb.ymin <= V && V <= bb.ymax) : (bb.xmin <= V && V <= bb.xmax);
            break;
        }
        case kBeyondTitles:
            // Titles below or left of the plot put the axis further out on that side, numbers
            // facing away from the plot. With the lower edge at 50 and an offset of 4, S = 30
            // gives P = 26 and F false, while S = 400 gives P = 404 and F true.
            f.F = !(S < gy + 2);
            f.P = f.F ? S + off : S - off;
            break;
        case kOnTitleLine:
            f.P = S < gy + 2 ? S - off : S + off;
            // The position follows the same rule as beyond the titles, but the numbers face the
            // other way, back towards the plot.
            f.F = S < gy + 2;
            break;
        case kBelowOrLeft:
            f.P = gy - off - pad;
            f.F = false;
            break;
        case kAboveOrRight: {
            if (!f.x) {
                f.P = off + g.x + g.width + pad;
            } else {
                double T = g.y + g.height;
                auto* graph = KRCartesianGraphLink::of(insideDrawing());
                const int64_t nY = graph ? graph->numberOfYAxisControllers() : 0;
                if (!KRCartesianGraphLink::axesStacked(graph, true) &&
                    (whichYAxis() == nY || !KRCartesianGraphLink::axesStacked(graph, false)) && whichXAxis() != 0)
                    T = info.yCoordinateForXAxis();
                f.P = off + T + pad;
            }
            f.F = true;
            break;
        }
        case kAbovePlotTitle:
        case kOnPlotTitle:
            if (!f.x) {
                setErrorExplanation(std::string("Can only put an x axis above the graph"));
                return false;
            }
            // Both title places measure from the overall title. Above it the box padding is added
            // and the numbers face up; on it there is no padding and they face down.
            f.P = off + info.yValueForOverallTitle() + (axisLocation() == kAbovePlotTitle ? pad : 0);
            f.F = axisLocation() == kAbovePlotTitle;
            break;
        default:
            f.P = 0;
            f.F = false;
            break;
    }
    // Clears what an earlier drawing left on the row. The caller therefore has to look for
    // unreadable settings after this call, or their message would be wiped.
    setErrorExplanation(std::nullopt);
    // A position that cannot be mapped to a finite point, such as 0 on a logarithmic axis, ends
    // the drawing without a message.
    return std::isfinite(f.P);
}

// Looks for perpendicular extra axes that stand at 0 and reach across this one. Their line would
// run through this axis's number at 0, so that value is put in E and Z is set to take its mark
// away too.
void KRExtraAxisCommand::addCrossings(Frame& f) const {
    if (!(f.x ? isStandardXAxis() : isStandardYAxis())) return;
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return;
    const double V = axisAtValue();
    for (const auto& command : graph->listOfAllCommands()) {
        auto* other = dynamic_cast<KRExtraAxisCommand*>(command.get());
        // The axis itself is in the list of commands as well; hidden and excluded axes draw
        // nothing that could be crossed.
        if (!other || other == this || other->hide() || other->exclude()) continue;
        if (!(f.x ? other->isStandardYAxis() : other->isStandardXAxis()) || other->axisAtValue() != 0) continue;
        if (other->containsValueInsideRange(V)) {
            f.E.push_back(0);
            f.Z = true;
        }
    }
}

// Returns the values that get numbers and puts those that get tick marks and grid lines into
// between. The two are the same set except for a horizontal axis with a stride and marks set
// between the numbers.
VQAxis::Ptr KRExtraAxisCommand::tickSets(const VQ1DAdezDrawingInfo& info, Frame& f, VQAxis::Ptr& between) {
    // A stride that strideSets refuses, being missing, not positive or too fine for the range,
    // falls through to the main axis's tick computation.
    if (f.x && tickMarksBetween_->selected() && tickChoice() == 2)
        if (const auto sets = strideSets(f.R, tickStride_->number().value_or(0))) {
            between = sets->second;
            return sets->first;
        }
    // The drawn length in points, taken from the original information and so from graph values.
    // The absolute value covers an axis that runs backwards.
    const double L = f.x ? std::fabs(info.transformX(f.gHi) - info.transformX(f.gLo))
                         : std::fabs(info.transformY(f.gHi) - info.transformY(f.gLo));
    const platform::PropertyList where = locations();
    VQAxis::Ptr set = f.x ? f.main->computeXAxisTicks(f.R, VQBoundingRangeCreateInvalid(), false, info.xLinear(),
                                                      where, L, false, false, 0, this)
                          : f.main->computeYAxisTicks(f.R, VQBoundingRangeCreateInvalid(), false, info.yLinear(),
                                                      where, L, false, false, 0, this);
    between = set;
    return set;
}

// Adds to E the first or last number when its tick lies within a point of the box's edge, so that
// it is not printed over the box. With the low edge at 50, a first tick at 50.6 qualifies. The low
// edge is handled for the axis of index 0 only, the high edge only where axes are stacked and the
// index equals the count. It has to run before E is used as the mask.
void KRExtraAxisCommand::addEndNumbersAtBox(const VQ1DAdezDrawingInfo& copy, const VQAxis& marks, Frame& f) const {
    if (!f.style->drawBoxAroundGraph() || axisLocation() != kInside) return;
    const auto& major = marks.majorTickMarks();
    if (!major || major->empty()) return;
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    const VQRect& g = copy.graphRegion();
    const bool yStacked = KRCartesianGraphLink::axesStacked(graph, false);
    const int64_t count = graph ? (f.x ? graph->numberOfXAxisControllers() : graph->numberOfYAxisControllers()) : 0;
    const int64_t mine = f.x ? whichXAxis() : whichYAxis();
    const double lowEdge = f.x ? g.x : g.y, highEdge = f.x ? g.x + g.width : g.y + g.height;
    for (double v : {major->front(), major->back()}) {
        // The tick values are in axis units, so they go through the copy, not the original
        // information.
        const double p = f.x ? copy.transformX(v) : copy.transformY(v);
        if (std::fabs(p - highEdge) <= 1 && yStacked && count == mine) f.E.push_back(v);
        if (std::fabs(p - lowEdge) <= 1 && mine == 0) f.E.push_back(v);
    }
}

void KRExtraAxisCommand::addLineAndArrows(const VQ1DAdezDrawingInfo& info, Frame& f, VQDrawingGroup& group) const {
    const int32_t ds = drawingStyle();
    // Styles 1, 3, 5 and 6 have a line; 5 and 6 add arrow heads. Without a line style there is
    // neither.
    if (!f.line || !(ds == 1 || ds == 3 || ds == 5 || ds == 6)) return;
    const VQRect& g = info.graphRegion();
    const VQRect& a = info.axisRegion();
    double p0 = f.x ? info.transformX(f.gLo) : info.transformY(f.gLo);
    double p1 = f.x ? info.transformX(f.gHi) : info.transformY(f.gHi);
    if (f.x) {
        // An axis exactly on the bottom or top edge would draw its line over the box, so the line
        // is left out; arrow heads are still added.
        const bool onBox = (f.P == a.y || f.P == a.y + a.height) && f.style->drawBoxAroundGraph();
        if (!onBox)
            if (auto path = VQDrawingPath::singleLineFrom({p0, f.P}, {p1, f.P})) {
                path->setLineStyle(f.line);
                group.addObject(path);
            }
    } else {
        // An end that maps to infinity is moved to the plot's edge, so that the line has two
        // finite ends.
        auto clampEnd = [&g](double y) { return std::isinf(y) ? (y > 0 ? g.y + g.height : g.y) : y; };
        p0 = clampEnd(p0);
        p1 = clampEnd(p1);
        if (auto path = VQDrawingPath::singleLineFrom({f.P, p0}, {f.P, p1})) {
            path->setLineStyle(f.line);
            group.addObject(path);
        }
    }
    if (ds != 5 && ds != 6) return;
    // The head grows with the line but not below a line width of 1.5: width 1 gives w = 6 and
    // width 3 gives w = 12.
    const double w = 4 * std::max(1.5, f.line->lineWidth());
    const auto arrowStyle = VQDrawingStyleCurve::color(axisColor_->color(), true);
    // One head at an end E of the axis, pointing away from the axis's middle.
    auto head = [&](double E, double other) {
        const double out = E >= other ? 1 : -1;
        auto pt = [&](double along, double across) {
            return f.x ? _Point2D{along, f.P + across} : _Point2D{f.P + across, along};
        };
        // The tip lies half of w past the end, so the head covers the line's end. For w = 6 the
        // tip is 3 points out, the back corners 7.8 behind it and 4.5 to either side, and the
        // notch 4.5 behind it.
        const double T = E + out * w / 2;
        platform::GraphicsPath path;
        const _Point2D p[5] = {pt(T, 0), pt(T - out * 1.3 * w, -0.75 * w), pt(T - out * 0.75 * w, 0),
                               pt(T - out * 1.3 * w, 0.75 * w), pt(T, 0)};
        path.moveTo(p[0].x, p[0].y);
        for (int i = 1; i < 5; ++i) path.lineTo(p[i].x, p[i].y);
        path.closeSubpath();
        if (auto filled = VQDrawingPathBezier::withPath(VQBezierPath{path})) {
            filled->setCurveStyle(arrowStyle);
            group.addObject(filled);
        }
    };
    // The ends in points of the axis-value ends R.lo and R.hi.
    const double pLo = f.x ? info.transformX(f.gLo) : info.transformY(f.gLo);
    const double pHi = f.x ? info.transformX(f.gHi) : info.transformY(f.gHi);
    // With a negative scale the low graph value is the high axis value, so the ends are swapped
    // here. The tests below speak of axis values and need the matching point.
    const bool lowIsR = f.s.a > 0;  // gLo maps to R.lo for a positive scale
    const double pRlo = lowIsR ? pLo : pHi, pRhi = lowIsR ? pHi : pLo;
    // A head is drawn only where the axis runs on that side of zero. For a range of −5 to 0 style
    // 6 gets the low head alone and style 5 none at all.
    if (ds == 6 && f.R.minR < 0) head(pRlo, pRhi);
    if (f.R.maxR > 0) head(pRhi, pRlo);
}

void KRExtraAxisCommand::addTitle(const VQ1DAdezDrawingInfo& info, const VQAxis::Ptr& numbers, Frame& f,
                                  VQDrawingGroup& group, KRDrawingScratch& scratch) {
    const std::string text = axisTitle_->stringValue();
    const int32_t position = labelPosition_->whichTagSelected();
    // With position 2 the title has already been appended to the last number through
    // addToLastLabel, and drawing it here would show it twice.
    if (text.empty() || position == 2) return;
    const auto o0 = labelOffset_->number();
    const double o = o0 && std::isfinite(*o0) ? *o0 : 0;
    const auto font = axisFontStyle_->drawingStyle();
    _Point2D anchor{0, 0};
    int64_t alignment = 0;
    int32_t vAlignment = 2;
    if (f.x) {
        if (position != 1 && position != 3) return;
        // With a positive scale, position 1 puts the title past the high end and position 3 before
        // the low end, each moved outwards by o.
        const bool atHigh = (position == 1 && info.scaleX() > 0) || (position == 3 && info.scaleX() < 0);
        anchor.x = atHigh ? info.transformX(f.gHi) + o : info.transformX(f.gLo) - o;
        alignment = atHigh ? 0 : 1;
        // Takes the copy because the numbers are axis values. The height is asked of the style
        // sheet so that the title lines up with the numbers.
        anchor.y = f.style->positionOfLabelsForXAlignmentAxis(numbers, f.copy, font, f.F, true,
                                                              !f.style->ticksAreInside(), f.P, vAlignment);
    } else {
        const bool atHigh = (position == 1 && info.scaleY() > 0) || (position == 3 && info.scaleY() < 0);
        anchor.y = atHigh ? info.transformY(f.gHi) + o : info.transformY(f.gLo) - o;
        vAlignment = atHigh ? 2 : 0;
        // Clears the tick marks and a fifth of the font size: ticks of 5 and a 10 point font leave
        // 7 points between axis and title.
        const double gap = f.style->tickMarkSpaceX() + 0.2 * axisFontSize();
        anchor.x = f.F ? f.P + gap : f.P - gap;
        alignment = f.F ? 0 : 1;
    }
    auto node = VQDrawingExpressionText::multiLineString(text, anchor, font, alignment, alignment, vAlignment);
    if (!node) return;
    const VQRect rect = node->boundingRectangle();
    // The title takes part in two kinds of region: the font region names the main axis as its
    // delegate, while a double click leads to the title's own text setting.
    scratch.regions.hitRects.push_back(KRClickRegion{rect, "Change Number Font", f.main});
    scratch.regions.doubleClick.push_back(KRClickRegion{rect, "", axisTitle_.get()});
    group.addObject(node);
}

// Returns null when no axis can be made: no style or main axis, dates, no position, no conversion,
// an empty range or no ticks. A setting that cannot be read only leaves an explanation, and the
// drawing goes on with the fallback values. When the axis's position is out of view the group
// holds just the grid lines.
std::shared_ptr<VQDrawingGroup> KRExtraAxisCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                KRDrawingScratch& scratch) {
    if (!info) return nullptr;
    Frame f;
    f.x = axisType() == kXAxis;
    f.style = graphStyle();
    f.main = mainAxis();
    // place and the later steps use both pointers without testing them again.
    if (!f.style || !f.main) return nullptr;
    // Step 1: dates have no converted units.
    if (axisIsDateAxis(f.x)) {
        setErrorExplanation(std::string(f.x ? "X" : "Y") +
                            " is a date axis.  The extra axis does not work for a date axis.");
        return nullptr;
    }
    if (!place(*info, f)) return nullptr;
    if (std::optional<std::string> why = unreadableSetting()) setErrorExplanation(why);
    // The line of an axis drawn stands at the box's width when its own cannot
    // be read. Only a text that does not parse counts: "same" is the box's
    // width, a name given its value once the graph's style is known.
    if (!hasErrorExplanation() && f.D && !axisLineWidth_->expression())
        setErrorExplanation(KRSettingProblem(*axisLineWidth_, "line width of the axis"));
    const auto s = scaling();
    if (!s) return nullptr;
    f.s = *s;
    // An assignment, so it has to come before addCrossings, whose entry would otherwise be lost.
    if (const auto excluded = excludeNumbers_->numbers()) f.E = *excluded;
    addCrossings(f);

    // The range along the axis, in graph and axis units.
    const Box2D& bb = info->boundingBox();
    f.lo = f.x ? bb.xmin : bb.ymin;
    f.hi = f.x ? bb.xmax : bb.ymax;
    // Infinite or equal ends leave no span to divide into ticks.
    if (!std::isfinite(f.lo) || !std::isfinite(f.hi) || f.lo == f.hi || !std::isfinite(f.s.a + f.s.b)) return nullptr;
    // The graph's range is converted first and then cut to the range set for the axis. With a =
    // 1.8 and b = 32, a graph from 0 to 100 becomes 32 to 212; an axis range of 50 to 150 leaves R
    // = 50 to 150.
    f.R = VQBoundingRangeIntersection(VQBoundingRangeCreate(f.s.a * f.lo + f.s.b, f.s.a * f.hi + f.s.b),
                                      axisRange_->range());
    if (!f.R.couldBeFound || f.R.isEmpty) return nullptr;
    // The way back to graph units, x = (v − b) / a, gives 10 and about 65.6 in that example. The
    // min and max keep gLo below gHi when a is negative.
    f.gLo = std::min((f.R.minR - f.s.b) / f.s.a, (f.R.maxR - f.s.b) / f.s.a);
    f.gHi = std::max((f.R.minR - f.s.b) / f.s.a, (f.R.maxR - f.s.b) / f.s.a);

    VQAxis::Ptr marks;
    VQAxis::Ptr numbers = tickSets(*info, f, marks);
    if (!numbers || !marks) return nullptr;

    // Step 8: the copy maps axis values to points.
    f.copy = info->copy();
    const bool linear = f.x ? info->xLinear() : info->yLinear();
    // Putting x = (v − b) / a into (x + shift) · scale gives the new shift, shift·a − b, and the
    // new scale, scale / a. With shift 0, scale 3.6, a = 1.8 and b = 32 these are −32 and 2, and
    // 212 lands at 360 just as 100 did before.
    if (f.s.b != 0) {
        // On a logarithmic axis a factor merely moves the values along, but an offset would bend
        // the scale, which a shift and a scale cannot express.
        if (!linear) {
            setErrorExplanation(std::string(f.x ? "Non-zero origin does not work for a logarithmic axis"
                                                : "temperature conversion does not work for a logarithmic axis"));
            return nullptr;
        }
        if (f.x)
            f.copy->setXLinearShiftScale(info->shiftX() * f.s.a - f.s.b, info->scaleX() / f.s.a);
        else
            f.copy->setYLinearShiftScale(info->shiftY() * f.s.a - f.s.b, info->scaleY() / f.s.a);
    } else if (f.x) {
        // Without an offset a change of scale is enough, and this branch serves linear and
        // logarithmic axes alike.
        f.copy->changeXScaleBy(1 / f.s.a);
    } else {
        f.copy->changeYScaleBy(1 / f.s.a);
    }
    // Removing 0 from both sets takes away the number, the tick mark and the grid line at the
    // crossing, whereas E alone would hide just the number.
    if (f.Z) {
        numbers = numbers->removeValuesFromSet({0});
        marks = marks->removeValuesFromSet({0});
    }

    auto group = VQDrawingGroup::createWithCapacity(10);
    // Step 10: grid lines whatever else is drawn.
    const auto major = gridStyle(*majorGridLines_, true), minor = gridStyle(*minorGridLines_, false);
    auto grid = f.x ? f.style->xGridLines(marks, nullptr, major, minor, true, true, f.copy)
                    : f.style->yGridLines(marks, nullptr, major, minor, true, true, f.copy);
    if (grid) group->addObject(grid);
    // From here on only the axis itself is drawn, so an axis out of view ends with its grid lines.
    if (!f.D) return group;

    if (auto box = f.style->lineStyleForBox()) {
        auto line = box->overwriteColor(axisColor_->color());
        line->setLineCap(2);
        const auto width = axisLineWidth_->number();
        // A width that is missing, not finite or not positive leaves the line at the width of the
        // box.
        if (width && std::isfinite(*width) && *width > 0) line = line->changeLineWidth(*width);
        f.line = line;
    }
    addLineAndArrows(*info, f, *group);
    addEndNumbersAtBox(*f.copy, *marks, f);

    const int32_t ds = drawingStyle();
    VQRect drawn{0, 0, 0, 0};
    // E is complete by now, from the excluded numbers, the crossings and the ends at the box. Only
    // the numbers are masked; marks keeps these values, so an excluded number still has its tick.
    const VQAxis::Ptr masked = numbers->maskValuesFromSet(f.E);
    KRHitRectSink sink = sinkInto(scratch.regions);
    // Styles 3, 7 and 8 show no numbers, and styles 4 and 8 no tick marks, as tested further down.
    if (ds != 3 && ds != 7 && ds != 8) {
        KRAxisLabelRequest q;
        q.fontStyle = axisFontStyle_->drawingStyle();
        if (drawBackground_->selected()) q.backgroundColor = backgroundColor_->color();
        q.labelsAboveOrRight = f.F;
        q.spaceForNumbers = f.x ? 0 : spaceForYNumbers();
        q.drawTicks = true;
        q.spaceForTicks = !f.style->ticksAreInside();
        q.rotation = labelRotation_->currentAngle();
        q.range = f.R;
        q.axisPosition = f.P;
        // The edges are those of the graph's whole range, not of the part R leaves, and are mapped
        // with the original information because lo and hi are graph values.
        q.startEdge = f.x ? info->transformX(f.lo) : info->transformY(f.lo);
        q.endEdge = f.x ? info->transformX(f.hi) : info->transformY(f.hi);
        q.prefix = prefixString_->stringValue();
        q.suffix = suffixString_->stringValue();
        if (labelPosition_->whichTagSelected() == 2) q.addToLastLabel = axisTitle_->stringValue();
        const int32_t room = (f.x ? xRoomForTicks_ : yRoomForTicks_)->whichTagSelected();
        // Tag 1 keeps room at both ends, 3 at the start only and 2 at the end only.
        q.spaceBeforeStart = room == 1 || room == 3;
        q.spaceAfterEnd = room == 1 || room == 2;
        auto labels = f.x ? f.style->calculateXAxis(masked, f.copy, q, sink) : f.style->calculateYAxis(masked, f.copy, q, sink);
        if (labels) {
            drawn = unite(drawn, labels->boundingRectangle());
            group->addObject(labels);
        }
    }
    if (ds != 4 && ds != 8) {
        auto ticks = f.x ? f.style->calculateXTickMarksLabelsAbove(marks, f.copy, f.line, f.F, f.R, f.P, sink)
                         : f.style->calculateYTickMarksLabelsOnRight(marks, f.copy, f.line, f.F, f.R, f.P, sink);
        if (ticks) {
            drawn = unite(drawn, ticks->boundingRectangle());
            group->addObject(ticks);
        }
    }
    // One region covers numbers and tick marks together and opens this command. Grid lines, the
    // axis line and the title do not enlarge it.
    if (drawn.width > 0 || drawn.height > 0) scratch.regions.doubleClick.push_back(KRClickRegion{drawn, "", this});
    addTitle(*info, masked, f, *group, scratch);
    return group;
}

// Measures the axis by drawing it in full and taking the bounds of the result, grid lines
// included. None when there is nothing to draw or the bounds are unusable.
std::optional<VQRect> KRExtraAxisCommand::extentAroundThePlot(const InfoPtr& info) {
    if (!info || !shouldDrawInStandardView() || magnifyOption() == 3) return std::nullopt;
    // A trial drawing: what it says on the row is the real pass's to say.
    const std::optional<std::string> explanation = errorExplanation();
    // A scratch of its own keeps the trial's click regions from being registered alongside those
    // of the real pass.
    KRDrawingScratch scratch;
    const auto group = computeDrawingObjectForScale(info, scratch);
    // Restored right after the trial and before any return below, so every path leaves the row's
    // message as it was.
    setErrorExplanation(explanation);
    if (!group || group->count() == 0) return std::nullopt;
    const VQRect box = group->boundingRectangle();
    // A box flat in one direction still counts, since a bare line has no height; only one without
    // any extent is dropped.
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || (box.width <= 0 && box.height <= 0)) return std::nullopt;
    return box;
}
