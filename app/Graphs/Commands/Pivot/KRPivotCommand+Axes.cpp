// What the pivot command answers the graph before it lays out its axes: the
// category axis (x for bar types below 10, else y), categories, dates or
// integers on each axis, and the ranges the bars need.
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotStatistics.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// None until there is data to draw, which is different from an empty list: categoryRange() gives
// no range for either, and asList() passes none on as none.
std::optional<std::vector<std::string>> KRPivotCommand::categories() const {
    if (!dataToDraw_) return std::nullopt;
    return dataToDraw_->shownCategories();
}

std::optional<std::vector<std::string>> KRPivotCommand::valueNames() const {
    if (!dataToDraw_) return std::nullopt;
    return dataToDraw_->shownValueNames();
}

// The tag's tens choose the direction and its units the kind of bar: 2 stands along x and 12 along
// y, while valueRange() reduces both to 2.
bool KRPivotCommand::categoriesAlongX() const { return barType_->whichTagSelected() <= 9; }

namespace {
// With tag 1 the series come from the rows, so the columns supply the categories; with another tag
// it is the other way round. Every category-side question below has to pick its side through this.
bool seriesPerRow(const KRMenuInputController& columnsOrRows) { return columnsOrRows.whichTagSelected() == 1; }
}  // namespace

// True only when the category side is grouped and its grouping has a width, that is, when the
// categories are numeric intervals that could also stand at their values.
bool KRPivotCommand::categorySideHasWidth() const {
    const std::optional<KRPivotGrouping>& grouping = seriesPerRow(*columnsOrRows_) ? columnsQuantized_ : rowsQuantized_;
    return grouping && grouping->width.has_value();
}

bool KRPivotCommand::categorySideAreCategories() const {
    return (seriesPerRow(*columnsOrRows_) ? columnSide_ : rowSide_).areCategories->selected();
}

// The check box of the category side counts only when its grouping has a width. Without one the
// axis shows categories whatever the box says. yIsCategories() mirrors this, so at most one of the
// two is true.
bool KRPivotCommand::xIsCategories() const {
    if (!categoriesAlongX()) return false;
    return categorySideHasWidth() ? categorySideAreCategories() : true;
}

bool KRPivotCommand::yIsCategories() const {
    if (categoriesAlongX()) return false;
    return categorySideHasWidth() ? categorySideAreCategories() : true;
}

// Dates need both numeric label values and a date version of the data, and the user must not have
// asked for plain categories. The axis that carries the values never becomes a date axis through
// this command.
bool KRPivotCommand::xUsesDateAxis() const {
    if (!categoriesAlongX() || !dataToDraw_ || !dataToDraw_->labelValues || !dataToDraw_->dateVersion) return false;
    return !categorySideAreCategories();
}

bool KRPivotCommand::yUsesDateAxis() const {
    if (categoriesAlongX() || !dataToDraw_ || !dataToDraw_->labelValues || !dataToDraw_->dateVersion) return false;
    return !categorySideAreCategories();
}

namespace {
std::optional<platform::PropertyList> asList(const std::optional<std::vector<std::string>>& texts) {
    if (!texts) return std::nullopt;
    platform::PropertyList::Array items;
    for (const std::string& text : *texts) items.push_back(platform::PropertyList::string(text));
    return platform::PropertyList::array(std::move(items));
}
}  // namespace

std::optional<platform::PropertyList> KRPivotCommand::xCategoryInfo() const {
    return categoriesAlongX() ? asList(categories()) : std::nullopt;
}

std::optional<platform::PropertyList> KRPivotCommand::yCategoryInfo() const {
    return categoriesAlongX() ? std::nullopt : asList(categories());
}

// Text columns have a statistics menu of their own, and without a value column only the count menu
// applies. The menu must match the column, since the tags of the other menus may be left from an
// earlier choice.
bool KRPivotCommand::countsRowsOrValues() const {
    using namespace KRPivotStatistics;
    const KRColumnLink* column = values_->selectedColumn();
    if (!column) return countValueType_->whichTagSelected() == kCount;
    const int32_t tag = column->isStringColumn() ? textValueType_->whichTagSelected() : valueType_->whichTagSelected();
    return tag == kCount || tag == kDistinct;
}

// Whole numbers concern the axis the values are read on, so the test is the opposite of the
// category direction.
bool KRPivotCommand::xWantsIntegerAxis() const { return !categoriesAlongX() && countsRowsOrValues(); }
bool KRPivotCommand::yWantsIntegerAxis() const { return categoriesAlongX() && countsRowsOrValues(); }

// The sign is dropped and the size capped at 50: -0.5 gives 0.5, 80 gives 50, and an unreadable
// number gives 0.9. Zero passes through, and computeBarGraphObjectForScale() then draws nothing.
double KRPivotCommand::combineWidthValue() const {
    const double w = combinedWidth_->number().value_or(NAN);
    return std::isfinite(w) ? std::fmin(std::fabs(w), 50.0) : 0.9;
}

double KRPivotCommand::betweenBarsValue() const {
    const double v = betweenBars_->number().value_or(NAN);
    return std::isfinite(v) ? v : 0.0;
}

VQBoundingRange KRPivotCommand::valueRange(bool linear) const {
    if (!dataToDraw_) return VQBoundingRangeCreateInvalid();
    const int32_t t = barType_->whichTagSelected() % 10;
    // Types 2, 3, 12 and 13 pile their values up, so their range must come from the running totals
    // instead of the single values.
    const bool stacked = t == 2 || t == 3;
    const double min = stacked ? dataToDraw_->minCumulative : dataToDraw_->min;
    const double max = stacked ? dataToDraw_->maxCumulative : dataToDraw_->max;
    if (!std::isfinite(min) || !std::isfinite(max)) return VQBoundingRangeCreateInvalid();
    // A linear axis takes in the zero line below positive values: 3 to 8 becomes 0 to 8, while -2
    // to 8 stays as it is.
    if (linear) return VQBoundingRangeCreate(std::fmin(min, 0.0), max);
    // A logarithmic axis cannot reach zero, so the range starts at posMin instead of min, and
    // there is no range when the maximum lies below it.
    const double positive = dataToDraw_->posMin;
    if (!std::isfinite(positive) || max < positive) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(positive, max);
}

VQBoundingRange KRPivotCommand::categoryRange(bool linear) const {
    if (!dataToDraw_) return VQBoundingRangeCreateInvalid();
    const double g = positionOffsetValue();
    double w = barType_->whichTagSelected() == 13 ? 0.0 : combineWidthValue();
    const bool shownAsCategories = categoriesAlongX() ? xIsCategories() : yIsCategories();
    // Category i is centred on i, so four categories with width 0.9 and offset 0 reach from 0.55
    // to 4.45. On a logarithmic axis the same bars reach from 10^-0.45 to 10^3.45.
    double first = 1, last = 1;
    if (shownAsCategories) {
        const std::optional<std::vector<std::string>> names = categories();
        if (!names || names->empty()) return VQBoundingRangeCreateInvalid();
        last = double(names->size());
        // On a logarithmic axis category i stands at 10^(i − 1).
        if (!linear) return VQBoundingRangeCreate(std::pow(10.0, first - 1 + g - w / 2), std::pow(10.0, last - 1 + g + w / 2));
    } else {
        const auto& values = dataToDraw_->labelValues;
        if (!values || values->length() == 0) return VQBoundingRangeCreateInvalid();
        // Only the two end values are read, so the range covers the ones between them only if the
        // label values ascend.
        first = values->valueAtIndex(0);
        last = values->valueAtIndex(uint64_t(values->length() - 1));
        // The combined width is a fraction of one interval here: intervals of 10 with 0.9 make
        // bars 9 wide, so values from 5 to 45 with offset 0 give 0.5 to 49.5.
        w *= dataToDraw_->width.value_or(1.0);
        if (!linear) {
            // Numeric categories stand at their values: keep the lower end positive.
            const double low = first + g - w / 2, high = last + g + w / 2;
            if (low > 0) return VQBoundingRangeCreate(low, high);
            if (first > 0) return VQBoundingRangeCreate(first, high);
            return VQBoundingRangeCreateInvalid();
        }
    }
    return VQBoundingRangeCreate(first + g - w / 2, last + g + w / 2);
}

// The x range is the categories' or the values', depending on the bar direction;
// valueRangeXLinearYLinear() answers with the other one for y. Each looks only at the scale of its
// own axis.
VQBoundingRange KRPivotCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    return categoriesAlongX() ? categoryRange(xLinear) : valueRange(xLinear);
}

VQBoundingRange KRPivotCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    return categoriesAlongX() ? valueRange(yLinear) : categoryRange(yLinear);
}
