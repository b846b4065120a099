// The ranges of a split axis (values to include, padding, crop), editing
// the crop, the values offered to parameters and sliders, and reading older
// stored forms.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Rounding to the nearest integer, halves away from zero.
double roundHalfAway(double v) { return std::round(v); }

// Wraps one value under one key, the form used for both the answers to parameters and the
// permission questions put to the document.
platform::PropertyList dictionaryWith(const std::string& key, platform::PropertyList value) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set(key, std::move(value));
    return d;
}
}  // namespace

// ---- include, pad, crop ----

VQBoundingRange KRSingleAxisCommand::includeRange() const {
    const auto values = include_->numbers();
    if (!values || values->empty()) return VQBoundingRangeCreateInvalid();
    // A logarithmic axis cannot show zero or negative numbers, so these are passed over. The list
    // -1, 5, 100 gives 5 to 100 there, but -1 to 100 on a linear axis.
    const bool onlyPositive = !linear();
    double lo = kInfinity, hi = -kInfinity;
    for (double v : *values) {
        if (!std::isfinite(v) || (onlyPositive && !(v > 0))) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The ends start crossed, at plus and minus infinity, and the first usable number uncrosses
    // them. If they are still crossed, no number was usable. A single 5 gives the range 5 to 5.
    if (lo > hi) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(lo, hi);
}

VQBoundingRange KRSingleAxisCommand::currentCroppingRange() const {
    // Until createForCommandLine() has made crop_, the answer is a range from 0 to 0.
    return crop_ ? crop_->range() : VQBoundingRange{0, 0, false, true};
}

VQBoundingRange KRSingleAxisCommand::cropRange(const VQBoundingRange& range) const {
    // Data from 0 to 10 with a crop from 2 to 20 leaves 2 to 10. An infinite crop end leaves the
    // data's end as it is.
    return VQBoundingRangeIntersection(range, currentCroppingRange());
}

VQBoundingRange KRSingleAxisCommand::padIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    // padRange() is given an adjusted tick choice. Angle ticks (6) become 7 when the unit's tag is
    // 2, and automatic ticks (1) on a category axis become 5, so that they are padded like a
    // chosen category column.
    int32_t t = tickChoice();
    if (t == 6 && radDeg_->whichTagSelected() == 2) t = 7;
    if (t == 1 && isCategoryAxis()) t = 5;
    return KRAxisSettings::padRange(range, isXAxis(), padRange_->whichTagSelected(), t, logarithmic(), isDateAxis);
}

VQBoundingRange KRSingleAxisCommand::padXIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    // Only reports a call for the wrong direction; the padding then goes ahead with the axis's
    // real direction.
    directionIs(true);
    return padIfNeeded(range, isDateAxis);
}

VQBoundingRange KRSingleAxisCommand::padYIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    directionIs(false);
    return padIfNeeded(range, isDateAxis);
}

bool KRSingleAxisCommand::isCropped() const {
    const VQBoundingRange r = currentCroppingRange();
    // One finite end is enough to count as cropped: 5 to infinity is a crop, minus infinity to
    // infinity is not.
    return !(r.minR == -kInfinity && r.maxR == kInfinity);
}

bool KRSingleAxisCommand::shouldAddXAxisFloater() const { return isCropped() && !crop_->dependsOnAVariable(); }

double KRSingleAxisCommand::relativeToMain() const {
    const auto v = relativeSize_->number();
    // A missing, non-finite or negative size falls back to 1, the same size as the main axis. Zero
    // is let through, and 80 is cut to 50.
    if (!v || !std::isfinite(*v) || *v < 0) return 1;
    return std::min(*v, 50.0);
}

// ---- crop editing ----

void KRSingleAxisCommand::setCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo) {
    // crop_ holds its range as text, so the numbers are written out first, in a form that depends
    // on whether this is a date axis.
    crop_->setRangeStringRecordUndo(KRAxisSettings::croppingText(range, isDateAxis()), recordUndo);
}

void KRSingleAxisCommand::setCroppingRangeStringRecordUndo(const std::string& text, bool recordUndo) {
    crop_->setRangeStringRecordUndo(text, recordUndo);
}

void KRSingleAxisCommand::doNotCrop() {
    KRDocumentLink* doc = document();
    // Tested before the undo stream opens, so that an early return cannot leave a stream started
    // and never ended.
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    // Infinite ends on both sides are what isCropped() takes for no crop.
    setCroppingRangeRecordUndo(VQBoundingRange{-kInfinity, kInfinity, false, true}, true);
    endingAnUndoStream();
}

bool KRSingleAxisCommand::allowCroppingWidthToChangeInteractively() {
    KRDocumentLink* doc = document();
    // The document is told which part is to change, here as "Crop" with the value "Width"; the
    // three methods below differ only in that value. An axis without a document may be changed
    // freely.
    return !doc || doc->allowInteractiveChangeFor(this, dictionaryWith("Crop", platform::PropertyList::string("Width")));
}
bool KRSingleAxisCommand::allowCroppingHeightToChangeInteractively() {
    KRDocumentLink* doc = document();
    return !doc || doc->allowInteractiveChangeFor(this, dictionaryWith("Crop", platform::PropertyList::string("Height")));
}
bool KRSingleAxisCommand::allowXCroppingToChangeInteractively() {
    KRDocumentLink* doc = document();
    return !doc || doc->allowInteractiveChangeFor(this, dictionaryWith("Crop", platform::PropertyList::string("X")));
}
bool KRSingleAxisCommand::allowYCroppingToChangeInteractively() {
    KRDocumentLink* doc = document();
    return !doc || doc->allowInteractiveChangeFor(this, dictionaryWith("Crop", platform::PropertyList::string("Y")));
}

// ---- values offered to parameters ----

std::vector<std::string> KRSingleAxisCommand::numericalValueNames() {
    // numericalValueFor() compares with the spelling "X Min" or "Y Min", so these names and that
    // test must stay the same.
    static const std::vector<std::string> xNames{"X Min", "X Max"};
    static const std::vector<std::string> yNames{"Y Min", "Y Max"};
    return isXAxis() ? xNames : yNames;
}

std::optional<platform::PropertyList> KRSingleAxisCommand::numericalValueFor(const std::string& name) {
    // The crop may name a variable that reads this very value: asking again
    // on the same thread while answering is a circular reference.
    if (derivedDataOwner_.load() == std::this_thread::get_id())
        return dictionaryWith("Circular", platform::PropertyList::string("YES"));
    // The owner test above has to come before this lock: std::mutex is not recursive, and a thread
    // asking again while it answers would block on itself. Other threads simply wait here for
    // their turn.
    std::lock_guard<std::mutex> guard(derivedDataLock_);
    derivedDataOwner_.store(std::this_thread::get_id());
    const VQBoundingRange r = currentCroppingRange();
    // Cleared while the lock is still held, so it cannot wipe out the mark of the next thread. A
    // default id belongs to no running thread, so the next request is not taken for a circular
    // one.
    derivedDataOwner_.store(std::thread::id());
    // Any name other than the minimum gets the upper end. An open end is handed out as an
    // infinity.
    const bool minimum = name == (isXAxis() ? "X Min" : "Y Min");
    return dictionaryWith("Number", platform::PropertyList::real(minimum ? r.minR : r.maxR));
}

// ---- sliders ----

VQBoundingRange KRSingleAxisCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // The controls are told apart by address. A label control missing for this direction is null
    // and so can never equal the address of input.
    if (&input == spaceBeforeInPixels_.get()) {
        const auto n = input.number();
        if (!n || !std::isfinite(*n)) return VQBoundingRangeCreate(-20, 20);
        const double v = *n;
        // The slider spans at least -20 to 20, grows with the current value and stops at 200
        // either way. A value of 50 gives -20 to 120, -30 gives -80 to 20, and 150 gives -20 to
        // 200.
        return VQBoundingRangeCreate(std::max(-200.0, std::min(-20.0, 2 * v - 20)),
                                     std::min(200.0, std::max(20.0, 2 * v + 20)));
    }
    if (&input == labelWidthExactly_.get() || &input == labelHeightExactly_.get())
        return VQBoundingRangeCreate(10, 200);
    if (&input == relativeSize_.get()) {
        const auto n = input.number();
        const double v = n ? *n : NAN;
        // A current value that is not a number leaves the upper end at its floor.
        const double top = std::isnan(v) ? 0.5 : std::min(50.0, std::max(0.5, 3 * v));
        // The upper end is three times the current size, held between 0.5 and 50: a size of 1
        // gives 3, 0.1 gives 0.5 and 30 gives 50.
        return VQBoundingRangeCreate(0.02, top);
    }
    return VQBoundingRangeCreate(-20, 20);
}

double KRSingleAxisCommand::snapRelativeSize(double a) {
    if (a > 20) return roundHalfAway(a);
    if (a > 10) return roundHalfAway(2 * a) * 0.5;
    if (a > 1) return roundHalfAway(10 * a) * 0.1;
    if (a > 0.5) return roundHalfAway(20 * a) * 0.05;
    if (a > 0.1) return roundHalfAway(100 * a) * 0.01;
    if (a > 0.05) return roundHalfAway(200 * a) * 0.005;
    if (a > 0.01) return roundHalfAway(1000 * a) * 0.001;
    return a;
}

double KRSingleAxisCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                const VQBoundingRange&, double proposed) {
    if (&input == spaceBeforeInPixels_.get() || &input == labelWidthExactly_.get() ||
        &input == labelHeightExactly_.get())
        return roundHalfAway(proposed);
    if (&input == relativeSize_.get()) return snapRelativeSize(proposed);
    // A slider for a control not handled above is reported, and its value passes through
    // unrounded.
    VQMessageCenter::addMessage(std::nullopt);
    return proposed;
}

// ---- stored form ----

platform::PropertyList KRSingleAxisCommand::convertOldPropertyList(const platform::PropertyList& stored, const std::string& L) {
    // Changes go into a copy while every lookup reads the stored list, so one renamed key cannot
    // be picked up by a later step.
    platform::PropertyList list = stored;
    if (stored.contains("Name")) {
        struct Rename {
            const char* from;
            const char* before;  // the key is before + L + after
            const char* after;
        };
        static const Rename renames[] = {
            {"Crop", "Crop ", ""},           {"Draw Labels", "Draw ", " Labels"}, {"Include", "Include ", ""},
            {"Lin or Log", "", " Type"},     {"Name", "", " Title"},             {"Pad Range", "Pad ", " Range"},
            {"Tick Choice", "", " Ticks Choice"}, {"Tick Labels", "", " Tick Labels"},
            {"Tick Locations", "", " Tick Locations"}, {"Tick Stride", "", " Ticks Stride"},
            {"Tick Values", "", " Ticks Values"}};
        // A "Name" key marks the older form, whose keys carried no direction. For a y axis "Tick
        // Choice" turns into "Y Ticks Choice" and "Crop" into "Crop Y". Keys that are absent are
        // skipped, and the old keys stay in the list beside the new ones.
        for (const Rename& r : renames)
            if (const platform::PropertyList* v = stored.get(r.from)) list.set(r.before + L + r.after, *v);
    }
    // Documents from before minor ticks show none rather than the initial ones.
    if (!stored.contains("X Minor Ticks Values")) list.set("X Minor Ticks Values", platform::PropertyList::string(""));
    // Both directions are filled in whatever L is; finishConnections() connects only the key of
    // the axis's own direction.
    if (!stored.contains("Y Minor Ticks Values")) list.set("Y Minor Ticks Values", platform::PropertyList::string(""));
    if (stored.contains("X Automatic Category Orientation")) {
        const platform::PropertyList* choice = stored.get("X Ticks Choice");
        const int64_t tag = choice ? choice->asInteger() : 0;
        const platform::PropertyList* source = tag == 1   ? stored.get("X Automatic Category Orientation")
                                     : tag == 5 ? stored.get("X Orientation")
                                                : nullptr;
        if (tag == 1 || tag == 5) {
            // The old orientation turns into an angle: 2 gives -90, 3 gives 90, and any other
            // value is taken as degrees with the sign reversed, so 45 gives -45. For 0, 1 or a
            // missing value no rotation is set.
            const int64_t o = source ? source->asInteger() : 0;
            if (o != 0 && o != 1)
                list.set("X Label Rotation", platform::PropertyList::integer(o == 2 ? -90 : o == 3 ? 90 : -o));
        }
    }
    return list;
}

void KRSingleAxisCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    // The conversion comes first, so that the base class reads the list under the key names that
    // finishConnections() connected.
    KRDrawingCommand::fillFromPropertyListDataFile(convertOldPropertyList(list, isXAxis() ? "X" : "Y"), file);
}
