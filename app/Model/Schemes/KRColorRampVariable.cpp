/*
 * Builds an interval ramp from the user's lines, scale and default colour, and answers colours for
 * values, rows and columns from it. The ramp is cached: clearCache only lowers a flag, and the
 * next colorRamp() call rebuilds from the current lines. On a logarithmic scale the ramp holds
 * logarithms, so data values go through lookUp before they reach it. finishConnections has to run
 * before lines can be added, because it makes the list that holds them.
 */
#include "app/Model/Schemes/KRColorRampVariable.h"

#include <array>
#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Model/Schemes/KRColorSchemeColors.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRColorRampVariable::KRColorRampVariable() : linOrLog_(std::make_shared<KRMenuInputController>(1)) {}

KRColorRampVariable::~KRColorRampVariable() = default;

KRColorRampVariable::Ptr KRColorRampVariable::createColorRampFor(KRDocumentLink* document) {
    return createNewFor<KRColorRampVariable>(document);
}

KRColorRampVariable::Ptr KRColorRampVariable::createFor(KRDocumentLink* document, const platform::PropertyList& propertyList) {
    return createFilledFor<KRColorRampVariable>(document, propertyList);
}

void KRColorRampVariable::finishConnections() {
    KRVariable::finishConnections();
    // A repeated call stops here, so a second line list and a second connection of the scale input
    // are never made.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    // The list has to exist before the first line is put into it.
    makeLineList();
    addFirstLine(true);
    // The name is also the key under which the base writes this input to the property list, so
    // renaming it would affect stored settings.
    connectWithName(linOrLog_, "Linear");
}

// Lines have to be of this type, since addLineAfter casts to it without a check.
KRLineListOwner::LinePtr KRColorRampVariable::newLine() { return KRColorRampVariableSingleLine::createNewFor(this); }

// Returns none until finishConnections has made the line list. The position is limited to the
// number of lines, which means appending at the end.
KRColorRampVariableSingleLine::Ptr KRColorRampVariable::addLineAfter(const KRColorRampVariableSingleLine* after) {
    if (!hasLineList()) return nullptr;
    return std::static_pointer_cast<KRColorRampVariableSingleLine>(
        insertNewLine(std::min(positionAfter(after), numberOfLines())));
}

bool KRColorRampVariable::removeLine(const KRColorRampVariableSingleLine::Ptr& line) {
    return removeListLine(line, "Remove Color Scheme Line", true);
}

void KRColorRampVariable::adjustView() {
    KRLineListOwner::adjustView();
    // Runs after the base has adjusted, since a different line may now be the last one.
    updateSliderVisibility();
    placeRowLines();
}

void KRColorRampVariable::lineCountChanged(int64_t, int64_t) {
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

void KRColorRampVariable::updateSliderVisibility() {
    const Lines lines = allLines();
    // The end slider moves the border to the following line, and the last line has none. With
    // three lines the first two show a slider and the third hides it.
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->setSliderHidden(i + 1 == lines.size());
}

bool KRColorRampVariable::logarithmic() const { return linOrLog_->whichTagSelected() == 2; }

void KRColorRampVariable::setDefaultColorRecordUndo(const VQColor& color, bool recordUndo) {
    // Setting the same colour again leaves no undo step and announces nothing.
    if (color == defaultColor_) return;
    if (recordUndo) {
        if (platform::UndoManager* undo = undoManager()) {
            std::weak_ptr<KRDependencyBase> self = weak_from_this();
            VQColor old = defaultColor_;
            // The step passes true in its turn, so undoing registers the way back: after red to
            // blue, undo sets red and records blue for redo. It holds the variable weakly and does
            // nothing once that is gone.
            undo->registerUndoWithTarget(this, [self, old] {
                if (auto alive = std::dynamic_pointer_cast<KRColorRampVariable>(self.lock()))
                    alive->setDefaultColorRecordUndo(old, true);
            });
        }
    }
    defaultColor_ = color;
    // Has to come before the announcement: a listener that asks for the ramp at once would
    // otherwise get the one with the old colour.
    clearCache();
    announceChange();
}

// ---- the ramp ----

void KRColorRampVariable::clearCache() {
    // The old ramp is not altered, so whoever still holds it keeps a consistent one until asking
    // again.
    colorRampUpToDate_ = false;
    // The preview and the lines' swatches show the ramp.
    if (Row* shown = row()) shown->view->setNeedsDisplay();
}

KRColorRamp::Ptr KRColorRampVariable::colorRamp() {
    if (colorRampUpToDate_) return cachedColorRamp_;
    const bool log = logarithmic();
    std::vector<std::array<double, 10>> columns;
    bool translucent = false;
    for (const auto& line : allLines()) {
        VQBoundingRange r = line->valueRange();
        if (r.isEmpty) continue;
        double start = r.minR, end = r.maxR;
        // A range from 1 to 100 becomes 0 to about 4.605. An end at 0 gives minus infinity and a
        // negative end gives NaN, so such a line is left out of the ramp.
        if (log) {
            end = std::log(end);
            start = std::log(start);
            if (!std::isfinite(start) || !std::isfinite(end)) continue;
        }
        std::array<double, 10> c{};
        c[0] = start;
        line->startColor().getColorComponents(c[1], c[2], c[3], c[4]);
        c[5] = end;
        line->endColor().getColorComponents(c[6], c[7], c[8], c[9]);
        translucent = translucent || c[4] < 1 || c[9] < 1;
        columns.push_back(c);
    }
    // The 8-row form has no place for alpha, so a single translucent end or a translucent default
    // colour moves the whole array to 10 rows.
    const bool eightRows = !translucent && defaultColor_.alpha() == 1;
    const size_t rows = eightRows ? 8 : 10;
    // With no usable line the array has no columns, and the ramp is still made, with only its
    // default colour to go by.
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(rows, columns.size());
    double* p = array->mutableDoublePointer();
    for (size_t j = 0; j < columns.size() && p; ++j) {
        const auto& c = columns[j];
        // Columns lie one after another: with 8 rows, column 2 starts at element 16.
        double* out = p + j * rows;
        if (eightRows) {
            // Leaves out c[4] and c[9], the two alphas, which are known to be at least 1 here.
            const double eight[8] = {c[0], c[1], c[2], c[3], c[5], c[6], c[7], c[8]};
            std::copy(eight, eight + 8, out);
        } else {
            std::copy(c.begin(), c.end(), out);
        }
    }
    // Interval ramps equal only themselves, so a rebuilt ramp always replaces the cached one.
    // Made directly: an array without columns may not keep its row count.
    double fallback[4];
    defaultColor_.getColorComponents(fallback[0], fallback[1], fallback[2], fallback[3]);
    cachedColorRamp_ = std::make_shared<KRColorRampRGBIntervals>(array, !eightRows, fallback, log);
    colorRampUpToDate_ = true;
    return cachedColorRamp_;
}

// Must match the scale the ramp was built with. On a logarithmic scale a negative value becomes
// NaN and so takes the default colour.
double KRColorRampVariable::lookUp(double value) const { return logarithmic() ? std::log(value) : value; }

std::optional<VQColor> KRColorRampVariable::colorForValueLabel(std::optional<double> value,
                                                              const std::optional<std::string>&) {
    KRColorRamp::Ptr ramp = colorRamp();
    if (!ramp || !value) return std::nullopt;
    return ramp->colorForValue(lookUp(*value));
}

std::shared_ptr<KRColorFromList> KRColorRampVariable::coloringBasedOnWhichRowsCountForRows(
    KRColumnLink* column, const VQIntArrayContainer* rows, int64_t count) {
    KRColorRamp::Ptr ramp = colorRamp();
    if (!ramp || !column || !column->isNumberColumn()) return nullptr;
    // The row number column takes its length from the caller's count, other columns from their own
    // entries.
    const int64_t slots = column->isRowNumberColumn() ? count : column->howManyEntries();
    const KRColumnNumbers values = column->numbersView(0);
    const KRColumnFlags mask = column->includedView(0);
    // Indexed by row number, not by position in rows: for rows 5 and 2, slots 5 and 2 are filled
    // and the others stay unset.
    auto colors = VQObjectArray<VQColor>::arrayWithLength(uint64_t(std::max<int64_t>(slots, 0)));
    const double* v = values.data();
    const char* in = mask.data();
    // The shortest of the three lengths, so neither the values nor the flags are read past their
    // end.
    const int64_t known = std::min({slots, values.size(), mask.size()});
    auto color = [&](int64_t r) {
        // Rows that are out of range or not included are passed over, which leaves their slot
        // without a colour.
        if (r >= 0 && r < known && v && in && in[r])
            colors->setObjectWithoutLockAtIndex(std::make_shared<VQColor>(ramp->colorForValue(lookUp(v[r]))),
                                                uint64_t(r));
    };
    // Without a row list, every known row is coloured.
    if (rows) {
        const int32_t* p = rows->constIntPointer();
        for (int64_t j = 0; j < rows->length() && p; ++j) color(p[j]);
    } else {
        for (int64_t r = 0; r < known; ++r) color(r);
    }
    return KRColorFromList::createWithIndices(colors);
}

std::shared_ptr<VQFloatArrayContainer> KRColorRampVariable::colorsForColumnWhichRows(KRColumnLink* column,
                                                                                    const VQIntArrayContainer* rows) {
    KRColorRamp::Ptr ramp = colorRamp();
    // A text column is refused unless it also counts as a number column.
    if (!ramp || !column || !rows || (column->isStringColumn() && !column->isNumberColumn())) return nullptr;
    const KRColumnNumbers values = column->numbersView(0);
    const KRColumnFlags mask = column->includedView(0);
    if (!values || !mask) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    auto list = VQDoubleArrayContainer::createArrayOfLength(uint64_t(rows->length()));
    double* out = list->mutableDoublePointer();
    const int32_t* p = rows->constIntPointer();
    const double* v = values.data();
    for (int64_t j = 0; j < rows->length() && p && out; ++j) {
        const int64_t r = p[j];
        // Here the index is the position in rows, so colour j belongs to rows[j]. A row out of
        // range becomes NaN instead of being skipped, which keeps the positions aligned and gives
        // it the default colour.
        out[j] = (r >= 0 && r < values.size() && v) ? lookUp(v[r]) : std::nan("");
    }
    return ramp->colorsForList(list.get());
}

std::vector<VQColor> KRColorRampVariable::representativeColors(int64_t n) {
    KRColorRamp::Ptr ramp = colorRamp();
    // k is the number of steps, one less than the colours: n = 5 gives 5 colours at quarters of
    // the range. Anything below 3 gives the two ends.
    const int64_t k = n >= 3 ? n - 1 : 1;
    std::vector<VQColor> colors;
    for (int64_t i = 0; i <= k; ++i) {
        if (!ramp) {
            colors.push_back(VQColor());
            continue;
        }
        // These points come from the ramp's own range, already in its scale, so lookUp is not
        // applied.
        colors.push_back(ramp->colorForValue(ramp->minV() + double(i) * (ramp->maxV() - ramp->minV()) / double(k)));
    }
    return colors;
}

VQDrawingGroup::Ptr KRColorRampVariable::previewForSize(double width, double height) {
    KRColorRamp::Ptr ramp = colorRamp();
    // Less than one whole point of width would leave the swatch without a sample, so there is no
    // drawing at all.
    if (!ramp || int64_t(width) < 1) return nullptr;
    return ramp->swatch(VQRect{0, 0, width, height});
}

void KRColorRampVariable::setAllColorsToCMYK() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToCMYK);
    // Assigned directly, so this adds no undo step and no announcement of its own, unlike
    // setDefaultColorRecordUndo. The cache is cleared last, once the lines and the default colour
    // are converted.
    defaultColor_ = KRColorConvertedToCMYK(defaultColor_);
    clearCache();
}
void KRColorRampVariable::setAllColorsToRGB() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToRGB);
    defaultColor_ = KRColorConvertedToRGB(defaultColor_);
    clearCache();
}
void KRColorRampVariable::setAllColorsToGrayscale() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToGrayscale);
    defaultColor_ = KRColorConvertedToGrayscale(defaultColor_);
    clearCache();
}

// ---- property lists ----

platform::PropertyList KRColorRampVariable::propertyList(const platform::PropertyList& context) {
    // The base writes "Name", "Open", "Type", "Locked", "Comment Note" and "Linear".
    platform::PropertyList p = KRVariable::propertyList(context);
    p.set("Default", defaultColor_.propertyList());
    // The keys "Default" and "Intervals" are read back by fillFromPropertyList and have to stay
    // the same in both.
    p.set("Intervals", linesPropertyList(context));
    return p;
}

void KRColorRampVariable::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    // A missing or malformed entry keeps the present default colour.
    if (const platform::PropertyList* v = value.get("Default"); v && v->isDictionary()) defaultColor_ = VQColor::fromPropertyList(*v);
    restoreLines(value.get("Intervals"));
}

// ---- undo ----

KRLineListOwner::LinePtr KRColorRampVariable::lineForUndo(int64_t index) const {
    LinePtr line = KRLineListOwner::lineForUndo(index);
    // An index without a line is reported, yet the empty pointer is still returned, so the caller
    // has to check it.
    if (!line) VQMessageCenter::addMessage(std::nullopt);
    return line;
}

bool KRColorRampVariable::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::InsideVariable: return true;
    default: return KRVariable::answers(question);
    }
}

void KRColorRampVariable::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                        const platform::PropertyList& argument) {
    // The scale input's own steps are replayed on it directly.
    if (&target == linOrLog_.get()) recordUndoOnInput(linOrLog_, operation, argument);
    else KRVariable::recordUndoFor(target, operation, argument);
}

