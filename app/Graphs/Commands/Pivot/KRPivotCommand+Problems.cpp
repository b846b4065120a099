// Why the pivot draws less than it was asked, beyond a value column without
// a number: a setting written as a number or list that cannot be read (it
// stands at its default), a bin width of 0, and a series whose every group's
// statistic has no finite value (its bars are left out).
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// The reasons are tried in a fixed order and the first text found is the one returned, so a pivot
// that has no numbers at all says so before any complaint about a bin width. An empty result means
// that none of the three checks found anything to explain.
std::optional<std::string> KRPivotCommand::drawingProblem() const {
    if (std::optional<std::string> why = noNumbersExplanation()) return why;
    if (std::optional<std::string> why = unreadableSetting()) return why;
    return seriesWithoutValues();
}

// Checks the number settings of one side. Text columns, date columns and an empty selector are not
// grouped by these settings, so an unreadable entry left in them is not reported.
std::optional<std::string> KRPivotCommand::sideProblem(const Side& side, KRColumnSelectorController& column,
                                                       const std::string& name) const {
    const KRColumnLink* grouped = column.selectedColumn();
    if (!grouped || grouped->isStringColumn() || grouped->isDateColumn()) return std::nullopt;
    const int32_t option = side.numberOption->whichTagSelected();
    // The tags are those of the numberOption menu filled in createSide: 7 reads the typed list, 2
    // to 4 read the bin width, and the others use neither, so they end the check on the next line.
    if (option == 7) return KRSettingProblem(*side.numberSpecifiedList, name + " list");
    if (option < 2 || option > 4) return std::nullopt;
    if (std::optional<std::string> why = KRSettingProblem(*side.numberBinWidth, name + " bin width")) return why;
    const std::optional<double> width = side.numberBinWidth->number();
    // This catches a width that can be read but not used, such as "0". Logarithmic bins (4) are
    // excluded: for them only the readability test above applies.
    if (option < 4 && width && (*width == 0 || !std::isfinite(*width)))
        return "The " + name + " bin width must be a finite number other than 0: the bins are 1 wide";
    return std::nullopt;
}

std::optional<std::string> KRPivotCommand::unreadableSetting() const {
    if (std::optional<std::string> why = sideProblem(rowSide_, *rows_, "row")) return why;
    if (std::optional<std::string> why = sideProblem(columnSide_, *columns_, "column")) return why;
    // The percentile matters only while that statistic is chosen and there is a value column to
    // take it from; otherwise a bad entry stays unmentioned.
    if (valueType_->whichTagSelected() == KRPivotStatistics::kPercentile && values_->selectedColumn())
        if (std::optional<std::string> why = KRSettingProblem(*pForPercentile_, "percentile")) return why;
    if (std::optional<std::string> why = KRSettingProblem(*combinedWidth_, "combined width of the bars")) return why;
    if (std::optional<std::string> why = KRSettingProblem(*betweenBars_, "space between the bars")) return why;
    return unreadableLook();
}

// The widths and sizes the bars are drawn with, where the choices draw what
// they size: each stands at its default when it cannot be read.
std::optional<std::string> KRPivotCommand::unreadableLook() const {
    // A key that is not registered and a controller of another kind both end as a null pointer
    // here, because setting() returns null for the first and dynamic_cast does for the second.
    const auto number = [this](const char* key) { return dynamic_cast<const KRExpressionInputController*>(setting(key)); };
    const auto* lineStyle = dynamic_cast<const KRLineStyleInputController*>(setting("Line Style"));
    const bool outlined = !lineStyle || lineStyle->lineStyleSpecified();
    // Error bars take their length from a second statistic per cell, so without secondValueCache_
    // their size has no effect and is not checked.
    const bool errors = errorStyle_->whichTagSelected() != 1 && secondValueCache_ != nullptr;
    const bool patterns = styleTag() == kPattern;
    const auto* patternSize = dynamic_cast<const KRMenuInputController*>(setting("Pattern Size"));
    const bool exactPatterns = patterns && patternSize && patternSize->whichTagSelected() == 10;
    // A size that the present choices do not draw is passed as a null pointer in its pair, which
    // keeps its name and position in the list.
    return KRSettingProblem({{outlined ? number("Line Width") : nullptr, "line width"},
                             {errors ? number("Error Bar Size") : nullptr, "size of the error bars"},
                             {patterns ? number("Pattern Line Width") : nullptr, "line width of the patterns"},
                             {exactPatterns ? number("Pattern Size Exactly") : nullptr, "size of the patterns"}});
}

std::optional<std::string> KRPivotCommand::seriesWithoutValues() const {
    // With fewer than two series there is no single series to point out beside others that are
    // drawn.
    if (!dataToDraw_ || dataToDraw_->entries.size() < 2 || !values_->selectedColumn()) return std::nullopt;
    for (const KRPivotSeries& series : dataToDraw_->entries) {
        if (!series.numbers || series.numbers->length() == 0) continue;
        const double* v = series.numbers->constDoublePointer();
        bool any = false;
        // The scan stops at the first finite value, since one drawable group is enough to clear
        // the series. Empty series were skipped above, so any stays false only where there are
        // values and none is finite.
        for (int64_t j = 0; j < series.numbers->length() && !any; ++j) any = std::isfinite(v[j]);
        if (!any)
            return "No group of the series \"" + series.categoryLabel.value_or("") + "\" has a finite value of \"" +
                   values_->selectedColumn()->name() + "\", so its bars are left out";
    }
    return std::nullopt;
}
