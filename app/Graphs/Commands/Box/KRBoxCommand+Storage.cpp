// The box plot's stored form (older keys converted), what a changed setting
// regroups or only redraws, and the warning for a coverage outside 0 to 1.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// Brings stored settings to the current keys before the base class reads them, and decides what a
// later change makes stale. A change either drops the grouped data through regroup, marks only a
// table or the icon, or is simply passed on to the base class. The caches are only flagged or
// emptied here and not rebuilt. A separate check warns about an interval coverage outside 0 to 1
// without altering the entry.
void copyIfPresent(const platform::PropertyList& from, const char* key, platform::PropertyList& to, const char* as) {
    if (const platform::PropertyList* v = from.get(key)) to.set(as, *v);
}

// A missing key or a value that is not a number answers false. The comparison is exact, which
// suits the small whole menu tags it is used for.
bool holdsNumber(const platform::PropertyList& list, const char* key, double value) {
    const platform::PropertyList* v = list.get(key);
    return v && v->isNumber() && v->asReal() == value;
}

}  // namespace

// ---- stored form ----

platform::PropertyList KRBoxCommand::convertOlderKeys(const platform::PropertyList& stored) {
    platform::PropertyList list = stored;
    // A number under "Fill Style" marks the older flat form. Its parts are gathered into one
    // "Fill" dictionary, and the flat keys stay in the list beside it.
    if (const platform::PropertyList* fillStyle = list.get("Fill Style"); fillStyle && fillStyle->isNumber()) {
        platform::PropertyList fill = platform::PropertyList::dictionary();
        fill.set("Type", *fillStyle);
        copyIfPresent(list, "Fill Color", fill, "Color");
        copyIfPresent(list, "Gradient", fill, "Gradient");
        copyIfPresent(list, "Pattern", fill, "Pattern");
        list.set("Fill", std::move(fill));
    }
    KRMaskInputController::convertOlderEntry(list);
    // The presence of "Violin PDF Max" marks the newer form, whose two maxima must not be
    // overwritten by the older keys.
    if (!list.contains("Violin PDF Max")) {
        copyIfPresent(list, "Violin Max", list, "Violin Count Max");
        copyIfPresent(list, "Probability Maximum", list, "Violin PDF Max");
    }
    // Without an option key it is derived from the method: method 1, percentiles, gives 1
    // (median), and another or missing method gives 2 (mean).
    if (!list.contains("intervalPoint Option")) {
        list.set("intervalPoint Option", platform::PropertyList::integer(holdsNumber(list, "intervalMethod", 1) ? 1 : 2));
        // An older point style of 1 becomes option 3, "No Point", replacing the option just set,
        // and the style moves to 2. So method 1 with point 1 ends as option 3 and point 2.
        if (holdsNumber(list, "intervalPoint", 1)) {
            list.set("intervalPoint Option", platform::PropertyList::integer(3));
            list.set("intervalPoint", platform::PropertyList::integer(2));
        }
    }
    return list;
}

void KRBoxCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) return;
    // Conversion has to come first, since the base class is handed only the converted list.
    KRDrawingCommand::fillFromPropertyListDataFile(convertOlderKeys(list), file);
    propertyTableUpToDate_ = fullTableUpToDate_ = false;
    iconNeedsRedraw_ = true;
}

// ---- changes ----

void KRBoxCommand::regroup() {
    // Drops the groups together with the flags and serials that describe them; resetting only some
    // would let old results pass as current.
    groups_ = KRBoxGroups();
    hasValueLists_ = false;
    cacheIsNotEmpty_ = cacheValid_ = propertyTableUpToDate_ = false;
    serialValue_ = serialLocations_ = serialM_ = -1;
}

void KRBoxCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already in the visited set has dealt with this change, so it stops here instead of
    // going round a dependency loop.
    if (visited.contains(this)) return;
    // Inputs are told apart by address; a null supplier matches none of them.
    auto is = [supplier](const auto& input) { return supplier && supplier == input.get(); };
    const int32_t T = boxType();
    bool regroupValues = is(values_) || is(locations_);
    if (is(intervalPercent_) || is(intervalMethod_)) propertyTableUpToDate_ = false;
    if (is(percentageValues_)) {
        fullTableUpToDate_ = false;
        percentageCache_.reset();
    }
    // The point colours by variable matter only to the points display.
    if ((is(fillVariable_) || is(fillScheme_)) && T != kPoints) return;

    KRColumnLink* locationColumn = locations_->selectedColumn();
    // The bin width matters only with tag 2, "Bins", and a chosen location column.
    if (is(mask_) || is(binType_) ||
        (is(binForLocations_) && binType_->whichTagSelected() == 2 && locationColumn))
        regroupValues = true;
    // The size settings count only under the box type named beside them: a new bin size regroups a
    // histogram but not a box and whisker plot.
    if (is(boxType_) || is(whiskerChoice_) || (T == kProbabilityHistogram && (is(propMax_) || is(binSize_))) ||
        (T == kHistogram && is(binSize_)) || (T == kViolin && (is(kernelWidth_) || is(propMax_))) ||
        (T == kViolinCounts && (is(kernelWidth_) || is(violinCountMax_) || is(violinPDFMax_))))
        regroupValues = true;
    if ((is(stringValues_) || is(displayStringValues_)) && locationColumn && !locationColumn->isNumberColumn())
        regroupValues = true;

    // The icon shows two groups once a location column is chosen, however it was chosen.
    if (is(boxType_) || is(whiskerChoice_) || is(fillType_) || is(xOrY_) || is(lineColor_) || is(lineWidth_) ||
        is(locations_) ||
        is(pointSize_) || is(pointFillColor_) || is(fillScheme_) ||
        (is(colorScheme_) && fillType_->fillStyle().whichTagSelected() == kFillColorScheme) ||
        (T == kPoints && is(pointType_)) ||
        (T == kInterval && (is(intervalLine_) || is(intervalEndCap_) || is(intervalPoint_) || is(intervalPointOption_))))
        iconNeedsRedraw_ = true;
    // The groups are dropped before the change is passed on, so that nothing reacting to it finds
    // the old ones.
    if (regroupValues) regroup();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    DataDrawingCommand::entryChanged(this);
}

void KRBoxCommand::newColumnSelected(KRColumnSelectorController& selector) {
    if (&selector == locations_.get()) iconNeedsRedraw_ = true;
}

void KRBoxCommand::userSelectedANewColumn(KRColumnSelectorController& selector) {
    // The general change handler does not mark the icon for this input, so it is done here.
    if (&selector == fillVariable_.get()) iconNeedsRedraw_ = true;
}

void KRBoxCommand::userChangedStringInNumber(KRNumberInputController& input) {
    if (&input != intervalPercent_.get()) return;
    const double v = input.number().value_or(NAN);
    // An entry that gives no finite number passes without a warning.
    if (!std::isfinite(v) || (v >= 0 && v <= 1)) return;
    std::string text;
    if (input.currentString().find('%') != std::string::npos) {
        text = "Percentage has to be between 0 and 100%";
    } else if (v > 1) {
        char buffer[160];
        // Suggests both ways of writing the number meant: an entry of 90 yields "Either use 0.9 or
        // 90%". The doubled signs in the format print as one.
        std::snprintf(buffer, sizeof buffer, "Percentage has to be between 0 and 100%%.\nEither use %s or %s%%",
                      VQAsciiFormat::formatG(v / 100, 6).c_str(), VQAsciiFormat::formatG(v, 6).c_str());
        text = buffer;
    } else {
        text = "Number can not be negative";
    }
    KRFloatingAlert::createAlertWithStringForView(text, nullptr);
}
