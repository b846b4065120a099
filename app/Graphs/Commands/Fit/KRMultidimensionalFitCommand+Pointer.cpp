// The multidimensional fit under the pointer and under a drag: the hover
// read-out of the nearest fitted point, the context menu's "Select Row(s)"
// for the segments under the pointer, and columns dropped on the command
// becoming input rows.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

namespace {

// The box in data coordinates of the view points a ± d, each range ordered.
Box2D dataBox(const VQ1DAdezDrawingInfo& info, _Point2D p, double d) {
    // The smaller view coordinate need not give the smaller data value. With p.x = 100 and d = 4
    // the ends are 96 and 104; on a reversed axis 96 maps to the larger value, so the pairs are
    // ordered after the transformation.
    const double a = info.inverseTransformX(p.x - d), b = info.inverseTransformX(p.x + d);
    const double c = info.inverseTransformY(p.y - d), e = info.inverseTransformY(p.y + d);
    return Box2D{std::min(a, b), std::max(a, b), std::min(c, e), std::max(c, e), 0};
}

}  // namespace

// ---- hover ----

platform::PropertyList KRMultidimensionalFitCommand::hoverInfoForPoint(_Point2D p, double maximumDistance,
                                                                       const VQ1DAdezDrawingInfo& info) {
    using PL = platform::PropertyList;
    if (!fitResult_) return PL();
    const FitResult& fit = *fitResult_;
    const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
    // The x values are filed under the input's name at the time of the fit. The end iterator
    // stands for both a missing row and a name the fit does not have, so one test covers the two.
    auto cache = row ? fit.xCaches.find(row->name()) : fit.xCaches.end();
    if (cache == fit.xCaches.end()) return PL();
    const std::vector<double>& xs = cache->second.values;
    // The shortest of the four arrays sets the count, which keeps index i valid in all of them:
    // lengths 10, 10, 9 and 10 give 9.
    const size_t n = std::min({xs.size(), fit.functionValues.size(), fit.yValues.size(), fit.locations.size()});
    Box2D box = dataBox(info, p, maximumDistance);
    double best = maximumDistance;
    std::optional<size_t> found;
    for (size_t i = 0; i < n; ++i) {
        const double x = xs[i], f = fit.functionValues[i];
        // The box is a cheap test in data coordinates that spares most distant points the
        // transformation to the view. Written as a negated "inside", it also skips points that are
        // not a number.
        if (!(x > box.xmin && x < box.xmax && f > box.ymin && f < box.ymax)) continue;
        const double d = std::hypot(info.transformX(x) - p.x, info.transformY(f) - p.y);
        // Strictly nearer: of two points at the same distance the earlier one stays, and a point
        // exactly at the maximum distance is not found.
        if (!(d < best)) continue;
        found = i, best = d;
        // The box shrinks with each nearer point. A first hit 3 across and 4 down is 5 away, so
        // from then on only points within 5 in each direction are measured.
        box = dataBox(info, p, d);
    }
    if (!found) return PL();
    const size_t i = *found;
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    const auto text = [&](double v) {
        if (style) return style->formatNumber(v);
        // Outside a graph: six significant digits, a point as the decimal mark.
        char buffer[64];
        // to_chars takes no notice of the locale, which gives the decimal point, and writes no
        // closing null, so the text's end is taken from written.ptr.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
        return std::string(buffer, written.ptr);
    };
    const double y = fit.yValues[i], f = fit.functionValues[i];
    PL answer = PL::dictionary();
    // Locations count from 0 and the row shown from 1, so location 0 reads "row = 1". The residual
    // is fit minus y: y = 5 and fit = 5.5 give r = 0.5, positive where the fit lies above the
    // data.
    answer.set("Info", PL::string("row = " + std::to_string(fit.locations[i] + 1) + "\ny = " + text(y) +
                                  "\nfit = " + text(f) + "\nr = " + text(f - y)));
    answer.set("Distance", PL::real(best));
    // Made of the command's serial number, its change count and the point's index, so the text
    // differs as soon as one of the three does.
    answer.set("Serial", PL::string(std::to_string(serialNumber()) + " - " + std::to_string(changeCount()) + " - " +
                                    std::to_string(i)));
    answer.set("Point", PL::string(KRSingleAxisCommand::pointText({info.transformX(xs[i]), info.transformY(f)})));
    return answer;
}

// ---- the context menu ----

std::vector<int64_t> KRMultidimensionalFitCommand::rowsUnderPoint(_Point2D p) const {
    // There is no transformation to search with before the first drawing info and no points before
    // a fit; both cases give no rows.
    const InfoPtr& info = lastInfo();
    if (!info || !fitResult_) return {};
    const FitResult& fit = *fitResult_;
    const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
    auto cache = row ? fit.xCaches.find(row->name()) : fit.xCaches.end();
    if (cache == fit.xCaches.end()) return {};
    const std::vector<double>& xs = cache->second.values;
    const size_t n = std::min({xs.size(), fit.functionValues.size(), fit.yValues.size(), fit.locations.size()});
    Box2D box = dataBox(*info, p, 4);
    // An edge that has no finite data value is opened to infinity. Left as not a number, it would
    // fail every comparison below and no row would be found.
    if (!std::isfinite(box.xmin)) box.xmin = -HUGE_VAL;
    if (!std::isfinite(box.ymin)) box.ymin = -HUGE_VAL;
    if (!std::isfinite(box.xmax)) box.xmax = HUGE_VAL;
    if (!std::isfinite(box.ymax)) box.ymax = HUGE_VAL;
    std::vector<int64_t> rows;
    for (size_t i = 0; i < n; ++i) {
        const double x = xs[i];
        const double lo = std::min(fit.yValues[i], fit.functionValues[i]);
        const double hi = std::max(fit.yValues[i], fit.functionValues[i]);
        // Tests whether the box meets the vertical segment from the data value to the fitted
        // value, not just its ends. With y = 2, fit = 5 and a box from 3 to 4, both 4 > 2 and 5 >
        // 3 hold, so the row counts. The rows stay counted from 0.
        if (x > box.xmin && x < box.xmax && box.ymax > lo && hi > box.ymin) rows.push_back(fit.locations[i]);
    }
    return rows;
}

bool KRMultidimensionalFitCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D p) {
    const KRDocumentLink* doc = document();
    // A document run from the command line gets no menu item.
    if (doc && doc->commandLine()) return false;
    std::vector<int64_t> rows = rowsUnderPoint(p);
    if (rows.empty()) return false;
    auto item = platform::MenuItem::createWithAction(rows.size() == 1 ? "Select Row" : "Select Rows", this,
                                                     "selectRowsFromContext:");
    // The rows are moved into the item, so their number has to be read before this line.
    // selectRowsFromContext() casts back to exactly this vector type; the two must be changed
    // together.
    item->setRepresentedObject(std::move(rows));
    // The command draws no legend sample, so its icon stands for it.
    item->setImageName(imageName());
    menu.addItem(std::move(item));
    return true;
}

void KRMultidimensionalFitCommand::selectRowsFromContext(const platform::MenuItem& item) {
    // The pointer form of any_cast gives null for an item carrying something else, and such an
    // item is then ignored.
    const auto* rows = std::any_cast<std::vector<int64_t>>(&item.representedObject());
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (rows && table) table->selectRowNumbersExtendSelection(*rows, false);
}

void KRMultidimensionalFitCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "selectRowsFromContext:") {
        // The action ends here even when the sender is not a menu item; the base class does not
        // get to see it.
        if (const auto* item = dynamic_cast<const platform::MenuItem*>(&sender)) selectRowsFromContext(*item);
        return;
    }
    if (action == "editArbitraryExpression:") {
        editArbitraryExpression();
        return;
    }
    KRDrawingCommand::performAction(action, sender);
}

// ---- columns dropped on the command ----

std::vector<std::string> KRMultidimensionalFitCommand::additionalDraggingTypes() const {
    // The whole command takes single columns and column groups, whereas the input list in the
    // panel accepts single columns besides its own cards.
    return {KRDocumentDragType(document(), "KRColumn-"), KRDocumentDragType(document(), "KRColumns-")};
}

void KRMultidimensionalFitCommand::bringUpDragExplanation(const KRRowDrop& drop) {
    // A dropped group gets the base class's explanation; the text about new inputs is for other
    // drops.
    if (KRDropsColumnGroup(document(), drop))
        DataDrawingCommand::bringUpDragExplanation(drop);
    else
        KRFloatingAlert::createAlertWithStringForView(kDropExplanation, rowView());
}

bool KRMultidimensionalFitCommand::handleCommandDrag(const KRRowDrop& drop) {
    // Only the drag view of a list (the table's column list) brings columns.
    if (!drop.list || !drop.entry) return false;
    const std::optional<std::vector<VQEntryPtr>> entries = drop.list->selectedControllersInIncreasingOrderWith(drop.entry);
    // No selection from the list means that the drop is refused.
    if (!entries) return false;
    std::vector<KRColumnLink*> columns;
    for (const VQEntryPtr& entry : *entries)
        if (auto* column = dynamic_cast<KRColumnLink*>(entry.get())) columns.push_back(column);
    // Entries that are not columns have been left out, and the rest keep the order of their list,
    // so the new inputs are handed over in that order.
    addColumnsAsInputs(columns);
    return true;
}
