// Working with a drawn histogram: the read-out of the bar under the pointer
// (its range, count and row names), the double click and context menu, the
// rows behind a bar, the bins and the statistics copied to the pasteboard or
// extracted as table columns, the bins offered as derived columns and the
// sliders of the step and the bar width. All of it reads what the values,
// bins and plot left and changes none of it.
#include <any>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRMiniPanelLines.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using platform::PropertyList;

// Bounds the length of the hover text for bins with many rows; the notice that the cap was reached
// comes on top of these names.
constexpr size_t kHoverNameCap = 100;
// Used for the double click on the line, and for the context menu when the histogram has no bar
// rectangles.
constexpr double kLineHitDistance = 4;

// Hover points are written without the locale's decimal sign.
std::string pointText(double x, double y) { return KRSingleAxisCommand::pointText({x, y}); }

// The number as the statistics copies write it.
std::string plainText(double v) { return VQAsciiFormat::formatG(v, 15); }

// A calendar bin's range in the Gregorian calendar of GMT, by the calendar step tag; none for another tag.
std::optional<std::string> calendarRangeText(int32_t type, double a, double e) {
    using namespace std::chrono;
    struct Civil {
        int year;
        unsigned month, day;
        long hour, minute;
    };
    // Splits seconds since the start of 1970 into calendar parts. Rounding down keeps earlier
    // times in their own day: -0.5 becomes -1, the last second of 1969, where cutting off the
    // fraction would give 1970. A time of 90000 is 1970/1/2, hour 1, minute 0.
    auto civil = [](double t) {
        const sys_seconds s{seconds(static_cast<int64_t>(std::floor(t)))};
        const sys_days d = floor<days>(s);
        const year_month_day ymd{d};
        const auto inDay = duration_cast<minutes>(s - d).count();
        return Civil{int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()), inDay / 60, inDay % 60};
    };
    // Converting an infinite or NaN time to an integer is undefined, so such edges end here
    // without a text.
    if (!std::isfinite(a) || !std::isfinite(e)) return std::nullopt;
    // Years, quarters and months are named by the middle of the bin, because its end edge already
    // belongs to the next one: the bin from 2020/1/1 to 2021/1/1 has its middle in July 2020.
    const Civil mid = civil((a + e) / 2), start = civil(a), end = civil(e);
    char buffer[96];
    switch (type) {
        case 1:
            std::snprintf(buffer, sizeof buffer, "%d", mid.year);
            break;
        case 2:
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December
            // 11 / 3 + 1 = 4.
            std::snprintf(buffer, sizeof buffer, "%d Q%u", mid.year, (mid.month - 1) / 3 + 1);
            break;
        case 3:
            std::snprintf(buffer, sizeof buffer, "%d/%u", mid.year, mid.month);
            break;
        case 10:
        case 11:
            // The year is written once when both edges share it; a range across New Year needs it
            // on both sides.
            if (start.year == end.year)
                std::snprintf(buffer, sizeof buffer, "%d %u/%u - %u/%u", start.year, start.month, start.day, end.month,
                              end.day);
            else
                std::snprintf(buffer, sizeof buffer, "%d/%u/%u - %d/%u/%u", start.year, start.month, start.day,
                              end.year, end.month, end.day);
            break;
        case 20:
            std::snprintf(buffer, sizeof buffer, "%d/%u/%u", start.year, start.month, start.day);
            break;
        case 30:
            std::snprintf(buffer, sizeof buffer, "%d/%u/%u : %ld", start.year, start.month, start.day, start.hour);
            break;
        case 40:
            std::snprintf(buffer, sizeof buffer, "%d/%u/%u : %ld:%ld", start.year, start.month, start.day, start.hour,
                          start.minute);
            break;
        default:
            // The hover replaces the missing text by an empty first line and still shows the
            // count.
            return std::nullopt;
    }
    return std::string(buffer);
}

// Column data of one text list, as the table's column readers take it.
PropertyList textColumnEntry(const std::string& name, const std::vector<std::string>& texts) {
    // Numbers travel as texts too, so the caller decides on the digits: 15 for the statistics, 6
    // for the bins.
    PropertyList strings = PropertyList::array();
    for (const std::string& t : texts) strings.push(PropertyList::string(t));
    return PropertyList::dictionary(
        {{"Properties", PropertyList::dictionary({{"Name", PropertyList::string(name)}, {"Type", PropertyList::string("Ascii")}})},
         {"Strings", strings}});
}

void putOnPasteboard(const std::string& text, const std::optional<PropertyList>& columns) {
    auto board = platform::Pasteboard::generalPasteboard();
    // The types are declared together before any data is set, and the column type joins them just
    // when there are columns to offer.
    std::vector<std::string> types{DataDocumentTable::kTabularTextType, platform::Pasteboard::kStringType};
    if (columns) types.push_back(DataDocumentTable::kColumnDataType);
    board->declareTypes(types);
    board->setStringForType(text, DataDocumentTable::kTabularTextType);
    board->setStringForType(text, platform::Pasteboard::kStringType);
    // Column data that cannot be written leaves only the texts.
    if (columns) board->setPropertyListForType(*columns, DataDocumentTable::kColumnDataType);
}

// The one list behind header, values and copied columns, which keeps their order the same. The
// names are also the keys given to parameterByName, so a changed spelling here changes the lookup
// as well.
const std::vector<std::string>& statisticNames() {
    static const std::vector<std::string> names = {"#", "Minimum",  "Maximum", "Range",  "σ",      "s",
                                                   "Skewness", "Kurtosis", "Q1", "Median", "Q3", "Average"};
    return names;
}

}  // namespace

// ---- bins as numbers ----

std::optional<std::vector<double>> KRHistogramCommand::binLocations() {
    const int32_t type = barType_->whichTagSelected();
    // A smooth curve and a histogram without bars have no bins to list, even if bins_ still holds
    // some.
    if (type == kSmooth || type == kNoBars || !bins_ || !bins_->counts) return std::nullopt;
    const size_t n = bins_->counts->size();
    std::vector<double> at(n, NAN);
    if (bins_->kind == KRHistogramBins::Kind::Calendar) {
        // Edges that do not match the counts are reported, and the answer is a list of NaN with
        // one entry per count, so that it still lines up with binValues.
        if (bins_->starts.size() != n || bins_->ends.size() != n) {
            VQMessageCenter::addMessage(std::nullopt);
            return at;
        }
        for (size_t i = 0; i < n; ++i) at[i] = (bins_->starts[i] + bins_->ends[i]) / 2;
    } else if (bins_->kind == KRHistogramBins::Kind::Logarithmic) {
        const std::optional<double> step = stepSize_->number();
        // The magnitude of the step is the base of the logarithmic bins, with 2 in place of a
        // missing step or one not above 1. With base 10 and x0 = 0 the first bin, from 1 to 10, is
        // placed at 10^0.5, about 3.16, its middle on a logarithmic axis.
        const double b = step && std::isfinite(*step) && std::fabs(*step) > 1 ? std::fabs(*step) : 2;
        for (size_t i = 0; i < n; ++i) at[i] = std::pow(b, bins_->x0 + double(i) + 0.5);
    } else {
        for (size_t i = 0; i < n; ++i) at[i] = bins_->x0 + double(i) * bins_->dx;
    }
    return at;
}

// Scales the counts by the chosen units and adds them up for the cumulative settings. The list has
// one entry per count, in the order of binLocations, and is missing for the same bar types.
std::optional<std::vector<double>> KRHistogramCommand::binValues() {
    const int32_t type = barType_->whichTagSelected();
    if (type == kSmooth || type == kNoBars || !bins_ || !bins_->counts) return std::nullopt;
    const std::vector<double>& c = *bins_->counts;
    const int32_t units = units_->whichTagSelected(), cdf = cdf_->whichTagSelected();
    const double total = totalCount_, dx = bins_->dx;
    double f = 1;
    // Plain bars may be divided by the bin width: with dx = 0.5 and a total of 10, units 3 give f
    // = 0.2, so a count of 2 becomes 0.4, and 0.4 times the width is its share of 0.2. Cumulative
    // values leave the width out.
    if (cdf == 1) f = units == 4 ? 100 / total : units == 3 ? 1 / (dx * total) : units == 2 ? 1 / dx : 1;
    else f = units == 2 || units == 3 ? 1 / total : units == 4 ? 100 / total : 1;
    std::vector<double> values(c.size());
    double before = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        // before holds the counts of the bins already passed. For counts 2, 3, 5 with total 10 and
        // f = 1, setting 2 gives 2, 5, 10 and setting 3 gives 10, 8, 5, both with the current bin
        // included.
        values[i] = cdf == 2 ? f * (before + c[i]) : cdf == 3 ? f * (total - before) : f * c[i];
        before += c[i];
    }
    return values;
}

// ---- hover ----

platform::PropertyList KRHistogramCommand::hoverInfoForRectangle(int64_t k, const VQRect& crop, double s,
                                                                 const VQ1DAdezDrawingInfo& info, _Point2D* anchor) {
    // The rectangles and their bin numbers are parallel lists, so k must fit both. The test for a
    // negative k comes before the casts, which would turn it into a huge index.
    if (!cache_.values || !binRectangles_ || !binRectangleNumber_ || k < 0 || size_t(k) >= binRectangles_->size() ||
        size_t(k) >= binRectangleNumber_->size() || !bins_ || !bins_->counts)
        return PropertyList();
    // The order is left, right, bottom, top in data coordinates, not an origin with a size.
    const std::array<double, 4>& r = (*binRectangles_)[size_t(k)];
    // The index of a rectangle is not the number of its bin; counts and rows are looked up by this
    // number.
    const int64_t bin = (*binRectangleNumber_)[size_t(k)];
    const double X0 = info.transformX(r[0]), X1 = info.transformX(r[1]);
    const double Y0 = info.transformY(r[2]), Y1 = info.transformY(r[3]);
    // The anchor: the bar's centre pulled into the visible area, never out of the bar.
    const double left = std::min(0.1 * crop.width / s, 20.0), right = std::min(0.3 * crop.width / s, 20.0);
    // The margins shrink with the visible area and with magnification: a height of 160 at scale 2
    // gives 8, a height of 400 at scale 1 the limit of 10.
    const double margin = std::min(0.1 * crop.height / s, 10.0);
    double px = (X0 + X1) / 2, py = (Y0 + Y1) / 2;
    // The inner limit stops the move at the bar's near edge. In a crop from 0 to 100 at scale 1, a
    // bar from 90 to 98 has its centre at 94; the limit is 80, but the anchor stops at 90.
    if (px > crop.x + crop.width - right) px = std::max(crop.x + crop.width - right, std::min(X0, X1));
    if (px < crop.x + left) px = std::min(crop.x + left, std::max(X0, X1));
    if (py > crop.y + crop.height - margin) py = std::max(crop.y + crop.height - margin, std::min(Y0, Y1));
    if (py < crop.y + margin) py = std::min(crop.y + margin, std::max(Y0, Y1));
    if (anchor) *anchor = {px, py};

    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // Without a drawing there are no style settings to ask, and four digits are used.
    auto format = [&](double v) { return style ? style->formatNumber(v) : VQAsciiFormat::formatG(v, 4); };
    const bool alongX = orientation_->whichTagSelected() != 2;
    // The range along the value axis; the other pair of the rectangle is the bar's height and
    // plays no part in the text.
    const double a = alongX ? r[0] : r[2], e = alongX ? r[1] : r[3];
    std::string text;
    // The brackets say that the lower edge belongs to the bin and the upper one to the next.
    if (bins_->calendarType == 0) text = "[" + format(a) + "," + format(e) + ")";
    else text = calendarRangeText(bins_->calendarType, a, e).value_or("");
    // A bin number outside the counts gives NaN. It must take the branch with format below, since
    // llround has no defined result for it; weighted counts go there too because they need not be
    // whole.
    const double count = bin >= 0 && size_t(bin) < bins_->counts->size() ? (*bins_->counts)[size_t(bin)] : NAN;
    text += "\ncount = " + (weight_->selectedColumn() || !std::isfinite(count)
                                ? format(count)
                                : VQNumberFormatter::convertToLocalizedCount(std::llround(count)));
    KRColumnLink* names = hoverNames_->selectedColumn();
    const std::vector<int32_t>& binOf = bins_->binOfValue;
    // The two lists run in step: value i lies in bin binOf[i] and came from row
    // cachedLocationOfValues_[i]. With different lengths the rows would be wrong, so the names are
    // left out.
    if (names && cachedLocationOfValues_.size() == binOf.size()) {
        std::vector<std::string> found;
        // With bins 0, 2, 0 and rows 4, 5, 9, bin 0 lists the names of rows 4 and 9. The search
        // ends as soon as the cap is reached, so a huge bin costs no more than its first hundred
        // names.
        for (size_t i = 0; i < binOf.size() && found.size() < kHoverNameCap; ++i)
            if (binOf[i] == bin) found.push_back(names->stringVersionForRow(cachedLocationOfValues_[i]).value_or(""));
        if (found.size() == kHoverNameCap) found.push_back("Reached the cap of entries in a single hover (100)");
        std::string joined;
        for (size_t i = 0; i < found.size(); ++i) joined += (i ? "\n" : "") + found[i];
        text += "\n" + joined;
    }
    // This is the part both hovers share; the one for a point adds the distance, the one for a
    // rectangle a serial.
    return PropertyList::dictionary(
        {{"Point", PropertyList::string(pointText(px, py))}, {"Info", PropertyList::string(text)}});
}

namespace {

// What both hovers need: values, the drawn bars, their bins and the map from kept values to rows.
bool hoverReady(const KRHistogramCommand& h) {
    // The lengths are compared here once, so neither hover starts on a row map that belongs to
    // other bins.
    return h.cache().values && h.binRectangles() && h.binRectangleNumber() && h.bins() && h.bins()->counts &&
           h.cachedLocationOfValues().size() == h.bins()->binOfValue.size();
}

}  // namespace

// Looks for the bars that contain the pointer and returns the record whose anchor is nearest to
// it. The bars are compared in data coordinates, the distance is taken in the drawing's.
platform::PropertyList KRHistogramCommand::hoverInfoForPoint(_Point2D p, double, const VQ1DAdezDrawingInfo& info) {
    const VQRect& axis = info.axisRect();
    // Written as a negated test so that a NaN coordinate is turned away as well.
    if (!(p.x >= axis.x && p.x <= axis.x + axis.width && p.y >= axis.y && p.y <= axis.y + axis.height) ||
        !hoverReady(*this))
        return PropertyList();
    const double xd = info.inverseTransformX(p.x), yd = info.inverseTransformY(p.y);
    PropertyList best;
    double bestDistance = 1e9;
    for (size_t k = 0; k < binRectangles_->size(); ++k) {
        const std::array<double, 4>& r = (*binRectangles_)[k];
        // The edges are left out, so a pointer exactly on the border of two bars hits neither of
        // them, and a bar of no height cannot be hit.
        if (!(r[0] < xd && xd < r[1] && r[2] < yd && yd < r[3])) continue;
        _Point2D anchor{};
        PropertyList record = hoverInfoForRectangle(int64_t(k), axis, info.prepareForScale(), info, &anchor);
        const double d = std::hypot(anchor.x - p.x, anchor.y - p.y);
        if (!(d < bestDistance)) continue;
        bestDistance = d;
        best = std::move(record);
    }
    // If no bar was hit the record is still none and must go back without the fields below.
    if (best.isNone()) return best;
    best.set("Distance", PropertyList::real(bestDistance));
    best.set("Stop searching", PropertyList::string("YES"));
    return best;
}

// Returns a record for each bar that overlaps the rectangle, and an empty list, not none, when the
// histogram is not ready.
platform::PropertyList KRHistogramCommand::hoverInfoInside(const VQRect& rect, double scale,
                                                           const VQ1DAdezDrawingInfo& info) {
    PropertyList list = PropertyList::array();
    if (!hoverReady(*this)) return list;
    const double a = info.inverseTransformX(rect.x), b = info.inverseTransformX(rect.x + rect.width);
    const double c = info.inverseTransformY(rect.y), d = info.inverseTransformY(rect.y + rect.height);
    // A reversed axis or orientation swaps the converted edges, so they are put in order before
    // the comparison.
    const double left = std::min(a, b), right = std::max(a, b), bottom = std::min(c, d), top = std::max(c, d);
    for (size_t k = 0; k < binRectangles_->size(); ++k) {
        const std::array<double, 4>& r = (*binRectangles_)[k];
        // Overlap is enough, the bar need not lie inside; touching edges do not count.
        if (!(r[0] < right && r[1] > left && r[2] < top && r[3] > bottom)) continue;
        PropertyList record = hoverInfoForRectangle(int64_t(k), rect, scale, info);
        // Command, state of the command and rectangle together, as in "12 - 3 - 7". A change of
        // the command gives its bars new serials.
        record.set("Serial", PropertyList::string(std::to_string(serialNumber()) + " - " +
                                                  std::to_string(changeCount()) + " - " + std::to_string(k)));
        list.push(std::move(record));
    }
    return list;
}

// ---- clicks and menus ----

bool KRHistogramCommand::lineIsHitNear(_Point2D point, const VQ1DAdezDrawingInfo& info) const {
    return cachedPlot_ && plotIsHitNear(*cachedPlot_, point, info, kLineHitDistance, lineStyle_->lineStyleSpecified());
}

// Opens the mini panel when the click is near the line of the last drawing. Permission is asked
// for after the hit is certain, so clicks elsewhere do not trouble the document.
bool KRHistogramCommand::handleDoubleClickAtScale(_Point2D point, double) {
    const InfoPtr& info = lastInfo();
    if (!info || !cachedPlot_ || !lineIsHitNear(point, *info)) return false;
    KRDocumentLink* doc = document();
    if (!doc || !doc->allowInteractiveChangeFor(this, PropertyList::dictionary({{"Change", PropertyList::string("Mini Panel")}})))
        return false;
    return KRMiniPanel::connectToInput(this, PropertyList());
}

// Takes the number of a bin, not the index of a rectangle, and collects the rows in the order of
// the kept values.
void KRHistogramCommand::selectRowsBehindBin(int64_t bin, bool extend) {
    if (!bins_) return;
    const std::vector<int32_t>& binOf = bins_->binOfValue;
    // The lists are read with one index; different lengths are reported before any row is
    // selected.
    if (binOf.size() != cachedLocationOfValues_.size()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    std::vector<int64_t> rows;
    for (size_t i = 0; i < binOf.size(); ++i)
        if (binOf[i] == bin) rows.push_back(cachedLocationOfValues_[i]);
    // An empty bin leaves the current selection alone, and the call to front below needs at least
    // one row.
    if (rows.empty()) return;
    KRDocumentLink* doc = document();
    if (KRDataTableLink* table = doc ? doc->table() : nullptr) {
        table->selectRowNumbersExtendSelection(rows, extend);
        table->scrollDataRowToVisible(rows.front());
    }
}

// Returns whether the point belongs to the histogram. The menu is untouched until that is settled,
// so a miss leaves it as it was.
bool KRHistogramCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D p) {
    const InfoPtr& info = lastInfo();
    if (!info) return false;
    const double xd = info->inverseTransformX(p.x), yd = info->inverseTransformY(p.y);
    if (!std::isfinite(xd) || !std::isfinite(yd)) return false;
    KRDocumentLink* doc = document();
    const bool mayChange = doc && doc->allowInteractiveChangeFor(this, PropertyList());
    std::optional<int64_t> rectangle;
    // Where bar rectangles exist they alone decide, and a click beside them is a miss even close
    // to the line. The line is tested for a histogram without them.
    if (binRectangles_) {
        for (size_t k = 0; k < binRectangles_->size() && !rectangle; ++k) {
            const std::array<double, 4>& r = (*binRectangles_)[k];
            if (r[0] < xd && xd < r[1] && r[2] < yd && yd < r[3]) rectangle = int64_t(k);
        }
        if (!rectangle) return false;
    } else if (!lineIsHitNear(p, *info)) {
        return false;
    }
    // Separates these items from those already in the menu, without a separator at the top or two
    // in a row.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    std::string title = VQDrawingText::substituteSymbols(legendName());
    if (title.empty()) {
        KRColumnLink* column = data_->selectedColumn();
        title = "Histogram of " + (column ? column->displayNameForToken() : std::string());
    }
    // The legend sample, 18 × 14, is the item's picture and the scratch lines' icon.
    std::shared_ptr<VQDrawingGroup> icon = drawLegendInto(VQRect{0, 0, 18, 14}, info.get(), 1, PropertyList::dictionary());
    // An empty sample counts as no icon, both for the menu item and for the scratch lines.
    if (icon && icon->isEmpty()) icon.reset();
    auto item = platform::MenuItem::createWithAction(title, this, "selectThisCommand:");
    if (icon) item->setRepresentedObject(std::any(icon));
    auto columns = std::make_shared<platform::Menu>();
    columns->setTitle(title);
    addColumnSelectedToContextMenu(*columns);
    item->setSubmenu(columns);
    menu.addItem(item);
    // Needs a bar under the pointer and a map to rows; a document with a command line does not get
    // the item.
    if (rectangle && !cachedLocationOfValues_.empty() && !(doc && doc->commandLine())) {
        auto rows = platform::MenuItem::createWithAction("Select Rows in bin", this, "selectRowsBehindBin:");
        // The tag carries the bin number to performAction, which passes it on to
        // selectRowsBehindBin.
        rows->setTag(int((*binRectangleNumber_)[size_t(*rectangle)]));
        menu.addItem(rows);
    }
    if (mayChange)
        if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->addToContextMenuWithTitle(menu, "Line Style");
    // The statistics the histogram has, offered to the scratch pad.
    if (!parameterList_.empty()) {
        PropertyList lines = PropertyList::array();
        for (const std::string& name : parameterList_) {
            const std::optional<double> value = parameterByName(name);
            // Statistics without a value are left out here, while the copies keep their place with
            // NaN.
            if (!value) continue;
            const std::string shown = plainText(*value);
            // The line is the bare number and the description puts the name before it, as in
            // "Median - 4.5".
            lines.push(PropertyList::dictionary(
                {{"Line", PropertyList::string(shown)}, {"Description", PropertyList::string(name + " - " + shown)}}));
        }
        if (lines.size() > 0) KRAmbrelScratch::addListToScratch(lines, icon ? std::any(icon) : std::any());
    }
    return true;
}

// ---- copies ----

std::string KRHistogramCommand::statisticsHeader() {
    std::string text;
    // The tab goes before each name but the first, so the row has no trailing tab and pastes into
    // as many columns as there are names.
    for (const std::string& name : statisticNames()) text += (text.empty() ? "" : "\t") + name;
    return text + "\n";
}

// Reads the statistics as they stand; copyStatistics and appendStatistics bring them up to date
// before they call it.
std::string KRHistogramCommand::statisticsString() {
    std::string text;
    bool first = true;
    for (const std::string& name : statisticNames()) {
        // A missing statistic is written as NaN rather than skipped, so that the values stay under
        // their names in the header.
        text += (first ? "" : "\t") + plainText(parameterByName(name).value_or(NAN));
        first = false;
    }
    return text + "\n";
}

// Text alone, because the names have no column data of their own.
void KRHistogramCommand::copyStatisticsHeader() { putOnPasteboard(statisticsHeader(), std::nullopt); }

namespace {

// The scratch gets its lines without the newline that the pasteboard texts end with. One newline
// is removed, and an empty text stays empty.
std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

void KRHistogramCommand::appendStatisticsHeader() { KRAmbrelScratch::addToScratch(withoutLineEnd(statisticsHeader())); }

void KRHistogramCommand::appendStatistics() {
    computeStatistics();
    KRAmbrelScratch::addToScratch(withoutLineEnd(statisticsString()));
}

// Offers the same row twice: as tab-separated text, and as one column per statistic with a single
// entry, named after it.
void KRHistogramCommand::copyStatistics() {
    computeStatistics();
    PropertyList columns = PropertyList::array();
    for (const std::string& name : statisticNames())
        columns.push(textColumnEntry(name, {plainText(parameterByName(name).value_or(NAN))}));
    putOnPasteboard(statisticsString(), columns);
}

// Writes two lists side by side as text and as named columns. Any missing list or name is reported
// and leaves the pasteboard unchanged.
void KRHistogramCommand::addToClipboardColumnNameColumnName(const std::vector<double>* first,
                                                            const std::string* firstName,
                                                            const std::vector<double>* second,
                                                            const std::string* secondName) {
    if (!first || !firstName || !second || !secondName) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    // The shorter list sets the number of rows, so neither is read past its end.
    const size_t n = std::min(first->size(), second->size());
    std::string text;
    std::vector<std::string> a, b;
    for (size_t i = 0; i < n; ++i) {
        a.push_back(VQAsciiFormat::formatG((*first)[i], 6));
        b.push_back(VQAsciiFormat::formatG((*second)[i], 6));
        text += a.back() + "\t" + b.back() + "\n";
    }
    PropertyList columns = PropertyList::array();
    columns.push(textColumnEntry(*firstName, a));
    columns.push(textColumnEntry(*secondName, b));
    putOnPasteboard(text, columns);
}

void KRHistogramCommand::copyHistogram() {
    if (!bins_ || !bins_->counts) return;
    const int32_t type = barType_->whichTagSelected();
    // The smooth type has no bins to copy and gets a message; a histogram without bars ends
    // silently below, as binLocations returns nothing for it.
    if (type == kSmooth) {
        VQMessageCenter::addMessage("Not implemented yet for the smooth histogram");
        return;
    }
    const std::optional<std::vector<double>> at = binLocations(), values = binValues();
    if (!at || !values) return;
    const std::string location = "Location", value = "Value";
    // The pointers refer to locals, which is enough because the texts are built before the call
    // returns.
    addToClipboardColumnNameColumnName(&*at, &location, &*values, &value);
}

void KRHistogramCommand::appendDataColumns() {
    KRDocumentLink* doc = document();
    // A read-only document gives no table, so nothing is appended and no undo step is opened.
    KRDataTableLink* table = doc && !doc->isReadOnly() ? doc->table() : nullptr;
    if (!table) return;
    // Holds the command until the end of the method, even if adding the columns drops the other
    // references to it.
    auto keep = weak_from_this().lock();
    // Both columns go into one undo step, so a single undo removes them together; the end must
    // follow every start.
    doc->startingAnUndoStream();
    table->appendColumnFromCommand(*this, "Location");
    table->appendColumnFromCommand(*this, "Value");
    doc->endingAnUndoStream();
}

// ---- derived columns ----

std::vector<std::string> KRHistogramCommand::columnNamesExtractedFromCommand() {
    // The names offered must be those that derivedColumnWithName compares with. Without bins none
    // is offered.
    const int32_t type = barType_->whichTagSelected();
    if (type == kSmooth || type == kNoBars) return {};
    return {"Location", "Value"};
}

KRDerivedColumn::Info KRHistogramCommand::derivedColumnInfoForName(const std::string& name) {
    // Decided from the settings and the data rather than from bins_, so the answer does not wait
    // for the bins to be computed.
    const bool calendar = spacing_->whichTagSelected() == 5 || (spacing_->whichTagSelected() == 1 && dataIsDates());
    return KRDerivedColumn::Info{"Number", name == "Location" && calendar};
}

std::optional<KRDerivedColumn> KRHistogramCommand::derivedColumnWithName(const std::string& name) {
    // Another thread waits for a running request; only a request from inside it is circular.
    auto answer = derivedDataGuard_.run([&]() -> std::optional<KRDerivedColumn> {
        // Content first, then bins, then the numbers: the lists below are read from bins_ and
        // would otherwise describe earlier settings.
        updateContentXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
        updateBins();
        const std::optional<std::vector<double>> numbers =
            name == "Location" ? binLocations() : name == "Value" ? binValues() : std::nullopt;
        // No bins to offer is answered with no column; an unknown name on a histogram with bins
        // gets an empty column instead.
        if (!bins_ || !bins_->counts || columnNamesExtractedFromCommand().empty()) return std::nullopt;
        KRDerivedColumn column;
        if (!numbers) return column;
        const uint64_t n = numbers->size();
        column.values = VQDoubleArrayContainer::createArrayOfLength(n);
        column.mask = VQCharacterArrayContainer::createArrayOfLength(n);
        std::copy(numbers->begin(), numbers->end(), column.values->mutableDoublePointer());
        // The mask is 1 for all entries, including locations that are NaN.
        std::fill_n(column.mask->mutableCharPointer(), n, char(1));
        // Taken from the bins just built; values are plain numbers even when the locations are
        // dates.
        column.isDate = name == "Location" && bins_->kind == KRHistogramBins::Kind::Calendar;
        return column;
    });
    // There are two levels of missing here. No answer from the guard means a circular request; an
    // answer that holds no column is passed on as it is.
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}

// ---- gear menu ----

std::shared_ptr<platform::Menu> KRHistogramCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // The items are enabled by hand below, and automatic enabling would override that.
    menu->setAutoenablesItems(false);
    const int32_t type = barType_->whichTagSelected();
    // The same conditions under which binLocations and binValues return lists, so the two items
    // are not offered in vain.
    const bool binsToExport = bins_ && bins_->counts && type != kSmooth && type != kNoBars;
    auto add = [&](const char* title, const char* action, bool enabled) {
        // A disabled item also has no target.
        auto item = platform::MenuItem::createWithAction(title, enabled ? this : nullptr, action);
        item->setEnabled(enabled);
        menu->addItem(item);
        return item;
    };
    add("Copy histogram information as columns", "copyHistogram:", binsToExport);
    add("Extract histogram data as columns", "appendDataColumns:", binsToExport);
    menu->addItem(platform::MenuItem::separatorItem());
    const bool values = cache_.values.has_value();
    add("Copy current statistics header", "copyStatisticsHeader:", values)
        ->setToolTip("Copy the names of the statistic entries (copied by the next menu entry)");
    add("Copy current statistics", "copyStatistics:", values);
    menu->addItem(platform::MenuItem::separatorItem());
    add("Append statistics header to scratch", "appendStatisticsHeader:", values);
    add("Append current statistics to scratch", "appendStatistics:", values);
    menu->addItem(platform::MenuItem::separatorItem());
    commonEndToContextMenu(*menu);
    return menu;
}

void KRHistogramCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // The strings must match those given to the menu items exactly. An action not listed here goes
    // to the base class.
    if (action == "copyHistogram:") copyHistogram();
    else if (action == "appendDataColumns:") appendDataColumns();
    else if (action == "copyStatisticsHeader:") copyStatisticsHeader();
    else if (action == "copyStatistics:") copyStatistics();
    else if (action == "appendStatisticsHeader:") appendStatisticsHeader();
    else if (action == "appendStatistics:") appendStatistics();
    else if (action == "selectRowsBehindBin:") selectRowsBehindBin(sender.tag(), platform::EventQueue::currentModifiers().shift);
    else if (action == "selectThisCommand:") {
        // Outside a drawing there is nothing to select in, and the action does nothing.
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else
        KRDrawingCommand::performAction(action, sender);
}

// ---- bar-type pictures ----

std::string KRHistogramCommand::barTypeImageName(int32_t barType) {
    return "KRHistogramBarType-" + std::to_string(barType);
}

// The pictures are kept for all histograms together. The lock is held while one is drawn, so two
// threads cannot draw or store the same picture at once.
std::shared_ptr<VQDrawingGroup> KRHistogramCommand::barTypePicture(int32_t barType) {
    static std::mutex lock;
    static std::map<int32_t, std::shared_ptr<VQDrawingGroup>> pictures;
    std::lock_guard<std::mutex> hold(lock);
    if (auto found = pictures.find(barType); found != pictures.end()) return found->second;
    auto picture = drawLegendIntoBarType(VQRectMake(0, 0, 20, 14), barType, false,
                                         VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 1), VQColor::grey(1),
                                         nullptr, nullptr);
    // A failed picture is not stored, so the next request tries again.
    if (picture) pictures[barType] = picture;
    return picture;
}

void KRHistogramCommand::substituteItemsInTypeMenu(platform::Menu& menu) {
    for (const auto& item : menu.items()) {
        // Separators and other items without a positive tag stand for no bar type and stay as they
        // are.
        if (!item || item->tag() <= 0) continue;
        const std::shared_ptr<VQDrawingGroup> picture = barTypePicture(item->tag());
        // Without a picture the item keeps its title, so it does not end up blank.
        if (!picture) continue;
        // The picture is registered under its name before the item refers to that name.
        KRAddMenuPicture(barTypeImageName(item->tag()), 20, 14, picture, nullptr);
        item->setImageName(barTypeImageName(item->tag()));
        item->setTitle("");
    }
}

// ---- the mini panel ----

void KRHistogramCommand::connectToMiniViewArgument(KRMiniPanel& panel, const PropertyList&) {
    // Releases the controls of an earlier panel first, so the inputs are not left tied to views
    // that are about to be replaced.
    disconnectFromMiniView();
    MiniViews views;
    views.lineStyle = std::make_shared<platform::PopUpButton>();
    views.barType = std::make_shared<platform::PopUpButton>();
    KRMenuDescriptionFillPopUp(*views.barType, *barTypeMenu());
    // Runs once the menu is filled, since it works on the items present, and before the pop-up is
    // connected.
    substituteItemsInTypeMenu(*views.barType->menu());
    views.stepSize = std::make_shared<platform::TextField>();
    views.widthField = std::make_shared<platform::TextField>();
    views.widthSlider = std::make_shared<platform::Slider>();
    // If there is no controller for the line type its pop-up stays empty and unconnected;
    // disconnectFromMiniView makes the same test.
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) {
        type->copyMenuItemsInto(*views.lineStyle->menu());
        KRLineStyleInputController::substituteItemsInLineMenu(views.lineStyle->menu().get());
        type->connectToMini(views.lineStyle);
    }
    barType_->connectToMini(views.barType);
    stepSize_->connectToMiniField(views.stepSize);
    widthField_->connectToMiniField(views.widthField);
    widthSlider_->connectToMiniSlider(views.widthSlider);
    // The step size, the kernel width's slider or its field share a line: the tab shows one.
    using KRMiniPanelLines::line;
    views.view = KRMiniPanelLines::stack(
        {line("Line", views.lineStyle), line("Bars", views.barType),
         KRMiniPanelLines::overlaid({line("Step", views.stepSize), line("Width", views.widthSlider),
                                     line("Width", views.widthField)})});
    // The views are stored before the two updates, and the panel is given the stored view because
    // the local one has been moved from.
    miniViews_ = std::move(views);
    updateMiniTab();
    updateLineView();
    panel.showViewForController(miniViews_->view, this, "Histogram");
}

// Undoes the connections made above, input by input, before the views are let go. Without a panel
// it does nothing, so repeated calls are harmless.
void KRHistogramCommand::disconnectFromMiniView() {
    if (!miniViews_) return;
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(nullptr);
    barType_->connectToMini(nullptr);
    stepSize_->connectToMiniField(nullptr);
    widthField_->connectToMiniField(nullptr);
    widthSlider_->connectToMiniSlider(nullptr);
    miniViews_.reset();
}

// ---- sliders ----

VQBoundingRange KRHistogramCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // The input is recognised by identity: the bar width is a fraction from 0 to 1, anything else
    // is treated as the step.
    if (&input == spacedBarWidth_.get()) return VQBoundingRangeCreate(0, 1);
    const int64_t count = cache_.values ? int64_t(cache_.values->Length()) : 0;
    // A rough number of bins for the data: 10 values give 4, 50 give 5, 999 give 99, and from 1000
    // on it is 100.
    const double m = count >= 1000 ? 100 : std::max(4.0, std::floor(double(count) / 10));
    if (spacing_->whichTagSelected() == 4) {
        // With logarithmic bins the step is a factor. The cube root as upper end means that three
        // steps still cover the range: from 1 to 1000 the slider ends at 10. Limits without a
        // finite logarithm of their ratio fall back to 1 to 10.
        const double top = std::pow(xmaxAfterCrop_ / xminAfterCrop_, 1.0 / 3);
        return std::isfinite(std::log(xmaxAfterCrop_ / xminAfterCrop_)) ? VQBoundingRangeCreate(1, top)
                                                                         : VQBoundingRangeCreate(1, 10);
    }
    // The step for m bins, rounded to a power of ten: a range of 30 with m = 5 gives 6, which
    // becomes 10.
    double e = std::pow(10, std::round(std::log10((xmaxAfterCrop_ - xminAfterCrop_) / m)));
    // Equal limits give a logarithm of minus infinity and so a power of 0; 1 keeps the slider from
    // collapsing to no length.
    if (e == 0 || !std::isfinite(e)) e = 1;
    const std::optional<double> step = stepSize_->number();
    const double g = step && std::isfinite(*step) && *step != 0 ? std::fabs(*step) : e;
    // Spans both the suggested and the current step. With e = 10 and no step set it runs from 2 to
    // 40; a step of 0.5 lowers the start to 0.1, so the current value stays within reach.
    return VQBoundingRangeCreate(0.2 * std::min(g, e), 4 * std::max(g, e));
}

double KRHistogramCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                               const VQBoundingRange& range, double v) {
    // Snaps to multiples of 0.05: a proposed 0.37 gives 7.4, rounded to 7, and so 0.35.
    if (&input == spacedBarWidth_.get()) return std::round(20 * v) * 0.05;
    // Factors near 1 differ in their later digits: 1.052 would become 1.1 with two digits, a much
    // coarser step, while four keep it.
    const int digits = spacing_->whichTagSelected() == 4 && range.maxR / range.minR < 100 ? 4 : 2;
    return VQNumberFormatter::createWithSignificantDigits(digits)->valueAfterConversion(v);
}
