// The setting aids of the simple bars command: slider ranges and snapping of
// its number settings, the "width/n" texts that replace a snapped number,
// and the palettes that fill its solid and gradient colours.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRPaletteColors.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Compares with a small tolerance, because a quotient such as width/3 need not equal the stored
// number bit for bit.
bool matches(double v, double target) { return std::fabs(v - target) < 1e-6; }

}  // namespace

// The setting is recognised by its address. The between-bars limits depend on the combined width
// and the number of rows, so they have to be asked for again when either changes.
VQBoundingRange KRSimpleBarsCommand::rangeOfSliderFor(KRNumberInputController& input) {
    const double n = static_cast<double>(numberOfLines()), w = combineWidthValue();
    if (&input == combinedWidth_.get()) return VQBoundingRangeCreate(0.05, 1);
    if (&input == lineWidth_.get() || &input == patternWidth_.get() || &input == errorWidth_.get())
        return VQBoundingRangeCreate(0, 10);
    if (&input == patternSizeExactly_.get()) return VQBoundingRangeCreate(2, 30);
    if (&input == betweenBars_.get()) {
        // With one row n - 1 would be a zero divisor, hence the fixed range. Otherwise the limit
        // is a little under w / (n - 1), rounded down to hundredths: w = 0.8 and three rows give
        // 0.39, so the range is -0.39 to 0.39.
        if (stackedFamily(barType()) && !areaType(barType())) {
            if (w == 0 || n == 1) return VQBoundingRangeCreate(-0.2, 0.2);
            const double h = std::floor(w / (n - 1) * 0.99 * 100) * 0.01;
            return VQBoundingRangeCreate(-h, h);
        }
        if (w == 0) return VQBoundingRangeCreate(-0.2, 0.2);
        // The lower end is the full width here. With w = 0.8 and three rows the upper end is 0.8 /
        // 2 * 0.7 = 0.28, so the range is -0.8 to 0.28.
        if (n == 1) return VQBoundingRangeCreate(-w, 0.2);
        return VQBoundingRangeCreate(-w, std::round(w / (n - 1) * 0.7 * 100) * 0.01);
    }
    if (&input == positionOffset_.get()) {
        // The range spans at least -1 to 1 and stretches to leave room of 1 beyond the current
        // value: 0.3 gives -1 to 1.3, and 2.5 gives -1 to 3.5.
        const double p = positionOffsetValue();
        return VQBoundingRangeCreate(std::min(p - 1, -1.0), std::max(p + 1, 1.0));
    }
    VQMessageCenter::addMessage("");
    return VQBoundingRangeCreate(-20, 20);
}

double KRSimpleBarsCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                const VQBoundingRange& range, double v) {
    // The snapping distance is a fortieth of the slider's range, for example 0.05 on a range from
    // -1 to 1.
    const double t = (range.maxR - range.minR) / 40;
    const double W = combinedWidth_->number().value_or(0), n = static_cast<double>(numberOfLines());
    // Used when no width fraction is near: values close to zero become 0, others go to steps of
    // 0.005, so 0.1234 becomes 0.125.
    auto commonEnd = [&] { return std::fabs(v) < t ? 0 : std::round(200 * v) * 0.005; };
    if (&input == combinedWidth_.get()) return std::round(20 * v) * 0.05;
    if (&input == lineWidth_.get() || &input == patternWidth_.get() || &input == errorWidth_.get()) {
        if (v < 0.15) return 0;
        if (v < 0.35) return 0.25;
        if (v < 0.75) return 0.5;
        return std::round(v);
    }
    if (&input == patternSizeExactly_.get()) return std::round(v);
    if (&input == positionOffset_.get()) {
        if (n == 1)
            for (double target : {W / 2, -W / 2})
                if (std::fabs(target - v) < t) return target;
        return commonEnd();
    }
    if (&input == betweenBars_.get()) {
        // The first target within reach wins. With W = 0.8 and three rows the positive ones are
        // about 0.267, 0.2 and 0.16. formatValueForInput tests the same fractions, so both lists
        // must change together.
        for (double target : {W / n, W / (n + 1), W / (n + 2), -W / n, -W / (n + 1), -W / (n + 2), -W})
            if (std::fabs(target - v) < t) return target;
        return commonEnd();
    }
    VQMessageCenter::addMessage("");
    return v;
}

std::optional<std::string> KRSimpleBarsCommand::formatValueForInput(double v, KRNumberInputController& input) {
    const double W = combinedWidth_->number().value_or(0);
    const int64_t n = numberOfLines();
    if (&input == betweenBars_.get()) {
        for (int64_t d : {n, n + 1, n + 2})
            if (matches(v, W / static_cast<double>(d))) return "width/" + std::to_string(d);
        for (int64_t d : {n, n + 1, n + 2})
            if (matches(v, -W / static_cast<double>(d))) return "-width/" + std::to_string(d);
        if (matches(v, -W)) return std::string("-width");
        return std::nullopt;
    }
    if (&input == positionOffset_.get() && n == 1) {
        if (matches(v, W / 2)) return std::string("width/2");
        if (matches(v, -W / 2)) return std::string("-width/2");
    }
    return std::nullopt;
}

// ---- palettes ----

int64_t KRSimpleBarsCommand::howManyColorsToPick(KRColorSchemePicker&) { return std::max<int64_t>(3, numberOfLines()); }

// Reads at least three fill colours even when the command has fewer rows, as howManyColorsToPick
// sets that minimum.
std::optional<std::vector<VQColor>> KRSimpleBarsCommand::currentColorList(KRColorSchemePicker& picker) {
    return KRPaletteColors::current(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

std::optional<std::pair<VQColor, VQColor>> KRSimpleBarsCommand::colorPickerColorRange(KRColorSchemePicker& picker) {
    return KRPaletteColors::range(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

void KRSimpleBarsCommand::pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    // Everything up to the matching end call belongs to one undo stream, so no return may be added
    // in between.
    doc->startingAnUndoStream();
    std::vector<KRColorSelectorController*> settings;
    if (&picker == gradientColorSchemePicker_)
        for (const auto& c : gradColors_) settings.push_back(c.get());
    else
        for (const auto& c : solidColors_) settings.push_back(c.get());
    KRPaletteColors::applyKeepingAlpha(colors, settings);
    nameUndoAction("Color Scheme");
    DataDrawingCommand::entryChanged(this);
    thisControllerChanged();
    doc->endingAnUndoStream();
}
