// The pointer on a Cartesian graph: which command takes a press, cropping
// by dragging a rectangle over the graph, "Do Not Crop" and "Zoom out", and
// the graph's context menu.
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRAxisCrop.h"
#include "app/Graphs/Graph/KRGraphDoubleClick.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Undo/UndoManager.h"
#include "platform/UI/Menu.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

using PL = platform::PropertyList;

constexpr double kStartDistance = 50;   // the pointer must move this far before a crop starts
constexpr double kKeepDistance = 10;    // and the rectangle goes when it comes back this close
// A rectangle edge closer than this to the edge of the graph region leaves that side of the crop
// open instead of giving it a number.
constexpr double kOpenEdgeDistance = 1.5;

// All four edges count as inside, so a point on the border between two adjoining regions is in
// both, and the order of the search decides which one gets it.
bool contains(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Reads a flag of the press record in either form it is written in: the string "YES" (as kYes) or
// a boolean (as "Allow X"). A missing key and any other string read as false.
bool yes(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && ((v->isString() && v->asString() == "YES") || (!v->isString() && v->asBool()));
}

const PL kYes = PL::string("YES");

// A number as "%lg" writes it, whatever the locale.
std::string shortNumber(double v) {
    char buffer[64];
    // Six significant digits: 0.1234567 gives 0.123457, and 1234567 gives 1.23457e+06. The text is
    // not terminated by to_chars, so the string is built from the returned end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

void addSeparator(platform::Menu& menu) {
    // Refusing a separator at the start or after another one lets the menu's sections be added
    // without checking whether the previous one produced anything. A separator left at the very
    // end is removed in menuAtPoint.
    if (menu.numberOfItems() == 0 || menu.items().back()->isSeparator()) return;
    menu.addItem(platform::MenuItem::separatorItem());
}

// A drawing command's legend sample drawn in an 18 x 14 box; none when it draws none.
std::shared_ptr<VQDrawingGroup> legendSampleOf(DataDrawingCommand& c) {
    auto* command = dynamic_cast<KRDrawingCommand*>(&c);
    if (!command) return nullptr;
    const VQRect box{0, 0, 18, 14};
    std::shared_ptr<VQDrawingGroup> sample = command->drawLegendInto(box, command->lastInfo().get(), 1, PL());
    if (!sample || sample->count() == 0) return nullptr;
    auto framed = VQDrawingGroup::createWithDrawingObject(sample);
    framed->setGroupFrame(box);
    return framed;
}

// The first answer of the commands in the order a press asks them: those
// drawn in the top layer first, but one drawn below them that answers too
// takes the press.
template <class Answer, class Ask>
Answer firstAnswerOf(const DataDocumentDrawing::CommandList& commands, Ask ask) {
    // Answer must be testable as a bool, with its default value meaning no answer; a pointer and
    // an optional both fit.
    Answer top{}, below{};
    // Both layers are asked even when the top one has answered, so an ask with side effects, such
    // as respondToMouseDownAt writing into the press record, can run to success twice. Within a
    // layer the search goes from the end of the list and stops at the first answer.
    for (bool topLayer : {true, false}) {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            DataDrawingCommand& c = **it;
            if (c.drawInTopLayer() != topLayer || !c.shouldDrawInStandardView()) continue;
            if (Answer answer = ask(c)) {
                (topLayer ? top : below) = answer;
                break;
            }
        }
    }
    return below ? below : top;
}

void nameUndoAction(KRDocumentLink* doc, const std::string& name) {
    if (!doc) return;
    if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName(name);
}

}  // namespace

// ---- where the pointer is ----

std::shared_ptr<VQ1DAdezDrawingInfo> DataDocumentDrawingGraph::infoUnder(_Point2D p, int64_t* iOut,
                                                                         int64_t* jOut) const {
    // Returns the first non-empty drawing information whose graph region holds the point, going
    // through the x axes of one y axis before the next. If regions 0 to 100 and 100 to 200 adjoin,
    // x = 100 belongs to the first. On failure the outputs are left untouched, so callers
    // initialise them.
    if (!lastDrawingInfos_) return nullptr;
    for (int64_t j = 0; j < lastDrawingInfos_->n(); ++j)
        for (int64_t i = 0; i < lastDrawingInfos_->m(); ++i) {
            auto info = lastDrawingInfos_->objectAtIJ(i, j);
            if (!info || info->isEmpty() || !contains(info->graphRegion(), p)) continue;
            if (iOut) *iOut = i;
            if (jOut) *jOut = j;
            return info;
        }
    return nullptr;
}

// ---- press ----

DataDocumentDrawingGraph::PressTaker DataDocumentDrawingGraph::mouseDownAt(_Point2D p, PL& X) {
    // A press is offered to the drawing commands, then to the axes, and last to the graph itself,
    // which can start a crop. The record X travels with the press: what is stored here is read
    // back by mouseMovedFirstEvent and mouseUpWithData. A read-only document takes no press at
    // all.
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return {};
    if (!X.isDictionary()) X = PL::dictionary();
    if (!X.get("Scale")) X.set("Scale", PL::real(1.0));
    const double scale = X.get("Scale")->asReal();

    CommandList commands = commandsThatAreNotHiddenOrExcluded();
    // This silences the drawing commands alone; axes and crop gestures still get the press.
    if (doc && !doc->allowCheckHitTestingForCommands()) commands.clear();
    DataDrawingCommand* chosen = firstAnswerOf<DataDrawingCommand*>(
        commands, [&](DataDrawingCommand& c) { return c.respondToMouseDownAt(p, X) ? &c : nullptr; });
    // A command can deal with the click completely by setting this key. It is tested before the
    // chosen command so that such a click neither selects anything nor starts a drag.
    if (X.get("Handled click")) return {};
    if (chosen) {
        selectCommandWithEvent(chosen);
        return {chosen, false};
    }
    // The tick labels of a cropped axis drag its crop window; they lie
    // outside the graph region, so they never hide a crop gesture.
    for (bool x : {true, false}) {
        const int64_t n = x ? numberOfXAxisControllers() : numberOfYAxisControllers();
        // The index n is asked too, since the controllers are numbered from 0 to n inclusive; an
        // index without a controller is skipped by the null test.
        for (int64_t k = 0; k <= n; ++k) {
            DataDrawingCommand* axis = x ? xAxisController(k) : yAxisController(k);
            if (axis && axis->respondToMouseDownAt(p, X)) return {axis, false};
        }
    }

    int64_t i = 0, j = 0;
    auto info = infoUnder(p, &i, &j);
    if (!info) return {};
    const _Point2D nice = info->fromScreenToNiceCoordinates(p, scale);
    // The press position becomes the start of the crop rectangle and the reference for the menu's
    // differences, so a point the axes cannot map to finite numbers starts nothing.
    if (!std::isfinite(nice.x) || !std::isfinite(nice.y)) return {};
    bool allowX = true, allowY = true;
    if (doc && doc->hasEmbeddingDelegate()) {
        KRRangeInputController* cx = KRAxisCrop::setting(xAxisController(i), true);
        KRRangeInputController* cy = KRAxisCrop::setting(yAxisController(j), false);
        // In an embedded document a direction can be cropped only if the delegate permits it or
        // the axis's crop setting is connected to a control. Without an embedding delegate both
        // directions stay allowed.
        allowX = doc->delegateAllowsCropInAxis(true, i) || (cx && cx->hasConnectedUI());
        allowY = doc->delegateAllowsCropInAxis(false, j) || (cy && cy->hasConnectedUI());
    }
    if (!allowX && !allowY) return {};

    lastMouseClickInCoordinates_ = {nice.x, nice.y};
    // This key marks the press as a crop candidate: mouseMovedFirstEvent ignores a record without
    // it. The pressed position is kept twice, in screen coordinates as text for measuring the
    // drag, and in axis coordinates for anchoring the rectangle.
    X.set("Drawing Info", kYes);
    X.set("Allow X", PL::boolean(allowX));
    X.set("Allow Y", PL::boolean(allowY));
    X.set("I", PL::integer(i));
    X.set("J", PL::integer(j));
    X.set("Mouse Down", PL::string(KRSingleAxisCommand::pointText(p)));
    X.set("X", PL::real(nice.x));
    X.set("Y", PL::real(nice.y));
    // The true flag tells the caller that the graph itself took the press; the other returns leave
    // it false or default.
    return {nullptr, true};
}

// Follows the order of mouseDownAt, drawing commands before axes and with the same hit testing
// switch, so that the cursor announces what a press would do. A change to the order there must be
// repeated here.
std::optional<platform::Cursor> DataDocumentDrawingGraph::cursorBeforePressAt(_Point2D p, double scale) const {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return std::nullopt;
    // Asked as a press would ask, without a press's record or selection.
    CommandList commands = commandsThatAreNotHiddenOrExcluded();
    if (doc && !doc->allowCheckHitTestingForCommands()) commands.clear();
    if (std::optional<platform::Cursor> shape = firstAnswerOf<std::optional<platform::Cursor>>(
            commands, [&](const DataDrawingCommand& c) { return c.cursorForPressAt(p, scale); }))
        return shape;
    for (bool x : {true, false}) {
        const int64_t n = x ? numberOfXAxisControllers() : numberOfYAxisControllers();
        for (int64_t k = 0; k <= n; ++k)
            if (const DataDrawingCommand* axis = x ? xAxisController(k) : yAxisController(k))
                if (std::optional<platform::Cursor> shape = axis->cursorForPressAt(p, scale)) return shape;
    }
    return std::nullopt;
}

// ---- drag ----

void DataDocumentDrawingGraph::selectionChanged() {
    updateGraphWhenPossible();
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

// Turns the distance from the press into a crop rectangle. The start and keep distances differ on
// purpose: a direction joins beyond 50 and leaves below 10, so it does not flicker at one
// threshold. A drag with dx = 60 and dy = 30 crops x alone; once dy has passed 50, coming back to
// 30 keeps y in the crop.
void DataDocumentDrawingGraph::mouseMovedFirstEvent(_Point2D q, bool, PL& X) {
    if (!X.get("Drawing Info")) return;
    const PL* down = X.get("Mouse Down");
    const auto d = down ? KRSingleAxisCommand::pointFromText(down->asString()) : std::nullopt;
    if (!d) return;
    const double dx = std::fabs(d->x - q.x), dy = std::fabs(d->y - q.y);
    const bool allowX = yes(X, "Allow X"), allowY = yes(X, "Allow Y");

    // The move that first passes the start distance only marks the drag as started; the rectangle
    // is made by the next move.
    if (!X.get("Drag Started")) {
        if (dx > kStartDistance) {
            X.set("Drag Started", kYes);
            X.set("Crop X", kYes);
            if (dy > kStartDistance) X.set("Crop Y", kYes);
        } else if (dy > kStartDistance) {
            X.set("Drag Started", kYes);
            X.set("Crop Y", kYes);
        }
        return;
    }

    if (dx > kKeepDistance || dy > kKeepDistance) {
        // The member and the record's "Selection" key must agree, since mouseUpWithData requires
        // both. If either is missing, the selection is begun again from the pressed axes and
        // coordinates held in the record.
        if (!currentSelectionRectangle_ || !X.get("Selection")) {
            KRCurrentSelection s;
            s.i = X.get("I") ? static_cast<long>(X.get("I")->asInteger()) : 0;
            s.j = X.get("J") ? static_cast<long>(X.get("J")->asInteger()) : 0;
            s.xStart = X.get("X") ? X.get("X")->asReal() : 0;
            s.yStart = X.get("Y") ? X.get("Y")->asReal() : 0;
            currentSelectionRectangle_ = s;
        }
        KRCurrentSelection& s = *currentSelectionRectangle_;
        s.mouseNow = q;
        if (allowX) {
            // A direction that is not allowed is never switched here, however far the pointer
            // goes.
            if (dx < kKeepDistance && s.cropX)
                s.cropX = false;
            else if (dx > kStartDistance && !s.cropX)
                s.cropX = true;
        }
        if (allowY) {
            if (dy < kKeepDistance && s.cropY)
                s.cropY = false;
            else if (dy > kStartDistance && !s.cropY)
                s.cropY = true;
        }
        // With neither direction cropped there is no rectangle to draw or apply, so the member and
        // its key are dropped together and a release does nothing.
        if (!s.cropX && !s.cropY) {
            currentSelectionRectangle_.reset();
            X.remove("Selection");
        } else {
            X.set("Selection", kYes);
        }
        selectionChanged();
        return;
    }
    // The pointer is back within 10 of the press in both directions, which cancels the crop.
    // Moving away again later builds a new rectangle, because the drag still counts as started.
    if (currentSelectionRectangle_ && (currentSelectionRectangle_->cropX || currentSelectionRectangle_->cropY)) {
        currentSelectionRectangle_.reset();
        X.remove("Selection");
        selectionChanged();
    }
}

// ---- release ----

void DataDocumentDrawingGraph::cropAxesOfSelection(bool x, const KRCurrentSelection& s) {
    const auto& a = x ? s.cropMinX : s.cropMinY;
    const auto& b = x ? s.cropMaxX : s.cropMaxY;
    // The ends are screen positions, and they are absent for a direction that was not cropped or
    // could not be computed; nothing is changed then.
    if (!a || !b) return;
    const auto& infos = x ? lastXInfos_ : lastYInfos_;
    if (!infos) return;
    KRCanvasSettingsGraph* canvas = canvasSettingsCommandForGraph();
    const bool stacked = x ? xAxisStacked() : yAxisStacked();
    const int64_t splits = x ? numberOfXAxisControllers() : numberOfYAxisControllers();
    std::vector<int64_t> axes;
    // With canvas settings, unstacked axes and at least one extra axis, the same screen span is
    // applied to every axis of this direction, each converting it through its own transform.
    // Otherwise only the axis under the press is cropped.
    if (canvas && !stacked && splits > 0)
        for (int64_t k = 0; k < static_cast<int64_t>(infos->count()); ++k) axes.push_back(k);
    else
        axes.push_back(x ? s.i : s.j);

    for (int64_t k : axes) {
        if (k < 0 || static_cast<uint64_t>(k) >= infos->count()) continue;
        auto R = infos->objectAtIndex(static_cast<uint64_t>(k));
        if (!R) continue;
        DataDrawingCommand* A = x ? xAxisController(k) : yAxisController(k);
        const VQRect g = R->graphRegion();
        const double start = x ? g.x : g.y, length = x ? g.width : g.height;
        const double dLow = std::fabs(start - *a), dHigh = std::fabs(start + length - *b);
        // Dates are snapped as dates only on a linear axis; a date axis with another transform
        // takes the ordinary path.
        const bool dated = KRAxisCrop::isDateAxis(A, x) && (x ? R->xLinear() : R->yLinear());
        auto value = [&](double v, bool low) {
            if (dated) {
                const double exact = x ? R->inverseTransformX(v) : R->inverseTransformY(v);
                return VQNumberFormatter::snapToNiceDateValueScaleShift(exact, x ? R->scaleX() : R->scaleY(),
                                                                        x ? R->shiftX() : R->shiftY());
            }
            // The low end asks for a nice coordinate below and the high end for one above, so the
            // range widens to round numbers and does not cut off what the rectangle enclosed.
            if (low) return x ? R->inverseTransformXNiceCoordinateBelow(v) : R->inverseTransformYNiceCoordinateBelow(v);
            return x ? R->inverseTransformXNiceCoordinateAbove(v) : R->inverseTransformYNiceCoordinateAbove(v);
        };
        const double inf = std::numeric_limits<double>::infinity();
        double low, high;
        if ((x ? R->scaleX() : R->scaleY()) > 0) {
            // If the region starts at 40 and the rectangle at 41, the distance 1 is under 1.5 and
            // the low end becomes minus infinity. Dragging to the edge of the plot therefore sets
            // no limit there.
            low = dLow < kOpenEdgeDistance ? -inf : value(*a, true);
            high = dHigh < kOpenEdgeDistance ? inf : value(*b, false);
        } else {
            // A reversed axis: the rectangle's far edge holds the low end.
            low = dHigh < kOpenEdgeDistance ? -inf : value(*b, true);
            // With a negative scale, a rectangle from 100 to 200 might read 7 at its left and 3 at
            // its right: the low end 3 comes from b and the high end 7 from a.
            high = dLow < kOpenEdgeDistance ? inf : value(*a, false);
        }
        const VQBoundingRange current = A ? KRAxisCrop::current(A, x) : VQBoundingRange{0, 0, 1, 0};
        // Intersecting with the crop in force means a drag can only narrow the view. It also turns
        // an open end back into the existing limit: a current range of 0 to 10 with a new range of
        // minus infinity to 4 gives 0 to 4.
        const VQBoundingRange range = VQBoundingRangeIntersection(current, VQBoundingRangeCreate(low, high));
        KRUndoStreamScope stream(A ? A->document() : nullptr);
        KRAxisCrop::set(A, x, range, true);
    }
}

void DataDocumentDrawingGraph::mouseUpWithData(PL& X) {
    // A press released without a rectangle, or after it was cancelled, changes nothing.
    if (!X.get("Selection") || !currentSelectionRectangle_) return;
    // The rectangle's ends are written when it is drawn; a release before the
    // first redraw computes them now.
    if ((currentSelectionRectangle_->cropX && !currentSelectionRectangle_->cropMinX) ||
        (currentSelectionRectangle_->cropY && !currentSelectionRectangle_->cropMinY))
        addSelectionRectangle();
    // The selection is copied and cleared before the axes change, so that the member is already
    // empty during any work the crop sets off. In a read-only document the rectangle disappears
    // without cropping.
    const KRCurrentSelection s = *currentSelectionRectangle_;
    currentSelectionRectangle_.reset();
    X.remove("Selection");
    KRDocumentLink* doc = document();
    if (!doc || !doc->isReadOnly()) {
        // Both directions of one rectangle are one step of the undo.
        KRUndoStreamScope stream(doc);
        if (s.cropX) cropAxesOfSelection(true, s);
        if (s.cropY) cropAxesOfSelection(false, s);
    }
    selectionChanged();
}

// ---- do not crop, zoom out ----

void DataDocumentDrawingGraph::doNotCrop(int64_t tag) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    const int64_t N = lastXInfos_ ? static_cast<int64_t>(lastXInfos_->count()) : 0;
    if (N <= 0 || tag < 0) return;
    DataDrawingCommand* xAxis = xAxisController(tag % N);
    DataDrawingCommand* yAxis = yAxisController(tag / N);
    const double inf = std::numeric_limits<double>::infinity();
    KRUndoStreamScope stream(doc);
    // An axis already showing its whole line is left alone, so its setting is not written again.
    if (xAxis && !KRAxisCrop::wholeLine(KRAxisCrop::current(xAxis, true))) KRAxisCrop::set(xAxis, true, VQBoundingRange{-inf, inf, 0, 1}, true);
    if (yAxis && !KRAxisCrop::wholeLine(KRAxisCrop::current(yAxis, false))) KRAxisCrop::set(yAxis, false, VQBoundingRange{-inf, inf, 0, 1}, true);
    nameUndoAction(doc, "Do Not Crop");
}

void DataDocumentDrawingGraph::uncropAll() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    KRUndoStreamScope stream(doc);
    // Visits the axes of both directions, unlike doNotCrop, which frees one pair. Controllers
    // without a crop setting, and settings that already admit all values, are skipped; the single
    // stream scope covers all the changes.
    for (bool x : {true, false}) {
        const int64_t n = x ? numberOfXAxisControllers() : numberOfYAxisControllers();
        for (int64_t k = 0; k <= n; ++k) {
            KRRangeInputController* crop = KRAxisCrop::setting(x ? xAxisController(k) : yAxisController(k), x);
            if (crop && !crop->allValues()) crop->setRangeStringRecordUndo("-\u221E,\u221E", true);
        }
    }
    nameUndoAction(doc, "Zoom out");
}

// ---- context menu ----

void DataDocumentDrawingGraph::addHitAreaItems(platform::Menu& menu, _Point2D p) {
    // A later area of the same kind replaces an earlier one; kinds in order.
    std::map<std::string, const KRClickRegion*> kept;
    for (const KRClickRegion& r : drawingElements_.regions.hitRects) {
        // For a rotated area the point is turned back around the area's centre of rotation, so the
        // upright rectangle can be tested directly.
        const _Point2D tested = r.rotate ? KRGraphDoubleClick::unrotate(p, *r.rotate, r.rotateAround) : p;
        if (contains(r.rect, tested)) kept[r.type] = &r;
    }
    for (const auto& [type, region] : kept)
        if (auto* delegate = dynamic_cast<DataDrawingCommand*>(region->target)) delegate->addToContextMenuInfo(menu, type);
}

// Adds the pointer's coordinates for each region under it, and the difference from the last
// remembered point. After a click at (1,2), a menu at (4,6) offers (4,6) and (3,4), and then (4,6)
// is remembered for the next difference.
void DataDocumentDrawingGraph::addCoordinateItems(platform::Menu& menu, _Point2D p) {
    if (!lastDrawingInfos_) return;
    for (int64_t j = 0; j < lastDrawingInfos_->n(); ++j)
        for (int64_t i = 0; i < lastDrawingInfos_->m(); ++i) {
            auto info = lastDrawingInfos_->objectAtIJ(i, j);
            if (!info || info->isEmpty() || !contains(info->graphRegion(), p)) continue;
            _Point2D c = info->fromScreenToNiceCoordinates(p);
            std::string xText = shortNumber(c.x), yText = shortNumber(c.y);
            // A date on a linear axis is shown as text, but c.x keeps the snapped number, because
            // the difference below is computed from it.
            if (KRAxisCrop::isDateAxis(xAxisController(i), true) && info->xLinear()) {
                c.x = VQNumberFormatter::snapToNiceDateValueScaleShift(info->inverseTransformX(p.x), info->scaleX(),
                                                                       info->shiftX());
                xText = VQNumberFormatter::convertFromDate(c.x);
            }
            if (KRAxisCrop::isDateAxis(yAxisController(j), false) && info->yLinear()) {
                c.y = VQNumberFormatter::snapToNiceDateValueScaleShift(info->inverseTransformY(p.y), info->scaleY(),
                                                                       info->shiftY());
                yText = VQNumberFormatter::convertFromDate(c.y);
            }
            // copyCoordinateOfMenuTitle recovers the numbers from this title, so it must keep "=
            // (" before them and end with the closing parenthesis.
            auto item = platform::MenuItem::createWithAction("(x,y) = (" + xText + "," + yText + ")", this,
                                                             "copyCoordinate:");
            item->setEnabled(true);
            menu.addItem(item);
            const auto [lastX, lastY] = lastMouseClickInCoordinates_;
            if (std::isfinite(lastX) && std::isfinite(lastY) && std::isfinite(c.x) && std::isfinite(c.y)) {
                auto delta = platform::MenuItem::createWithAction("(\u0394x,\u0394y) = (" + shortNumber(c.x - lastX) +
                                                                      "," + shortNumber(c.y - lastY) + ")",
                                                                  this, "copyCoordinate:");
                delta->setEnabled(true);
                menu.addItem(delta);
            }
            lastMouseClickInCoordinates_ = {c.x, c.y};
        }
}

void DataDocumentDrawingGraph::addSelectItems(platform::Menu& menu, _Point2D p) {
    KRDocumentLink* doc = document();
    if (doc && doc->commandLine()) return;
    for (int64_t n = 0; n < numberOfDrawingCommands(); ++n) {
        DataDrawingCommand* c = drawingCommandNumber(n);
        if (!c || !c->shouldDrawInStandardView() || !c->hitTest(p)) continue;
        const std::string name = c->name().empty() ? std::string("Untitled") : c->name();
        // The tag is the number given to drawingCommandNumber, which performAction uses to find
        // the command again when the item is chosen.
        auto item = platform::MenuItem::createWithAction("Select " + name, this, "selectDrawingCommand:",
                                                         static_cast<int>(n));
        // The command's legend sample in an 18 x 14 box, else its icon.
        if (auto legend = legendSampleOf(*c)) item->setRepresentedObject(legend);
        else item->setImageName(c->imageName());
        item->setEnabled(true);
        menu.addItem(item);
    }
}

namespace {

// The whole graph's settings (box, grids, ticks, separator, magnification)
// as one submenu; none when they add nothing.
void addStyleItems(platform::Menu& menu, const DataDocumentDrawingGraph& graph) {
    auto style = std::make_shared<platform::Menu>("Graph Style");
    style->setAutoenablesItems(false);
    if (KRStyleSettingsGraph* settings = graph.styleSettingsCommandForGraph()) settings->addToContextMenu(*style);
    if (KRCanvasSettingsGraph* canvas = graph.canvasSettingsCommandForGraph()) canvas->addToContextMenu(*style);
    // Testing the submenu after both settings had their turn keeps an empty "Graph Style" row out
    // of the context menu.
    if (style->numberOfItems() == 0) return;
    auto carrier = platform::MenuItem::create("Graph Style");
    carrier->setSubmenu(style);
    carrier->setEnabled(true);
    menu.addItem(carrier);
}

}  // namespace

// Builds the menu from the most specific section to the most general, with addSeparator between
// them. Automatic enabling is off, so each item made here enables itself. The document gets its
// turn last, after trailing separators are gone, and can alter the finished menu.
std::shared_ptr<platform::Menu> DataDocumentDrawingGraph::menuAtPoint(_Point2D p) {
    auto menu = std::make_shared<platform::Menu>("Context");
    menu->setAutoenablesItems(false);
    addHitAreaItems(*menu, p);
    addSeparator(*menu);
    addCoordinateItems(*menu, p);

    int64_t i = 0, j = 0;
    if (infoUnder(p, &i, &j)) {
        addSeparator(*menu);
        const bool croppedX = !KRAxisCrop::wholeLine(KRAxisCrop::current(xAxisController(i), true));
        const bool croppedY = !KRAxisCrop::wholeLine(KRAxisCrop::current(yAxisController(j), false));
        if (croppedX || croppedY) {
            const int64_t m = lastXInfos_ ? static_cast<int64_t>(lastXInfos_->count()) : 1;
            auto item = platform::MenuItem::createWithAction("Do Not Crop", this, "doNotCrop:", static_cast<int>(i + j * m));
            item->setEnabled(true);
            menu->addItem(item);
        }
    }
    addSeparator(*menu);
    addSelectItems(*menu, p);
    addSeparator(*menu);
    for (const auto& c : commandsThatAreNotHiddenOrExcluded()) c->addToContextMenuIfPointMatches(*menu, p);
    addSeparator(*menu);
    addStyleItems(*menu, *this);
    // The label action runs after this method has returned, so the point is stored for
    // addTextLabelAtPoint, which looks up the region under it again.
    menuPoint_ = p;
    if (allowsAddingCommandInteractively("Label") && infoUnder(p)) {
        addSeparator(*menu);
        auto label = platform::MenuItem::createWithAction("Add Text Label", this, "addTextLabelAtPoint:");
        label->setImageName("Label12");
        label->setEnabled(true);
        menu->addItem(label);
    }
    KRAmbrelScratch::addSubMenuIfNeeded(*menu);
    auto copy = platform::MenuItem::create("Copy");
    // Its first item stands for the menu's title; the graph fills the rest when it opens.
    auto copyMenu = std::make_shared<platform::Menu>("Copy");
    // Hidden: a submenu shows no row for its title; a row "Copy" that does nothing would.
    auto title = platform::MenuItem::create("Copy");
    title->setHidden(true);
    copyMenu->addItem(title);
    // As the submenu's delegate, the graph is asked for the remaining rows on opening, so only the
    // title row exists until then.
    copyMenu->setDelegate(this);
    copy->setSubmenu(copyMenu);
    copy->setEnabled(true);
    menu->addItem(copy);
    setContextPointClicked(p);
    while (menu->numberOfItems() > 0 && menu->items().back()->isSeparator()) menu->removeItemAtIndex(menu->numberOfItems() - 1);
    if (KRDocumentLink* doc = document()) doc->modifyContextMenu(*menu);
    return menu;
}

std::shared_ptr<platform::Menu> DataDocumentDrawingGraph::menuForViewPoint(_Point2D viewPoint) {
    KRDocumentLink* doc = document();
    if (doc && !doc->allowContextMenu()) return nullptr;
    // The menu works in graphic coordinates; without a view there is no mapping, and the point is
    // taken to be in them already.
    return menuAtPoint(drawView_ ? drawView_->mapToPointInGraphic(viewPoint) : viewPoint);
}

// Dispatches the menu items by their action name. The meaning of the tag depends on the action: a
// packed pair of axes for "doNotCrop:", a drawing command number for "selectDrawingCommand:", and
// a position in the whole command list for "copySingleContent:". Names not handled here go on to
// performGraphAction.
void DataDocumentDrawingGraph::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "doNotCrop:") {
        doNotCrop(sender.tag());
    } else if (action == "uncropAll:") {
        uncropAll();
    } else if (action == "selectDrawingCommand:") {
        if (DataDrawingCommand* c = drawingCommandNumber(sender.tag())) selectCommandWithEvent(c);
    } else if (action == "addTextLabelAtPoint:") {
        addTextLabelAtPoint();
    } else if (action == "copySingleContent:") {
        copySingleContent(sender.tag());
    } else if (action == "copyCoordinate:") {
        // The coordinates exist only in the item's title, so a sender that is not a menu item has
        // nothing to copy and is ignored.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) copyCoordinateOfMenuTitle(item->title());
    } else {
        performGraphAction(action, sender);
    }
}
