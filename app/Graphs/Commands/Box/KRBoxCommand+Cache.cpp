// The box plot's groups read from its columns (only when a column, the mask
// or the labels changed), the label cache of a text location column, and the
// cache cycle that adds histograms, kernel densities or intervals by type.
#include <algorithm>
#include <set>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {

// Decides when the box plot's groups must be rebuilt and adds the numbers that the chosen box type
// is drawn from. updateValues compares the serials of the value column, the location column and
// the mask with those of the last build, and only a difference there or in the labels makes it
// fill groups_ again. updateCacheXLinearYLinear calls it first and then works on the entries of
// groups_, so that order matters. Text locations go through labelCache_, which
// updateCategoryStrings keeps. All problems end in one error explanation, where a problem of the
// groups outranks an unreadable setting.
bool isText(const KRColumnLink* c) { return c && c->isStringColumn() && !c->isNumberColumn(); }

}  // namespace

// Returns true only when the label cache was rebuilt or dropped, which updateValues takes as a
// reason to build the groups again. With a location column that is not text it returns false and
// leaves the cache as it is.
bool KRBoxCommand::updateCategoryStrings() {
    KRColumnLink* location = locations_->selectedColumn();
    if (!isText(location)) return false;
    KRColumnLink* labelColumn = stringValues_->selectedColumn();
    KRColumnLink* displayColumn = displayStringValues_->selectedColumn();
    const int64_t cSer = KRSelectedColumnSerial(*stringValues_), dSer = KRSelectedColumnSerial(*displayStringValues_);
    // Both serials must match, because a new display column changes the shown strings even when
    // the labels stay the same.
    if (labelCache_ && labelCache_->labelSerial == cSer && labelCache_->displaySerial == dSer) return false;
    // Without a label column the cache is dropped. Only the call that drops it reports a change;
    // the next one finds nothing to drop and returns false.
    if (!labelColumn) {
        const bool had = labelCache_.has_value();
        labelCache_.reset();
        return had;
    }
    LabelCache cache;
    cache.labelSerial = cSer;
    cache.displaySerial = dSer;
    std::set<std::string> seen;
    const int64_t count = labelColumn->howManyEntries();
    for (int64_t row = 0; row < count; ++row) {
        const std::optional<std::string> text = labelColumn->stringVersionForRow(row);
        // Only the first row with a given text counts, and missing or empty texts are skipped.
        // Rows holding b, a, b and an empty text give the labels b, a in that order.
        if (!text || text->empty() || !seen.insert(*text).second) continue;
        cache.labels.labels.push_back(*text);
        std::optional<std::string> shown;
        // The display string comes from the row where the label first appeared. If the display
        // column is too short or has no text there, the label itself is shown, so both lists keep
        // the same length.
        if (displayColumn && row < displayColumn->howManyEntries()) shown = displayColumn->stringVersionForRow(row);
        cache.labels.displayStrings.push_back(shown ? *shown : *text);
    }
    labelCache_ = std::move(cache);
    return true;
}

// Refreshes the cache before reading it, so a caller need not run updateValues first. The labels
// are returned as a copy.
std::optional<std::vector<std::string>> KRBoxCommand::theCategoryStrings() {
    updateCategoryStrings();
    if (!labelCache_) return std::nullopt;
    return labelCache_->labels.labels;
}

bool KRBoxCommand::updateValues() {
    KRColumnLink* valueColumn = values_->selectedColumn();
    KRColumnLink* locationColumn = locations_->selectedColumn();
    const int64_t sv = KRSelectedColumnSerial(*values_), sl = KRSelectedColumnSerial(*locations_);
    // The value -1 marks the absence of a mask, so that defining or removing one also counts as a
    // change.
    const int64_t sm = mask_->maskIsDefined() ? mask_->serialNumber() : -1;
    // The label check runs only when all three serials match, since the && stops at the first
    // difference. That is why the text branch below calls updateCategoryStrings again.
    if (sv == serialValue_ && sl == serialLocations_ && sm == serialM_ && !updateCategoryStrings()) {
        // With unchanged input, a cache that was marked invalid is simply marked valid again, and
        // that one call returns true.
        if (cacheValid_) return false;
        cacheValid_ = true;
        return true;
    }
    // Must be read before the reset below clears the flag; the early returns answer with it too.
    const bool wasNotEmpty = cacheIsNotEmpty_;
    propertyTableUpToDate_ = false;
    // Stored before any early return, so a build that ends without groups is not repeated until an
    // input changes.
    serialValue_ = sv;
    serialLocations_ = sl;
    serialM_ = sm;
    clearCachedDrawing();
    cacheValid_ = true;
    cacheIsNotEmpty_ = false;
    groups_ = KRBoxGroups();
    hasValueLists_ = false;
    overall_ = OverallCache();
    histogramRanges_ = KRBoxHistogramRanges();
    setErrorExplanation(std::nullopt);
    if (!valueColumn) return wasNotEmpty;

    // A row number column used as values counts as no rows, while used as locations it sets no
    // limit. Otherwise the shorter column decides: 10 values with 8 locations give 8 rows.
    int64_t n = valueColumn->isRowNumberColumn() ? 0 : valueColumn->howManyEntries();
    if (locationColumn && !locationColumn->isRowNumberColumn()) n = std::min(n, locationColumn->howManyEntries());
    const KRColumnNumbers numbers = valueColumn->numbersView(n);
    const KRColumnFlags included = valueColumn->includedView(n);
    n = std::min({n, numbers.size(), included.size()});
    std::shared_ptr<VQCharacterArrayContainer> rowMask;
    if (mask_->maskIsDefined()) {
        n = mask_->modifyNumberOfRows(n);
        rowMask = mask_->computeMaskWithLength(n);
        if (!rowMask) {
            hasValueLists_ = locationColumn != nullptr;
            if (hasValueLists_) ++cacheNumberForStatistics_;
            return wasNotEmpty;
        }
        n = std::min(n, rowMask->length());
    }
    // rows only points into numbers, included and rowMask, so these must stay alive until the
    // groups are built.
    KRBoxRows rows{numbers.data(), included.data(), rowMask ? rowMask->constCharPointer() : nullptr, n};

    if (!locationColumn) {
        groups_ = KRBoxGroupsWithoutLocation(rows);
    } else if (isText(locationColumn)) {
        updateCategoryStrings();
        const std::optional<KRColumnUniqueTexts> unique = locationColumn->uniqueTextsView();
        const int64_t indexCount = unique ? unique->indices.size() : 0;
        // Fewer indices than rows would let the grouping read past their end, so the row count is
        // cut to the indices there are, which is 0 when there is no view of the texts.
        if (indexCount < rows.n) {
            VQMessageCenter::seriousErrorMessage("Invalid length.  Column type " + std::string(locationColumn->isDateColumn() ? "Date" : "Text") + ", had " +
                                                 std::to_string(rows.n) + " changed it to " + std::to_string(indexCount));
            rows.n = indexCount;
        }
        groups_ = KRBoxGroupsByCategory(rows, unique ? unique->texts : std::vector<std::string>(),
                                        unique ? unique->indices.data() : nullptr,
                                        labelCache_ ? &labelCache_->labels : nullptr);
    } else {
        const KRColumnNumbers where = locationColumn->numbersView(n);
        const KRColumnFlags whereValid = locationColumn->includedView(n);
        rows.n = std::min({rows.n, where.size(), whereValid.size()});
        // Stays empty for tag 1 of binType_. For other tags it takes the typed width, which is
        // itself empty when it cannot be read.
        std::optional<double> binWidth;
        if (binType_->whichTagSelected() != 1) binWidth = binForLocations_->number();
        groups_ = KRBoxGroupsByLocation(rows, where.data(), whereValid.data(), binWidth);
    }
    hasValueLists_ = locationColumn != nullptr;
    cacheIsNotEmpty_ = !groups_.entries.empty();
    if (hasValueLists_ || cacheIsNotEmpty_) ++cacheNumberForStatistics_;
    // Rows, but not one value to put in a box.
    if (!groups_.errorExplanation && groups_.howManyValues == 0 && rows.n > 0)
        groups_.errorExplanation = KRNoNumbersExplanation(
            rows.n, {valueColumn, locationColumn && !isText(locationColumn) ? locationColumn : nullptr},
            rowMask ? "inside its mask" : "");
    setErrorExplanation(groups_.errorExplanation ? groups_.errorExplanation : unreadableSetting());
    // A rebuild that made no group answers as the cache was before it.
    return cacheIsNotEmpty_ || wasNotEmpty;
}

void KRBoxCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    if (updateValues()) {
        propertyTableUpToDate_ = false;
        // The panel's table shows the new values, as many rows as they have.
        statisticsChanged();
    }
    // The steps from here on run on every call, even when updateValues found nothing new, because
    // bin size, kernel width and the interval settings are not among the serials it compares.
    const int32_t T = boxType();
    if (T == kHistogram || T == kProbabilityHistogram) {
        histogramRanges_ = KRBoxUpdateHistograms(groups_.entries, binSize_->number());
    } else if (T >= kViolin && T <= kSmoothDownCounts) {
        // The test above takes every type from kViolin to kSmoothDownCounts as a kernel kind, so a
        // type constant inserted between them would land here as well.
        const bool counts = T == kViolinCounts || T == kSmoothUpCounts || T == kSmoothDownCounts;
        overall_.pdfMax = KRBoxUpdateKernels(groups_.entries, kernelWidth_->number(), counts, overall_.window);
    } else if (T == kInterval) {
        KRBoxUpdateIntervals(groups_.entries, intervalMethod_->whichTagSelected(), intervalPercent_->number(),
                             overall_.intervals);
    }
    // The numbers of the kind chosen are read here: what cannot be read is said at once.
    if (!groups_.errorExplanation) setErrorExplanation(unreadableSetting());
}

void KRBoxCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) { updateCacheXLinearYLinear(xLinear, yLinear); }

// The cache step clears propertyTableUpToDate_ when the values changed, so the flag can be set
// only after it.
void KRBoxCommand::updateCommandResultNeeded() {
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    // The statistics tables belong to the settings panel; they reload from this cache when shown.
    propertyTableUpToDate_ = true;
}

// A number or list the boxes are drawn with that cannot be read: it stands at its default.
std::optional<std::string> KRBoxCommand::unreadableSetting() const {
    // Only settings that the current choices use are listed, so an unreadable number without
    // effect on the drawing raises no complaint. The conditions mirror those of the build and
    // drawing code and have to change together with them.
    KRColumnLink* where = locations_->selectedColumn();
    KRSettingsInUse used;
    if (!where) used.push_back({location_.get(), "location of the box"});
    // The same condition under which updateValues reads the bin width.
    if (where && !isText(where) && binType_->whichTagSelected() != 1)
        used.push_back({binForLocations_.get(), "bin width of the locations"});
    // Every box stands at its location shifted by the offset, binned or not.
    used.push_back({offsetForBins_.get(), "offset of the bins"});
    used.push_back({width_.get(), "width of the boxes"});
    if (whiskerChoice_->whichTagSelected() == 3) used.push_back({whiskerLocations_.get(), "whisker locations"});
    used.push_back({percentageValues_.get(), "list of percentages"});
    const int32_t T = boxType();
    if (T == kHistogram || T == kProbabilityHistogram) used.push_back({binSize_.get(), "bin size"});
    if (T == kProbabilityHistogram) used.push_back({propMax_.get(), "probability maximum"});
    if (T >= kViolin && T <= kSmoothDownCounts) {
        used.push_back({kernelWidth_.get(), "kernel width"});
        const bool counts = T == kViolinCounts || T == kSmoothUpCounts || T == kSmoothDownCounts;
        used.push_back({counts ? violinCountMax_.get() : violinPDFMax_.get(), "largest value across the box"});
    }
    if (T == kInterval) used.push_back({intervalPercent_.get(), "percentage of the interval"});
    // The markers: outliers beyond the whiskers, every value, or the interval's middle.
    const bool outliers = T == kBoxAndWhisker && whiskerChoice_->whichTagSelected() == 1 && drawOutliers_->selected();
    // Option 3 or point type 1 means that the interval has no middle marker, and then the point
    // size does not matter.
    const bool middle = T == kInterval && intervalPointOption_->whichTagSelected() != 3 && intervalPoint_->whichTagSelected() != 1;
    if (outliers || T == kPoints || middle) used.push_back({pointSize_.get(), "point size"});
    used.push_back({lineWidth_.get(), "line width"});
    return KRSettingProblem(used);
}
