// The function command under the pointer: the read-out of the special point
// nearest to the pointer (an intersection with another function, a root, a
// critical point or an inflection, found by a Newton search in a small
// window, else the plain point of the curve), snapping of dragged points to
// the same points, the hit test of the drawn curve, the double click that
// opens the mini panel, and the entries of the context and gear menus.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "core/Support/QXError.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using Expression = KRFunctionCommand::Expression;

// Both distances are in drawing units, so they feel the same at any axis range. The read-out uses
// neither of them: its caller passes the distance.
constexpr double kSnapDistance = 6;
constexpr double kHitDistance = 4;

// Poles and undefined places give none, so callers need no test of their own: 1/x at 0 has no
// value here.
std::optional<double> valueAt(const Expression& f, double x) {
    const VQExprValue v = f->evaluateNumberAt(VQExprValue(x));
    if (!v.isNumber() || !std::isfinite(v.doubleValue())) return std::nullopt;
    return v.doubleValue();
}

// The shortest text that reads back as the value, whatever the locale.
std::string exactText(double v) {
    // The buffer is longer than the shortest form of any double, so "nan" is a mere fallback.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// x pulled onto an end of the interval when it lies outside by less than the
// tolerance (in drawing units); none when it lies further out.
std::optional<double> insideInterval(double x, const VQBoundingRange& r, double t, const VQ1DAdezDrawingInfo& I) {
    // The distance is measured after the transform, so the tolerance is the same on a logarithmic
    // axis. For an interval up to 10 at 20 units per 1 and a tolerance of 6, x = 10.1 lies 2 units
    // out and becomes 10, while 10.5 lies 10 units out and gives none.
    if (x < r.minR) return std::fabs(I.transformX(x) - I.transformX(r.minR)) < t ? std::optional(r.minR) : std::nullopt;
    if (x > r.maxR) return std::fabs(I.transformX(x) - I.transformX(r.maxR)) < t ? std::optional(r.maxR) : std::nullopt;
    return x;
}

// The data window [w0, w1] of t drawing units on either side of x; none when it is not finite.
std::optional<std::pair<double, double>> windowAround(double x, double t, const VQ1DAdezDrawingInfo& I) {
    // On a reversed axis the left side of the window has the larger x, hence the ordering of the
    // ends in the result.
    const double a = I.inverseTransformX(I.transformX(x) - t), b = I.inverseTransformX(I.transformX(x) + t);
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    return std::make_pair(std::min(a, b), std::max(a, b));
}

}  // namespace

// A special point: where, its kind key and the label shown (none for a plain point).
struct KRFunctionCommand::Special {
    double x, y;
    std::string kind;
    std::optional<std::string> label;
};

// Gathers the visible functions of the same graph that share both axes with this one; on other
// axes a crossing on screen would not be an equality of values. The pointers are borrowed from the
// graph and are meant for immediate use.
std::vector<KRFunctionCommand*> KRFunctionCommand::otherFunctions() const {
    std::vector<KRFunctionCommand*> found;
    const DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return found;
    for (const auto& entry : graph->commandsThatAreNotExcluded()) {
        auto* other = dynamic_cast<KRFunctionCommand*>(entry.get());
        if (!other || other == this || other->exclude() || other->hide()) continue;
        if (other->whichXAxis() != whichXAxis() || other->whichYAxis() != whichYAxis()) continue;
        if (other->function()) found.push_back(other);
    }
    return found;
}

// Tries intersections, then a root, a critical point and an inflection, and returns the first that
// lies inside the interval and within d of the pointer. The order decides, not the distance: where
// a root is also a critical point, as for x^2 at 0, it is reported as a root.
std::optional<KRFunctionCommand::Special> KRFunctionCommand::findSpecialPoint(double w0, double w1,
                                                                             const VQBoundingRange& r,
                                                                             _Point2D pointer, double d,
                                                                             const VQ1DAdezDrawingInfo& I) const {
    const Expression& f = cachedFunction_;
    // Compares the true distance in drawing units, so a point found in the window may still be
    // refused for being too high or too low.
    auto near = [&](double x, double y) { return std::hypot(I.transformX(x) - pointer.x, I.transformY(y) - pointer.y) < d; };
    auto within = [&](double c) { return c >= r.minR && c <= r.maxR; };
    for (KRFunctionCommand* other : otherFunctions()) {
        // Two functions meet where their difference is zero: x^2 and x + 2 give x^2 - x - 2, with
        // a root at 2, and y is then taken from this function as 4.
        const std::optional<double> c = KRFunctionSampling::findRootOf(f->subtract(other->function()), w0, w1);
        if (!c || !within(*c)) continue;
        const std::optional<double> y = valueAt(f, *c);
        if (!y || !near(*c, *y)) continue;
        // The other command's serial number and change count go into the kind, so the read-out's
        // key changes when the other function does.
        return Special{*c, *y, "Match - " + std::to_string(other->serialNumber()) + " - " + std::to_string(other->changeCount()),
                       std::string("Intersection")};
    }
    if (const std::optional<double> c = KRFunctionSampling::findRootOf(f, w0, w1); c && within(*c)) {
        const std::optional<double> y = valueAt(f, *c);
        // The search may stop at a place that is no true zero, so the value is checked. A root is
        // then reported with y exactly 0 rather than a tiny remainder.
        if (y && std::fabs(*y) < 1e-9 && near(*c, 0)) return Special{*c, 0, "Root", std::string("Root")};
    }
    Expression derivative = f->partial("x");
    // The first pass looks for a zero of the first derivative, the second for one of the second
    // derivative. For x^3 - 3x these are 3x^2 - 3, zero at -1 and 1, and 6x, zero at 0.
    for (const char* kind : {"Critical Point", "Inflection"}) {
        if (!derivative) break;
        if (const std::optional<double> c = KRFunctionSampling::findRootOf(derivative, w0, w1); c && within(*c)) {
            const std::optional<double> y = valueAt(f, *c);
            if (y && near(*c, *y)) return Special{*c, *y, kind, std::string(kind)};
        }
        derivative = derivative->partial("x");
    }
    return std::nullopt;
}

// The pointer comes in drawing units. The cheap tests run first, for the interval and for the
// height above or below the curve, so the root searches run only when the pointer is near the
// curve. An empty list means there is no read-out.
platform::PropertyList KRFunctionCommand::hoverInfoForPoint(_Point2D p, double d, const VQ1DAdezDrawingInfo& I) {
    const Expression& f = cachedFunction_;
    if (!f) return {};
    const double t = d / I.prepareForScale();
    const VQBoundingRange r = range_->range();
    if (!r.couldBeFound) return {};
    const std::optional<double> x = insideInterval(I.inverseTransformX(p.x), r, t, I);
    if (!x) return {};
    const std::optional<double> y = valueAt(f, *x);
    // The negated comparison also turns away a NaN, as when the value has no place on the axis.
    if (!y || !(std::fabs(p.y - I.transformY(*y)) < t)) return {};
    const auto window = windowAround(*x, t, I);
    if (!window) return {};

    std::optional<Special> found = findSpecialPoint(window->first, window->second, r, p, d, I);
    if (!found) {
        // A plain point has passed just the test of height so far; here its full distance counts,
        // which matters when x was pulled onto an end of the interval.
        if (!(std::hypot(I.transformX(*x) - p.x, I.transformY(*y) - p.y) < d)) return {};
        found = Special{*x, *y, std::string(), std::nullopt};
    }
    // On a linear axis a value less than 1e-8 drawing units from zero is shown as 0: at 50 units
    // per 1, x = 1e-11 is 5e-10 units away. A logarithmic axis has no zero, so its values stay as
    // they are.
    const double X = I.xLinear() && std::fabs(I.scaleX() * found->x) < 1e-8 ? 0 : found->x;
    const double Y = I.yLinear() && std::fabs(I.scaleY() * found->y) < 1e-8 ? 0 : found->y;
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    auto format = [&](double v) {
        // Numbers are written in the graph's own style; without style settings they get four
        // significant digits.
        return style ? style->formatNumber(v) : VQNumberFormatter::createWithSignificantDigits(4)->convertNumber(v);
    };
    const double px = I.transformX(found->x), py = I.transformY(found->y);
    std::string text = "x = " + format(X) + "\ny = " + format(Y);
    if (found->label) text = *found->label + "\n" + text;
    platform::PropertyList answer = platform::PropertyList::dictionary();
    answer.set("Point", platform::PropertyList::string("{" + exactText(px) + ", " + exactText(py) + "}"));
    answer.set("Distance", platform::PropertyList::real(std::hypot(px - p.x, py - p.y)));
    answer.set("Info", platform::PropertyList::string(text));
    // This key identifies the read-out: it differs when the kind of point, this command, its
    // change count or the shown x differs. A plain point has an empty kind.
    answer.set("Serial", platform::PropertyList::string(found->kind + " - " + std::to_string(serialNumber()) + " - " +
                                                        std::to_string(changeCount()) + " - " + QXFloat2StringShort(X)));
    return answer;
}

// Here the point is in data units, unlike in hoverInfoForPoint. snapTo is left untouched when the
// point is too far from the curve, so the caller has to give it a value beforehand.
void KRFunctionCommand::pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& I, _Point2D& snapTo,
                                     const platform::PropertyList&) const {
    const Expression& f = cachedFunction_;
    if (!f) return;
    const VQBoundingRange r = range_->range();
    if (!r.couldBeFound) return;
    const std::optional<double> x = insideInterval(point.x, r, kSnapDistance, I);
    if (!x) return;
    const std::optional<double> v = valueAt(f, *x);
    if (!v || !(std::fabs(I.transformY(point.y) - I.transformY(*v)) < kSnapDistance)) return;
    // The plain point of the curve is the fallback; a special point found below replaces it.
    snapTo = _Point2D{*x, *v};
    const auto window = windowAround(*x, kSnapDistance, I);
    if (!window) return;
    // Returns true once a point is taken, which ends the search. For a root, y is set to exactly 0
    // instead of the function's value there.
    auto take = [&](const std::optional<double>& c, bool onAxis) {
        if (!c) return false;
        const std::optional<double> y = onAxis ? std::optional<double>(0) : valueAt(f, *c);
        if (!y) return false;
        snapTo = _Point2D{*c, *y};
        return true;
    };
    // Follows the same order as the read-out, and the first point taken wins.
    for (KRFunctionCommand* other : otherFunctions())
        if (take(KRFunctionSampling::findRootOf(f->subtract(other->function()), window->first, window->second), false)) return;
    if (take(KRFunctionSampling::findRootOf(f, window->first, window->second), true)) return;
    const Expression first = f->partial("x");
    if (first && take(KRFunctionSampling::findRootOf(first, window->first, window->second), false)) return;
    const Expression second = first ? first->partial("x") : nullptr;
    if (second) take(KRFunctionSampling::findRootOf(second, window->first, window->second), false);
}

// Tests against the info of the last drawing, so a command that has not been drawn yet cannot be
// hit.
bool KRFunctionCommand::hitsALine(_Point2D p) const {
    const InfoPtr& I = lastInfo();
    if (!I || !values_) return false;
    return plotIsHitNear(*values_, p, *I, kHitDistance, lineStyle_->lineStyleSpecified());
}

// False leaves the double click to others. The mini panel is linked to the command before its
// fields are connected.
bool KRFunctionCommand::handleDoubleClickAtScale(_Point2D point, double) {
    if (!hitsALine(point) || !miniPanelAllowed()) return false;
    KRMiniPanel::connectToInput(this, platform::PropertyList());
    connectToMiniView();
    return true;
}

bool KRFunctionCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    KRDocumentLink* doc = document();
    // The document can refuse interactive changes to this command; without a document nothing
    // stands in the way but the hit test.
    if ((doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList::dictionary())) || !hitsALine(point))
        return false;
    // The item's picture: the legend sample at 18 x 14.
    std::shared_ptr<VQDrawingGroup> sample = drawLegendInto(VQRect{0, 0, 18, 14}, lastInfo().get(), 1, {});
    // A separator is added just when the menu has items and does not already end in one, so there
    // is none at the top and no two in a row.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    const std::string name = legendName();
    // Without a legend name the item shows the function's text, so it is not blank.
    auto item = platform::MenuItem::create(name.empty() ? function_->stringInField()
                                                        : VQDrawingText::substituteSymbols(name));
    item->setTarget(this);
    // performAction compares with this exact name, so the two have to change together.
    item->setAction("selectThisCommand:");
    item->setRepresentedObject(sample);
    menu.addItem(std::move(item));
    return true;
}

std::shared_ptr<platform::Menu> KRFunctionCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // The items keep the enabled state they are given instead of being validated when the menu
    // opens.
    menu->setAutoenablesItems(false);
    auto library = std::make_shared<platform::Menu>("Function Library");
    // The library's items come back through performAction as "addFunctionCallback:", with the
    // chosen function as their represented object.
    KRPreferencesController::functionController().populateMenu(*library, this, "addFunctionCallback:",
                                                                function_->stringInField());
    auto item = platform::MenuItem::create("Function Library");
    item->setSubmenu(std::move(library));
    menu->addItem(std::move(item));
    menu->addItem(platform::MenuItem::separatorItem());
    commonEndToContextMenu(*menu);
    return menu;
}

void KRFunctionCommand::addFunctionCallback(platform::MenuItem& item) {
    // The pointer form of any_cast gives null for an item that holds something other than a
    // string, where the reference form would throw.
    const auto* text = std::any_cast<std::string>(&item.representedObject());
    if (!text) return;
    // The undo stream is opened after the early return, so each start has its end, and choosing a
    // function is enclosed in one stream.
    startingAnUndoStream();
    function_->setStringValueRecordUndo(*text, true);
    endingAnUndoStream();
}

void KRFunctionCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "selectThisCommand:") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else if (action == "addFunctionCallback:") {
        // The chosen text travels in the menu item itself, so a sender of another type is ignored.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) addFunctionCallback(*item);
    } else {
        // Names not handled here go on to the base class, which has its own menu actions.
        KRDrawingCommand::performAction(action, sender);
    }
}
