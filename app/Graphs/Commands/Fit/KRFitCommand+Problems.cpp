// Why the fit command draws less than it was asked: no point to fit, a model
// that refuses the points, an expression that cannot be read, or a fitted
// curve with no finite value. The reason is the row's error explanation,
// which the graph's owner reads (the batch mode reports it).
#include <cmath>
#include <unordered_set>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"

namespace {

std::string quantity(int64_t n, const char* one, const char* many) {
    return VQNumberFormatter::convertToLocalizedCount(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<std::string> KRFitCommand::whyArbitraryFitFailed() {
    const std::string text = arbitraryExpression_->stringValue();
    VQExpressionErrorHandler errors;
    const VQExpression::Ptr parsed = VQExpression::createFromStringErrorHandler(text, &errors);
    if (!parsed || parsed->numberOfEntries() != 1) {
        std::string why = errors.errorString();
        if (why.empty()) why = parsed ? "it is not one expression" : "it is empty";
        return "The expression \"" + text + "\" cannot be fitted: " + why;
    }
    for (const ConstantPtr& row : constants())
        if (!row->number()) return "The constant \"" + row->name() + "\" has no start value";
    return std::nullopt;
}

namespace {

// The number of different x among the points (x first in each), counted up to `enough`.
int64_t differentX(const VQDoubleArrayContainer& points, int64_t enough) {
    const int64_t stride = std::max<int64_t>(1, points.doubleArray().m());
    const int64_t n = points.length() / stride;
    const double* p = points.constDoublePointer();
    std::unordered_set<double> seen;
    for (int64_t j = 0; j < n && static_cast<int64_t>(seen.size()) < enough; ++j)
        if (std::isfinite(p[j * stride])) seen.insert(p[j * stride]);
    return static_cast<int64_t>(seen.size());
}

}  // namespace

std::optional<std::string> KRFitCommand::whyPointsCannotBeFitted() {
    if (!xyPoints_ || xyPoints_->length() == 0) return std::nullopt;
    // The different x each model needs to be determined: one for each of its parameters.
    int64_t needed = 0;
    std::string name;
    const int32_t m = model();
    switch (m) {
        case kLinear: needed = 2, name = "linear"; break;
        case kQuadratic: needed = 3, name = "quadratic"; break;
        case kCubic: needed = 4, name = "cubic"; break;
        case kPolynomial: {
            needed = polynomialOrderForFit() + 1;
            name = "polynomial fit of order " + std::to_string(needed - 1);
            break;
        }
        case kExponential: needed = 2, name = "exponential"; break;
        case kPower: needed = 2, name = "power"; break;
        case kScale: needed = 1, name = "scale"; break;
        case kSum: {
            needed = static_cast<int64_t>(sumEntries(sumOfEntries_->stringValue()).size());
            name = "sum of " + quantity(needed, "function", "functions");
            break;
        }
        case kLOESS: needed = 2, name = "smoothing"; break;
        case kGaussian: needed = gaussianOffset_->selected() ? 4 : 3, name = "Gaussian"; break;
        case kPeaks: needed = 3, name = "fit of peaks"; break;
        case kArbitrary: {
            for (const ConstantPtr& row : constants()) needed += row->optimized() ? 1 : 0;
            needed = std::max<int64_t>(needed, 1), name = "fit of \"" + arbitraryExpression_->stringValue() + "\"";
            break;
        }
        default: return std::nullopt;
    }
    const int64_t found = differentX(*xyPoints_, std::max<int64_t>(needed, 2));
    std::string fit = name.find("fit") == std::string::npos ? name + " fit" : name;
    const std::string article = name.front() == 'e' ? "An " : "A ";
    if (m == kSum) fit = "fit of a " + name;
    if (found < needed)
        return article + fit + " needs points at " + std::to_string(needed) + " different x or more, and these are at " +
               quantity(found, "x", "different x");
    // A curve over the points' own x alone has no width to be drawn over.
    if (found == 1 && displayRangeType_->whichTagSelected() == 1)
        return "Every point is at the same x: the curve has no width to be drawn over (give it a display range)";
    return std::nullopt;
}

std::optional<std::string> KRFitCommand::whyFitFailed(int64_t points) {
    const int32_t m = model();
    if (m == kArbitrary)
        if (std::optional<std::string> why = whyArbitraryFitFailed()) return why;
    if (m == kSum)
        for (const std::string& entry : sumEntries(sumOfEntries_->stringValue())) {
            VQExpressionErrorHandler errors;
            const VQExpression::Ptr parsed = VQExpression::createFromStringErrorHandler(entry, &errors);
            if (parsed && parsed->numberOfEntries() == 1) continue;
            const std::string why = errors.errorString();
            return "The function \"" + entry + "\" of the sum cannot be fitted: " +
                   (why.empty() ? parsed ? "it is not one expression" : "it is empty" : why);
        }
    const std::string from = " (" + quantity(points, "point", "points") + " with finite x and y)";
    if (fitResult_ && !fitResult_->whyFailed.empty()) return fitResult_->whyFailed + from;
    if (m == kExponential) return "An exponential fit needs two points or more with y above 0" + from;
    if (m == kPower) return "A power fit needs two points or more with x and y above 0" + from;
    return std::string(KRFitResult::kNotPossible) + from;
}

std::optional<std::string> KRFitCommand::drawingProblem() {
    if (model() == kNoFit || !xColumn_->selectedColumn() || !yColumn_->selectedColumn() || !xyPoints_)
        return std::nullopt;
    // An interval that was chosen and written but cannot be read: the fit
    // takes every point, the curve is not drawn.
    if (fitRangeType_->whichTagSelected() == 2)
        if (auto why = KRSettingProblem(*fitRangeInterval_, "fit range")) return why;
    if (displayRangeType_->whichTagSelected() == 2)
        if (auto why = KRSettingProblem(*displayRangeInterval_, "display range")) return why;
    const int64_t stride = std::max<int64_t>(1, xyPoints_->doubleArray().m());
    const int64_t points = xyPoints_->length() / stride;
    if (points == 0) {
        const bool narrowed = maskController_->maskIsDefined() || fitRangeType_->whichTagSelected() == 2;
        return KRNoNumbersExplanation(
            rowsForPoints_, {xColumn_->selectedColumn(), yColumn_->selectedColumn(), weightColumn_->selectedColumn()},
            narrowed ? "inside its mask and fit range" : "");
    }
    // Numbers the fit is made with that cannot be read: the fit stands at their defaults.
    if (model() == kPolynomial)
        if (auto why = KRSettingProblem(*polynomialOrder_, "polynomial order")) return why;
    if (removeOutliers_->selected())
        if (auto why = KRSettingProblem(*outlierDistance_, "outlier distance")) return why;
    // A confidence band asked for, of a percentage that cannot be used, is left out.
    const int32_t m = model();
    if ((m == kLinear || m == kExponential || m == kPower) && confidenceOption_->whichTagSelected() != 1) {
        if (auto why = KRSettingProblem(*confidencePercentage_, "confidence percentage")) return why;
        const std::optional<double> p = confidencePercentage_->number();
        if (p && !(*p > 0 && *p < 1))
            return "The confidence percentage must lie between 0% and 100%, so the confidence band is left out";
    }
    // The fitted expression's readouts (the panel, a legend or label quoting it) fall back to six digits.
    if (auto why = KRSettingProblem(*digitsInExpression_, "number of digits in the fitted expression")) return why;
    if (!fitResult_) return std::nullopt;
    if (fitResult_->failed) return whyFitFailed(points);
    const KRFitResult& fit = fitResult_->inForce();
    if (fit.cyclic) return fit.display;
    // A curve sampled over the display range with no finite value draws nothing.
    if (functionSampled_ && !functionRange_.couldBeFound && sampledDomainRange_.couldBeFound) {
        if (!fit.expression) return fit.display.empty() ? std::string(KRFitResult::kNotPossible) : fit.display;
        return "The fitted function has no finite value for x from " +
               VQNumberFormatter::shortDouble(sampledDomainRange_.minR) + " to " +
               VQNumberFormatter::shortDouble(sampledDomainRange_.maxR);
    }
    return std::nullopt;
}
