// The fill of each bar row of the simple bars command: bar n takes solid
// colour n mod 24, pattern background and type n mod 6, and the gradient
// from the common start colour to gradient colour n mod 6.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Picks the colours, pattern and gradient of a bar row from the command's input controllers,
// wrapping the row number around fixed-size sets of selectors. The remainder keeps the sign of the
// row number, so negative values are caught before they can index an array: row 25 reads solid
// colour 1, while -1 gives grey(0). The drawing, icon and legend code take their fills from here,
// which keeps them in agreement.
std::optional<VQColor> KRSimpleBarsCommand::fillColorForNumber(int64_t n) {
    const int64_t r = n % kSolidColors;  // the sign of n
    if (r < 0) return VQColor::grey(0);
    return solidColors_[static_cast<size_t>(r)]->color();
}

std::optional<VQColor> KRSimpleBarsCommand::patternFillColorForNumber(int64_t n) {
    const int64_t r = n % kPatterns;
    if (r < 0) return std::nullopt;
    return pattColors_[static_cast<size_t>(r)]->color();
}

KRPattern::Ptr KRSimpleBarsCommand::patternForNumber(int64_t n, const std::optional<VQColor>& lineColor) {
    const std::optional<double> number = patternWidth_->number();
    double w = number && std::isfinite(*number) ? *number : 0.5;
    const int64_t r = n % kPatterns;
    // For a negative remainder this start value stays and no background is set; otherwise the
    // selectors replace both.
    int64_t type = r + 1;
    std::optional<VQColor> background;
    if (r >= 0) {
        type = pattTypes_[static_cast<size_t>(r)]->whichTagSelected();
        background = pattColors_[static_cast<size_t>(r)]->color();
    }
    w = std::clamp(w, 0.0, KRPattern::kMaximumLineWidth);
    // Runs after the clamp, so negative widths, which the clamp turned into 0, also end up as 0.5.
    if (w == 0) w = 0.5;
    switch (patternSize_->whichTagSelected()) {
        case 1: return KRPattern::createPattern(background, lineColor, w, type);
        // The size is coded into the type number: type 3 becomes 13 here and 23 for size tag 3.
        case 2: return KRPattern::createPattern(background, lineColor, w, type + 10);
        case 3: return KRPattern::createPattern(background, lineColor, w, type + 20);
        case 10: {
            const std::optional<double> s = patternSizeExactly_->number();
            const double spacing = s && std::isfinite(*s) && *s > 0 ? *s : 5;
            return KRPattern::createPatternWithSpacing(background, lineColor, w, type, spacing);
        }
        // An unknown size tag gives no pattern, and both addFill and clippedFill then leave the
        // fill out.
        default: return nullptr;
    }
}

// Does not wrap; gradientForNumber takes the remainder before it calls this.
std::optional<VQColor> KRSimpleBarsCommand::colorForGradient(int64_t n) {
    if (n < 0 || n >= kGradientColors) return std::nullopt;
    return gradColors_[static_cast<size_t>(n)]->color();
}

KRColorGradient::Ptr KRSimpleBarsCommand::gradientForNumber(int64_t n) {
    const std::optional<VQColor> start = startGradColor_->color();
    const std::optional<VQColor> end = colorForGradient(n % kPatterns);
    return KRColorGradient::createFrom(start.value_or(VQColor::grey(1)), end.value_or(VQColor::grey(0)));
}

// Any selector is given the outline colour, but one other than the pattern line colour also causes
// a message.
std::optional<VQColor> KRSimpleBarsCommand::passthroughColorFor(KRColorSelectorController& input) {
    if (&input != patternLineColor_.get()) VQMessageCenter::addMessage(std::string());
    return lineColor_->color();
}

bool KRSimpleBarsCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::PassthroughColorFor || question == KROwnerQuestion::RangeOfSlider ||
           question == KROwnerQuestion::ValueForSlider || question == KROwnerQuestion::FormatValue ||
           KRDrawingCommand::answers(question);
}
