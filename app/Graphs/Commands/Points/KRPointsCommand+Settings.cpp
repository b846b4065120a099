// Reading older stored forms, what a changed setting throws away, the
// sliders of the number settings and the derived "Mask" column.
#include <cmath>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// A missing key or a value that is not a number gives false, so a list without the key gets no
// conversion from it. The comparison is made in reals: a stored 3 against -2 is true, a stored
// -2.0 is false.
bool isNumberOtherThan(const platform::PropertyList* value, int64_t other) {
    return value && value->isNumber() && value->asReal() != double(other);
}

// Halves away from zero.
double roundHalfAway(double v) { return std::round(v); }

}  // namespace

// The steps run in a fixed order; each works on the copy.
platform::PropertyList KRPointsCommand::convertOlderKeys(const platform::PropertyList& stored) {
    platform::PropertyList list = stored;
    // Error columns were stored as numbers, -2 meaning none; a negative column meant two-sided bars.
    if (!list.contains("X Error Type")) {
        // "X Error Type" decides for both axes: when the list has it, neither type is written
        // here.
        if (isNumberOtherThan(list.get("Negative X Error"), -2)) list.set("X Error Type", platform::PropertyList::integer(2));
        if (isNumberOtherThan(list.get("Negative Y Error"), -2)) list.set("Y Error Type", platform::PropertyList::integer(2));
    }
    const platform::PropertyList* usage = list.get("Point Color Usage");
    // Only usage 2 hands the point colour's column and scheme over to the fill. With any other
    // usage, or none, both stay under their point keys.
    if (usage && usage->isNumber() && usage->asReal() == 2) {
        for (auto [from, to] : {std::pair{"Point Color Variable", "Fill Color Variable"},
                                std::pair{"Point Color Scheme", "Fill Color Scheme"}}) {
            if (const platform::PropertyList* v = list.get(from)) {
                // v points into the list that set() is about to change, so the value is copied out
                // before the new key is written.
                platform::PropertyList value = *v;
                list.set(to, std::move(value));
                list.remove(from);
            }
        }
    }
    KRMaskInputController::convertOlderEntry(list);
    // These two copies must follow the usage step. With usage 2 the scheme has already moved, so
    // it arrives as "Fill Color Method" and no "Point Color Method" is made from it.
    if (const platform::PropertyList* v = list.get("Point Color Scheme")) list.set("Point Color Method", platform::PropertyList(*v));
    if (const platform::PropertyList* v = list.get("Fill Color Scheme")) list.set("Fill Color Method", platform::PropertyList(*v));
    if (!list.contains("Label Background Type")) {
        const platform::PropertyList* background = list.get("Label Background");
        // A "Which" of -1 becomes type 1 (no background) and any other number type 3 (filled). If
        // the background is not a dictionary or "Which" is not a number, no type is written.
        const platform::PropertyList* which = background && background->isDictionary() ? background->get("Which") : nullptr;
        if (which && which->isNumber())
            list.set("Label Background Type", platform::PropertyList::integer(which->asInteger() == -1 ? 1 : 3));
    }
    return list;
}

void KRPointsCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    KRDrawingCommand::fillFromPropertyListDataFile(convertOlderKeys(stored), file);
}

void KRPointsCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    labelFormatter_->updateView();
}

// After this requiresXFloatAxis() and requiresYFloatAxis() answer false until points are cached
// again. Since -1 is also what serialOf() gives without a column, somethingChanged() stays false
// when neither x nor y is chosen; then only the empty cachedPoints_ shows that the cache is gone.
void KRPointsCommand::throwAwayPointCache() {
    cachedPoints_.reset();
    serialX_ = serialY_ = serialM_ = -1;
}

void KRPointsCommand::throwAwayErrorBars() {
    barMinX_ = barMinY_ = barMaxX_ = barMaxY_ = -1;
    errorBars_.reset();
    barTypes_.reset();
}

// Does nothing, because the work for a changed setting is done in entryChangedAlreadySentFor(),
// which also knows who has been told already.
void KRPointsCommand::entryChanged(KRDependencyBase*) {}

void KRPointsCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already in the set has had this change, so a circle of dependencies ends here.
    if (visited.contains(this)) return;
    // The test for a null supplier keeps it from matching a setting that does not exist.
    auto is = [supplier](const auto& input) { return supplier && supplier == input.get(); };
    // The click settings change what a click does, not what is drawn.
    if (is(clickOption_) || is(clickOptionSet_) || is(overwriteVariable_) || is(overwriteSetVariable_) ||
        is(overwriteSetVariableLabel_))
        return;
    // A default is read only where its column is missing, so changing it while a column is chosen
    // costs no rebuild. A different x or y column is not handled here, as the caches find it by
    // its serial.
    if ((is(defaultX_) && !x_->somethingSelected()) || (is(defaultY_) && !y_->somethingSelected()) || is(mask_)) {
        throwAwayPointCache();
        throwAwayErrorBars();
    }
    // The error settings touch the icon only with an error style above tag 1, and the label
    // settings only when the point style is tag 1, no marker. Likewise a colour method or marker
    // scheme matters only once a column is chosen to go with it.
    const bool errors = errorStyle_->whichTagSelected() > 1;
    const bool noMarker = pointStyle_->whichTagSelected() == 1;
    if (is(pointStyle_) || is(pointSize_) || is(pointColor_) || is(pointSizeColumn_) || is(pointLineWidth_) ||
        is(pointFillColor_) || is(pointColorVariable_) || is(fillColorVariable_) || is(pointStyleVariable_) ||
        is(errorStyle_) || (is(pointColorMethod_) && pointColorVariable_->somethingSelected()) ||
        (is(fillColorMethod_) && fillColorVariable_->somethingSelected()) ||
        (is(pointMarkerScheme_) && pointStyleVariable_->somethingSelected()) ||
        (errors && (is(errorColor_) || is(errorFillColor_) || is(errorBarSize_) || is(xErrorType_) ||
                    is(yErrorType_))) ||
        (noMarker && (is(labels_) || is(labelFont_) || is(labelsRotation_))))
        iconChangedFlag_ = true;
    // The numbers the points are drawn with are read while drawing: what they say is said now.
    if (cachedPoints_ && (is(pointSize_) || is(pointLineWidth_) || is(labelsOffset_) || is(labelBorderWidth_) ||
                          is(pointSizeScale_) || is(pointStyle_) || is(labelBackgroundType_) || is(constantLabel_) ||
                          is(errorBarSize_) || is(errorStyle_)))
        setErrorExplanation(drawingProblem());
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    // Called with its class name because a plain entryChanged(this) would end in the empty
    // override above.
    DataDrawingCommand::entryChanged(this);
}

// Only the icon flag is needed here; the error-bar cache is rebuilt by comparing column serials.
void KRPointsCommand::newColumnSelected(KRColumnSelectorController& selector) {
    if (&selector == negativeXError_.get() || &selector == positiveXError_.get() ||
        &selector == negativeYError_.get() || &selector == positiveYError_.get())
        iconChangedFlag_ = true;
}

// ---- sliders ----

VQBoundingRange KRPointsCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == pointLineWidth_.get() || &input == errorBarSize_.get()) return VQBoundingRangeCreate(0.25, 10);
    if (&input == pointSize_.get()) return VQBoundingRangeCreate(2, 40);
    if (&input == labelBorderWidth_.get()) return VQBoundingRangeCreate(0, 5);
    if (&input == pointSizeScale_.get()) {
        if (cachedRadius_ && cachedRadius_->length() > 0) {
            const double m = cachedRadius_->maxValue();
            if (m > 0 && std::isfinite(m)) {
                const double s = pointSizeScale_->number().value_or(std::nan(""));
                // e is the scale that brings the largest cached size to 20. With a largest size of
                // 100 and a scale s of 1, "Area" gives e = 20 / 10 = 2 and a slider from 0.4 to
                // 20; "Diameter" gives e = 0.2 and a slider from 0.04 to 2.
                const double e = pointSizeType_->whichTagSelected() == 2 ? 20 / std::sqrt(m) : 20 / m;
                return VQBoundingRangeCreate(std::min(0.5 * s, 0.2 * e), std::max(2 * s, 10 * e));
            }
        }
        // Taken when no sizes are cached or the largest is not positive and finite, since e
        // divides by it.
        return VQBoundingRangeCreate(1, 10);
    }
    // Reached by the constants for a missing x or y column, among others.
    return VQBoundingRangeCreate(-20, 20);
}

double KRPointsCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                            double v) {
    if (&input == pointLineWidth_.get() || &input == errorBarSize_.get()) {
        // Widths stop at 0.25, 0.5 and then whole numbers: 0.7 gives 0.5, 0.75 gives 1 and 2.5
        // gives 3. The first stop equals the low end of the slider.
        if (v < 0.35) return 0.25;
        if (v < 0.75) return 0.5;
        return roundHalfAway(v);
    }
    // Steps of one half: 1.3 doubles to 2.6, rounds to 3 and gives 1.5.
    if (&input == labelBorderWidth_.get()) return v < 0.1 ? 0 : roundHalfAway(2 * v) / 2;
    if (&input == pointSize_.get()) return roundHalfAway(v);
    // Significant digits keep the steps in proportion to a range that may end at 2 or at several
    // hundred.
    if (&input == pointSizeScale_.get()) return VQNumberFormatter::createWithSignificantDigits(2)->valueAfterConversion(v);
    return v;
}

// ---- schemes ----

KRVariable* KRPointsCommand::colorMethodVariable(bool fill) const {
    return KRVariable::from((fill ? fillColorMethod_ : pointColorMethod_)->variable());
}

KRColumnLink* KRPointsCommand::columnUsedWithScheme(const void* scheme) {
    // Without this test a null scheme would match a colour method that has no variable chosen.
    if (!scheme) return nullptr;
    // The order matters when both colour methods use the same variable: the point colour's column
    // is then the answer.
    if (scheme == pointColorMethod_->variable()) return columnOf(*pointColorVariable_);
    if (scheme == fillColorMethod_->variable()) return columnOf(*fillColorVariable_);
    if (scheme == pointMarkerScheme_.get()) return columnOf(*pointStyleVariable_);
    return nullptr;
}

KRColumnLink* KRPointsCommand::columnUsedWithScheme(KRInputController& input) {
    // Any input other than a marker scheme casts to null and so has no column. The cast also gives
    // the pointer the same type as pointMarkerScheme_, so that the addresses can be compared.
    return columnUsedWithScheme(static_cast<const void*>(dynamic_cast<KRMarkerSchemeInputController*>(&input)));
}

// ---- the derived "Mask" column ----

std::optional<KRDerivedColumn> KRPointsCommand::derivedColumnWithName(const std::string& name) {
    if (name != "Mask") return std::nullopt;
    // A request that arrives while this one is running gets no value from the guard and ends in
    // circularAnswer() instead of recursing.
    auto answer = derivedDataGuard_.run([&] {
        // Runs before the lookup and the building below, since both depend on the mask being up to
        // date.
        updateCache();
        if (auto it = derivedData_.find(name); it != derivedData_.end()) return it->second;
        // Without a cached mask n stays 0 and the column is empty. With 3 mask bytes and an x
        // column of 5 rows, n is 5 and the last two rows get 0.
        int64_t n = 0, m = 0;
        if (cachedMask_) {
            m = cachedMask_->length();
            n = m;
            for (KRColumnLink* c : {columnOf(*x_), columnOf(*y_)})
                if (counts(c)) n = std::max(n, c->howManyEntries());
        }
        KRDerivedColumn record;
        record.values = VQDoubleArrayContainer::createArrayOfLength(n);
        record.mask = VQCharacterArrayContainer::createArrayOfLength(n);
        double* v = record.values->mutableDoublePointer();
        char* b = record.mask->mutableCharPointer();
        const char* maskBytes = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
        for (int64_t i = 0; i < n; ++i) {
            // i < m has to be tested first: maskBytes is null when m is 0 and ends at m otherwise.
            v[i] = i < m && maskBytes[i] != 0 ? 1 : 0;
            // Every row holds a value: a row the mask refuses is a 0 in the column, not a missing
            // entry.
            b[i] = 1;
        }
        derivedData_[name] = record;
        return record;
    });
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}
