// The setting aids of the pivot command: the palettes that fill its solid
// and gradient colours (each keeping its alpha), and the ranges, snapping
// and texts of the sliders of its number settings.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRPaletteColors.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// Slider values come out of divisions and rounded products, so they are compared with a small
// tolerance instead of for equality.
bool matches(double v, double target) { return std::fabs(v - target) < 1e-6; }

// Tells a setting by the identity of its controller: the key is looked up and the pointer compared
// with the input that asks. This serves the settings that have no member of their own, only an
// entry under their key.
bool isKey(const KRPivotCommand& command, const KRNumberInputController& input, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (command.setting(key) == &input) return true;
    return false;
}

}  // namespace

// ---- palettes ----

int64_t KRPivotCommand::howManyColorsToPick(KRColorSchemePicker&) {
    int64_t n = 0;
    if (dataToDraw_) {
        const auto& names = dataToDraw_->valueNames ? dataToDraw_->valueNames : dataToDraw_->valueNamesDisplay;
        if (names) n = static_cast<int64_t>(names->size());
    }
    // At least three colours are asked for, even before there is data: two value names still give
    // 3, while eight give 8.
    return std::max<int64_t>(3, n);
}

std::optional<std::vector<VQColor>> KRPivotCommand::currentColorList(KRColorSchemePicker& picker) {
    return KRPaletteColors::current(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

std::optional<std::pair<VQColor, VQColor>> KRPivotCommand::colorPickerColorRange(KRColorSchemePicker& picker) {
    return KRPaletteColors::range(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

// Replaces the numbered colours with those of the chosen scheme as one undoable change. A command
// without a document, or in a read-only one, is left untouched.
void KRPivotCommand::pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    // Everything up to endingAnUndoStream belongs to one undo step, so no return may be added
    // between the two calls.
    doc->startingAnUndoStream();
    // The address of the picker decides which set is filled: the gradient picker fills the
    // gradient colours, and any other picker the solid ones.
    const bool gradient = &picker == gradientColorSchemePicker_;
    std::vector<KRColorSelectorController*> settings;
    for (int i = 1; i <= (gradient ? kGradientColors : kSolidColors); ++i)
        settings.push_back(dynamic_cast<KRColorSelectorController*>(
            setting((gradient ? "Gradient Color " : "Solid Color ") + std::to_string(i))));
    KRPaletteColors::applyKeepingAlpha(colors, settings);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Color Scheme");
    // The qualified name calls the base class version directly, so an override of entryChanged in
    // this class would not run here.
    DataDrawingCommand::entryChanged(this);
    thisControllerChanged();
    doc->endingAnUndoStream();
}

// ---- sliders ----

VQBoundingRange KRPivotCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == combinedWidth_.get()) return VQBoundingRangeCreate(0.05, 1);
    if (isKey(*this, input, {"Line Width", "Pattern Line Width", "Error Bar Size"})) return VQBoundingRangeCreate(0, 10);
    if (isKey(*this, input, {"Pattern Size Exactly"})) return VQBoundingRangeCreate(2, 30);
    if (&input == pForPercentile_.get()) return VQBoundingRangeCreate(0, 1);
    // The range follows the data: values from 0 to 300 allow bins from 3 to 100 wide, so between
    // three and a hundred bins cover the span. Until the grouping has both limits, 0 to 1 stands
    // in.
    if (&input == rowSide_.numberBinWidth.get() || &input == columnSide_.numberBinWidth.get()) {
        const std::optional<KRPivotGrouping>& grouping =
            &input == rowSide_.numberBinWidth.get() ? rowsQuantized_ : columnsQuantized_;
        if (!grouping || !grouping->minValue || !grouping->maxValue) return VQBoundingRangeCreate(0, 1);
        const double d = *grouping->maxValue - *grouping->minValue;
        return VQBoundingRangeCreate(d / 100, d / 3);
    }
    if (&input == betweenBars_.get()) {
        const double w = combineWidthValue();
        const double c = static_cast<double>(categories().value_or(std::vector<std::string>{}).size());
        if (w == 0) return VQBoundingRangeCreate(-0.2, 0.2);
        const int32_t type = barType_->whichTagSelected();
        // Types 2 and 12 are the stacked bars, upright and horizontal. Their range is symmetric
        // and rounded down to hundredths: a width of 0.9 with 4 categories gives 0.9 / 3 * 0.99 =
        // 0.297, so -0.29 to 0.29. One category is handled first because c - 1 would be 0.
        if (type == 2 || type == 12) {
            if (c == 1) return VQBoundingRangeCreate(-0.2, 0.2);
            const double m = std::floor(w / (c - 1) * 0.99 * 100) * 0.01;
            return VQBoundingRangeCreate(-m, m);
        }
        if (c == 1) return VQBoundingRangeCreate(-w, 0.2);
        // The lower end moves bars back by the whole combined width. The upper end is rounded to
        // hundredths: width 0.9 with 4 categories gives 0.9 / 3 * 0.7 = 0.21.
        return VQBoundingRangeCreate(-w, std::round(w / (c - 1) * 0.7 * 100) * 0.01);
    }
    return VQBoundingRangeCreate(-20, 20);
}

double KRPivotCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                                           double v) {
    // Snaps to steps of 0.05, so 0.47 becomes 0.45.
    if (&input == combinedWidth_.get()) return std::round(20 * v) * 0.05;
    if (isKey(*this, input, {"Line Width", "Pattern Line Width", "Error Bar Size"})) {
        // Thin lines get finer steps than thick ones: 0, 0.25 and 0.5 first, then whole numbers,
        // so 0.3 becomes 0.25, 0.8 becomes 1 and 2.4 becomes 2.
        if (v < 0.15) return 0;
        if (v < 0.35) return 0.25;
        if (v < 0.75) return 0.5;
        return std::round(v);
    }
    if (isKey(*this, input, {"Pattern Size Exactly"})) return std::round(v);
    if (&input == pForPercentile_.get()) {
        const double p = std::round(100 * v);
        // Whole percents, with a pull towards the median: 0.47 is three percent away and becomes
        // 0.5, while 0.46 is four away and stays.
        return std::fabs(p - 50) < 4 ? 0.5 : p / 100;
    }
    if (&input == rowSide_.numberBinWidth.get() || &input == columnSide_.numberBinWidth.get())
        return VQNumberFormatter::createWithSignificantDigits(4)->valueAfterConversion(v);
    if (&input == betweenBars_.get()) {
        // The reach of the snapping is a fortieth of the slider's range. The targets are tried in
        // order and the first within reach is taken. For a range of -0.9 to 0.21 the reach is
        // about 0.028, so with W = 0.9 a value of -0.88 becomes -0.9.
        const double t = (range.maxR - range.minR) / 40;
        const double W = combinedWidth_->number().value_or(0);
        const double c = static_cast<double>(categories().value_or(std::vector<std::string>{}).size());
        // With no categories W / c is infinite or not a number; the comparison below is then false
        // and that target is passed over.
        for (double target : {W / c, W / (c + 1), W / (c + 2), -W / c, -W / (c + 1), -W / (c + 2), -W, 0.0})
            if (std::fabs(target - v) < t) return target;
        return std::round(200 * v) * 0.005;
    }
    return v;
}

// Gives the slider a readable text for the percentile and for the notable gaps between bars; an
// empty result leaves the text to the caller.
std::optional<std::string> KRPivotCommand::formatValueForInput(double v, KRNumberInputController& input) {
    if (&input == pForPercentile_.get()) return std::to_string(static_cast<int64_t>(std::round(100 * v))) + "%";
    if (&input != betweenBars_.get()) return std::nullopt;
    const double W = combinedWidth_->number().value_or(0);
    const int64_t c = static_cast<int64_t>(categories().value_or(std::vector<std::string>{}).size());
    // Recognises the fractions that the snapping above produces: with W = 0.9 and 3 categories,
    // 0.3 reads "width/3" and 0.225 reads "width/4". The word is the parameter that
    // finishConnections ties to combinedWidth_. A divisor of 0 is skipped.
    for (int64_t d : {c, c + 1, c + 2})
        if (d != 0 && matches(v, W / static_cast<double>(d))) return "width/" + std::to_string(d);
    for (int64_t d : {c, c + 1, c + 2})
        if (d != 0 && matches(v, -W / static_cast<double>(d))) return "-width/" + std::to_string(d);
    if (matches(v, -W)) return std::string("-width");
    return std::nullopt;
}
