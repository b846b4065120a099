// The drawn pivot cells answering the pointer: the hover text of a cell
// (its labels and statistic), the context-menu item that selects the table
// rows behind it, and clicks that write its labels or numbers into the
// variables the user chose. Cells are found through the hit rectangles the
// bar geometry leaves; the serial, the menu tag and the written numbers use
// natural indexes, whatever the category order shows.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRClickOverwrite.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

using PL = platform::PropertyList;

namespace {

// The hover label of a statistic and whether its value is a count; the name of its second line.
struct HoverLabel {
    // Unset for a tag without a label; the hover text then shows the bare number.
    std::optional<std::string> label;
    bool count = false;
    // Name of the second value, set only for the statistics that show one on a line of its own.
    std::optional<std::string> second;
};

HoverLabel hoverLabelFor(int32_t tag, double p) {
    const auto plain = [](const char* label, bool count = false) { return HoverLabel{label, count, std::nullopt}; };
    switch (tag) {
        case 1: return plain("sum = ");
        case 2: return plain("count = ", true);
        case 3: return plain("mean = ");
        case 4: return plain("missing = ", true);
        case 5: return plain("minimum = ");
        case 6: return plain("maximum = ");
        case 7: return plain("median = ");
        case 8: {
            char text[64];
            // Rounds the percentage to one decimal, and %g drops a trailing zero: p = 0.25 gives
            // "25% = " and p = 0.3333 gives "33.3% = ".
            std::snprintf(text, sizeof text, "%g%% = ", std::round(1000 * p) / 10);
            return HoverLabel{std::string(text), false, std::nullopt};
        }
        case 9: return plain("\\sigma = ");
        case 10: return plain("s = ");
        case 11: return plain("skew = ");
        case 12: return plain("kurtosis = ");
        case 13: return {"mean = ", false, "\\sigma "};
        case 14: return {"mean = ", false, "s"};
        case 22: return {"mean = ", false, "SEM"};
        default: return HoverLabel{std::nullopt, false, std::nullopt};
    }
}

}  // namespace

// Returns row and column as displayed, not natural indexes; callers convert with naturalRow and
// naturalColumn before they read caches or table rows. x and y are in axis coordinates, not on the
// screen.
std::optional<std::pair<int64_t, int64_t>> KRPivotCommand::cellAt(double x, double y) const {
    if (!geometry_) return std::nullopt;
    const std::vector<double>& h = geometry_->hitRectangles;
    const int64_t R = rowLists_.count();
    // R is the divisor below, so an empty row list has to leave here.
    if (R <= 0) return std::nullopt;
    // Each cell takes four numbers: low x, high x, low y, high y. With R = 3, t = 28 is cell 7,
    // that is row 1 and column 2. Where rectangles overlap the first one wins, and a NaN
    // coordinate hits nothing.
    for (size_t t = 0; t + 3 < h.size(); t += 4)
        // Strictly inside: a point on the border of two bars hits neither.
        if (h[t] < x && x < h[t + 1] && h[t + 2] < y && y < h[t + 3]) {
            const int64_t cell = static_cast<int64_t>(t / 4);
            return std::make_pair(cell % R, cell / R);
        }
    return std::nullopt;
}

PL KRPivotCommand::hoverInfoForPoint(_Point2D point, double, const VQ1DAdezDrawingInfo& info) {
    if (!geometry_ || !valueCache_) return PL();
    const auto cell = cellAt(info.inverseTransformX(point.x), info.inverseTransformY(point.y));
    if (!cell) return PL();
    const auto [i, j] = *cell;
    const int64_t R = rowLists_.count();
    // Rebuilds the cell number that cellAt split, to get back to its four numbers.
    const double* h = &geometry_->hitRectangles[static_cast<size_t>(4 * (i + R * j))];
    const VQRect a = info.axisRect();
    const auto clampTo = [](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    // Centre of the visible part of the bar: each end is clamped to the axis rectangle before
    // averaging. A bar from 0 to 100 on an axis that begins at 40 gets (40 + 100) / 2 = 70.
    // Clamping each end by itself also works when the axis runs backwards.
    const double px = (clampTo(info.transformX(h[0]), a.x, a.x + a.width) + clampTo(info.transformX(h[1]), a.x, a.x + a.width)) / 2;
    const double py = (clampTo(info.transformY(h[2]), a.y, a.y + a.height) + clampTo(info.transformY(h[3]), a.y, a.y + a.height)) / 2;

    // From here on i and j pick displayed labels, while r and k pick values in the caches. Mixing
    // them would show a label with another cell's number once the categories are reordered.
    const int64_t r = naturalRow(i), k = naturalColumn(j);
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    const auto number = [&](double v) {
        // Uses the drawing's number format where there is one, otherwise six significant digits.
        return style ? style->formatNumber(v) : VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(v);
    };
    std::string text;
    const std::vector<std::string> rowLabels = rowLabelsDisplayed(), columnLabels = columnLabelsDisplayed();
    // A side without a chosen column adds no line to the text.
    if (rows_->selectedColumn() && i < static_cast<int64_t>(rowLabels.size())) text += rowLabels[static_cast<size_t>(i)] + "\n";
    if (columns_->selectedColumn() && j < static_cast<int64_t>(columnLabels.size()))
        text += columnLabels[static_cast<size_t>(j)] + "\n";
    const int32_t tag = valueTypeInForce();
    const HoverLabel label = hoverLabelFor(tag, pForPercentile_->number().value_or(0.5));
    const auto cellOf = [&](const VQDoubleArrayContainer& c) {
        // Gives NaN for a cell the cache does not cover, instead of reading past it.
        return r < c.m() && k < c.n() ? c.valueAtIndex(static_cast<uint64_t>(r + c.m() * k)) : std::nan("");
    };
    const double v = cellOf(*valueCache_);
    text += label.label.value_or("");
    // The finiteness test guards the conversion, as turning NaN or an infinity into an integer is
    // undefined. Such a count is shown through number instead.
    text += label.count && std::isfinite(v) ? VQNumberFormatter::convertToLocalizedCount(static_cast<int64_t>(std::trunc(v)))
                                            : number(v);
    // The second statistic gets a line of its own, such as "SEM = 0.2".
    if (label.second && secondValueCache_) text += "\n" + *label.second + " = " + number(cellOf(*secondValueCache_));

    PL answer = PL::dictionary();
    answer.set("Point", PL::string(KRSingleAxisCommand::pointText({px, py})));
    answer.set("Info", PL::string(text));
    answer.set("Distance", PL::real(0));
    // Identifies the cell rather than the pointer position, so it stays the same while the pointer
    // moves within one bar. A new cache number for the rectangles changes it.
    answer.set("Serial", PL::string("PivotTable-" + std::to_string(serialNumber()) + "-" +
                                    std::to_string(cacheNumberForRectangles_) + "-" + std::to_string(r) + "-" +
                                    std::to_string(k)));
    return answer;
}

bool KRPivotCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D p) {
    const InfoPtr& info = lastInfo();
    KRDocumentLink* doc = document();
    // Without geometry there is nothing to hit, and a document run from the command line gets no
    // item.
    if (!info || !geometry_ || (doc && doc->commandLine())) return false;
    const _Point2D at = info->fromScreenToCoordinates(p);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
    const auto cell = cellAt(at.x, at.y);
    if (!cell) return false;
    const int64_t r = naturalRow(cell->first), k = naturalColumn(cell->second);
    auto item = platform::MenuItem::createWithAction("Select underlying rows", this, "selectUnderlyingRows:");
    // Packs the cell into one integer, the form underlyingRows expects: with 3 rows, r = 1 and k =
    // 2 give 7.
    item->setTag(static_cast<int>(r + rowLists_.count() * k));
    item->setImageName(imageWithHeight(16));
    menu.addItem(item);
    return true;
}

std::vector<int64_t> KRPivotCommand::underlyingRows(int64_t t) const {
    std::vector<int64_t> rows;
    // t + 1 must also be a valid index, because the end of a cell is the start of the next one.
    if (!matrixOfStarts_ || !indicesForMatrix_ || t < 0 || t + 1 >= matrixOfStarts_->length()) return rows;
    const int32_t* starts = matrixOfStarts_->constPointer();
    const int32_t* indices = indicesForMatrix_->constPointer();
    // With starts 0, 2, 2, 5, cell 0 covers positions 0 and 1, cell 1 is empty and cell 2 covers
    // positions 2 to 4. Negative entries name no table row and are left out.
    for (int64_t j = starts[t]; j < starts[t + 1] && j < indicesForMatrix_->length(); ++j)
        if (indices[j] >= 0) rows.push_back(indices[j]);
    return rows;
}

void KRPivotCommand::selectUnderlyingRows(int64_t tag, bool extend) {
    const std::vector<int64_t> rows = underlyingRows(tag);
    // An empty cell leaves the present selection as it is, also when not extending.
    if (rows.empty()) return;
    KRDocumentLink* doc = document();
    if (KRDataTableLink* table = doc ? doc->table() : nullptr) table->selectRowNumbersExtendSelection(rows, extend);
}

bool KRPivotCommand::clickOptionIsActive() const {
    return std::any_of(clickBoxes_.begin(), clickBoxes_.end(), [](const auto& box) { return box->selected(); });
}


bool KRPivotCommand::hitTestWithEvent(_Point2D point, const platform::Event& event, PL& extra, PL& hitInfo) {
    const InfoPtr& info = lastInfo();
    if (!info) return false;
    const _Point2D at = info->fromScreenToCoordinates(point);
    // The click is used here only if at least one click box is ticked; otherwise it goes on to the
    // base class like any other.
    if (std::isfinite(at.x) && std::isfinite(at.y) && includeClickAction() && geometry_ && clickOptionIsActive()) {
        const auto cell = cellAt(at.x, at.y);
        if (!cell) return KRDrawingCommand::hitTestWithEvent(point, event, extra, hitInfo);
        const int64_t r = naturalRow(cell->first), k = naturalColumn(cell->second);
        KRDocumentLink* doc = document();
        // One stream around both sides, so the up to four writes of a click are undone together.
        if (doc) doc->startingAnUndoStream();
        bool wrote = false;
        // Boxes and variables are parallel arrays: first is the slot for the label or value, first
        // + 1 the slot for the number. The rows use 0 and 1, the columns 2 and 3.
        const auto side = [&](size_t first, int64_t index, int64_t count, const std::vector<std::string>& labels,
                              const Side& s, const GroupLists& lists, const KRColumnLink* column) {
            // A group outside the count or without a label writes nothing, not even its number.
            if (index >= count || index >= static_cast<int64_t>(labels.size())) return;
            if (clickBoxes_[first]->selected()) {
                // A number variable takes the group's value (a date for a date column), any other the label.
                KRVariableLink* target = clickVariables_[first]->variable();
                // The value is written only when the side is not treated as categories and has a
                // value for this group; in other cases even a number variable is given the label.
                if (target && target->isNumber() && !s.areCategories->selected() && lists.values &&
                    index < lists.values->length()) {
                    const double value = lists.values->valueAtIndex(static_cast<uint64_t>(index));
                    const bool date = column && column->isDateColumn();
                    wrote |= KRClickOverwrite(doc, target, date ? "setDate:recordUndo:" : "setNumber:recordUndo:", PL::real(value));
                } else {
                    wrote |= KRClickOverwrite(doc, target, "setString:recordUndo:", PL::string(labels[static_cast<size_t>(index)]));
                }
            }
            // Writes the natural position counted from 1, so reordering the categories does not
            // change the number a group gives.
            if (clickBoxes_[first + 1]->selected())
                wrote |= KRClickOverwrite(doc, clickVariables_[first + 1]->variable(), "setNumber:recordUndo:", PL::real(double(index + 1)));
        };
        side(0, r, rowLists_.count(), rowLabelsNatural(), rowSide_, rowLists_, rows_->selectedColumn());
        side(2, k, columnLists_.count(), columnLabelsNatural(), columnSide_, columnLists_, columns_->selectedColumn());
        if (doc) doc->endingAnUndoStream();
        // The click is marked as handled only if a variable was actually written. Otherwise the
        // base class still gets its turn below.
        if (wrote) {
            if (!hitInfo.isDictionary()) hitInfo = PL::dictionary();
            hitInfo.set("Handled click", PL::string("YES"));
        }
        if (hitInfo.isDictionary() && hitInfo.get("Handled click")) return true;
    }
    return KRDrawingCommand::hitTestWithEvent(point, event, extra, hitInfo);
}
