// The fill of each value number of the pivot command: value number n takes
// solid colour n mod 24, pattern background and type n mod 6, and the
// gradient from the common start colour to gradient colour n mod 6; the
// label formatter of the bars and the names offered to its colour schemes.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Graphs/Commands/Shared/KRNumberMenuFormatter.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"

namespace {

// Null both for a missing setting and for one of another type, since dynamic_cast passes null
// through. The helpers below therefore need one test for both.
template <class T>
T* as(KRInputController* input) {
    return dynamic_cast<T*>(input);
}

// An absent setting and a selector without a colour look the same to the caller: nullopt.
std::optional<VQColor> colorOf(const KRPivotCommand& command, const std::string& key) {
    auto* input = as<KRColorSelectorController>(command.setting(key));
    return input ? input->color() : std::nullopt;
}

// A missing menu reads as tag 0, so callers have to treat 0 as nothing chosen.
int32_t tagOf(const KRPivotCommand& command, const std::string& key) {
    auto* input = as<KRMenuInputController>(command.setting(key));
    return input ? input->whichTagSelected() : 0;
}

std::optional<double> numberOf(const KRPivotCommand& command, const std::string& key) {
    auto* input = as<KRNumberInputController>(command.setting(key));
    return input ? input->number() : std::nullopt;
}

// The remainder in C++ takes the sign of n, so k is added and the remainder taken again: wrap(-1,
// 6) goes from -1 to 5, and wrap(7, 6) is 1. k must be positive.
int64_t wrap(int64_t n, int64_t k) { return ((n % k) + k) % k; }

}  // namespace

int32_t KRPivotCommand::styleTag() const { return tagOf(*this, "Style"); }

// Setting names count from 1 while n counts from 0, hence the + 1: value number 25 wraps to 1 and
// reads "Solid Color 2".
std::optional<VQColor> KRPivotCommand::fillColorForNumber(int64_t n) {
    return colorOf(*this, "Solid Color " + std::to_string(wrap(n, kSolidColors) + 1));
}

// Reads the same setting as the background in patternForNumber, so the two agree for each n.
std::optional<VQColor> KRPivotCommand::patternFillColorForNumber(int64_t n) {
    return colorOf(*this, "Pattern Background " + std::to_string(wrap(n, kPatterns) + 1));
}

KRPattern::Ptr KRPivotCommand::patternForNumber(int64_t n, const std::optional<VQColor>& lineColor) {
    const std::optional<double> number = numberOf(*this, "Pattern Line Width");
    // Finiteness is tested before clamping because std::clamp would let NaN through. A missing
    // width becomes 0.5.
    double w = number && std::isfinite(*number) ? *number : 0.5;
    w = std::clamp(w, 0.0, 300.0);
    // Negative widths have been clamped to 0 and get the default here too: -2 becomes 0 and then
    // 0.5, while 400 becomes 300.
    if (w == 0) w = 0.5;
    const std::string m = std::to_string(wrap(n, kPatterns) + 1);
    const int64_t type = tagOf(*this, "Pattern Type " + m);
    const std::optional<VQColor> background = colorOf(*this, "Pattern Background " + m);
    // The first three sizes share the pattern types and differ by steps of 10: type 3 is passed as
    // 3, 13 or 23. Any other tag, including 0 for a missing menu, gives no pattern.
    switch (tagOf(*this, "Pattern Size")) {
        case 1: return KRPattern::createPattern(background, lineColor, w, type);
        case 2: return KRPattern::createPattern(background, lineColor, w, type + 10);
        case 3: return KRPattern::createPattern(background, lineColor, w, type + 20);
        case 10: {
            const std::optional<double> s = numberOf(*this, "Pattern Size Exactly");
            // A spacing that is missing, not finite, zero or negative is replaced by 5.
            const double spacing = s && std::isfinite(*s) && *s > 0 ? *s : 5;
            return KRPattern::createPatternWithSpacing(background, lineColor, w, type, spacing);
        }
        default: return nullptr;
    }
}

std::optional<VQColor> KRPivotCommand::colorForGradient(int64_t k) {
    // Refuses an index out of range instead of wrapping it, so callers with a running value number
    // wrap it first, as gradientForNumber does.
    if (k < 0 || k >= kGradientColors) return std::nullopt;
    return colorOf(*this, "Gradient Color " + std::to_string(k + 1));
}

KRColorGradient::Ptr KRPivotCommand::gradientForNumber(int64_t n) {
    const std::optional<VQColor> start = colorOf(*this, "Start Gradient Color");
    const std::optional<VQColor> end = colorForGradient(wrap(n, kPatterns));
    // A missing colour at either end is replaced by a grey, so a gradient can be built without
    // either setting.
    return KRColorGradient::createFrom(start.value_or(VQColor::grey(1)), end.value_or(VQColor::grey(0)));
}

// Gives the line colour whichever selector asks.
std::optional<VQColor> KRPivotCommand::passthroughColorFor(KRColorSelectorController&) {
    return colorOf(*this, "Line Color");
}

std::shared_ptr<KRLabelFormatterInstance> KRPivotCommand::numberFormatter() const {
    auto* suffix = as<KRTextInputController>(setting("Number Suffix"));
    // Outside a drawing there are no style settings and null is passed; a missing suffix setting
    // counts as an empty suffix.
    return KRNumberMenuFormatter(tagOf(*this, "Number Formatter"),
                                 insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr,
                                 suffix ? suffix->stringValue() : std::string());
}

std::optional<std::vector<std::string>> KRPivotCommand::entriesForScheme(const KRVariableLink* scheme) {
    // Must come first, since the lists returned below are read from the group lists.
    updateDataToDraw();
    auto* rowScheme = as<KRVariableSelectorController>(setting("Row Color Scheme"));
    auto* columnScheme = as<KRVariableSelectorController>(setting("Column Color Scheme"));
    const GroupLists* lists = nullptr;
    // The side is found by which selector holds this very variable. If both hold the same scheme,
    // the rows win.
    if (scheme && rowScheme && rowScheme->variable() == scheme) lists = &rowLists_;
    else if (scheme && columnScheme && columnScheme->variable() == scheme) lists = &columnLists_;
    if (!lists) return std::nullopt;
    // Takes the first list that is set, from the remapped display labels down to the plain ones. A
    // list that is set but empty still ends the search.
    for (const auto* list : {&lists->remappedDisplay, &lists->remapped, &lists->display, &lists->labels})
        if (*list) return **list;
    return std::nullopt;
}

std::optional<VQColor> KRPivotCommand::schemeColorForNumber(int64_t n) {
    const bool rowsAreSeries = columnsOrRows_->whichTagSelected() == 1;
    KRColumnSelectorController& chosen = rowsAreSeries ? *rows_ : *columns_;
    // With no grouping column on the series side there are no categories to look up, so one fixed
    // colour serves for each n.
    if (!chosen.selectedColumn())
        return colorOf(*this, rowsAreSeries ? "Row Color Scheme Single" : "Color Color Scheme Single");
    auto* selector = as<KRVariableSelectorController>(setting(rowsAreSeries ? "Row Color Scheme" : "Column Color Scheme"));
    auto* scheme = selector ? dynamic_cast<KRColorScheme*>(selector->variable()) : nullptr;
    if (!scheme) return std::nullopt;
    std::optional<double> value;
    std::optional<std::string> label;
    // For an n outside the entries, or before there is data, both value and label stay unset and
    // the scheme decides what colour that gets.
    if (dataToDraw_ && n >= 0 && n < static_cast<int64_t>(dataToDraw_->entries.size())) {
        value = dataToDraw_->entries[static_cast<size_t>(n)].categoryValue;
        label = dataToDraw_->entries[static_cast<size_t>(n)].categoryLabel;
    }
    return scheme->colorForValueLabel(value, label);
}
