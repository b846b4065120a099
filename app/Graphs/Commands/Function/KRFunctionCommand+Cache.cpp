// The function command's cache: the function taken from its setting, the
// curve of 3000 samples over the x interval with its fill region, both for
// the kinds of axes they were made for, and the ranges the graph asks for.
// The curve is sampled again only when the interval, the axis kinds, the
// function or a constant changed.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

namespace {
// The smallest value a logarithmic axis keeps.
constexpr double kLogFloor = 1e-300;
}  // namespace

KRFunctionCommand::PlotPtr KRFunctionCommand::showable(PlotPtr plot, bool xLinear, bool yLinear) {
    const auto positive = VQContainerRange::createWithMinMax(kLogFloor, HUGE_VAL);
    if (plot && !xLinear) plot = plot->cropWith1D(positive);
    if (plot && !yLinear) plot = plot->cropValuesWith(positive);
    return plot;
}

void KRFunctionCommand::dropWindow() {
    functionSubSampled_.reset();
    cachedFillSubSampled_.reset();
}

void KRFunctionCommand::dropCurves() {
    values_.reset();
    valuesForFill_.reset();
    dropWindow();
}

void KRFunctionCommand::updateFunction() {
    if (cachedFunction_) return;
    cachedFunction_ = function_->expression();
    dropCurves();
}

void KRFunctionCommand::updateCache() {
    updateFunction();
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
}

void KRFunctionCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) {
    updateFunction();
    updateCacheXLinearYLinear(xLinear, yLinear);
}

void KRFunctionCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    if (!cachedFunction_) {
        setErrorExplanation(function_->whyNotUsable());
        return;
    }
    if (values_ && (xLinear != xWasLinear_ || yLinear != yWasLinear_)) {
        clearCachedDrawing();
        dropCurves();
    }
    xWasLinear_ = xLinear;
    yWasLinear_ = yLinear;

    const VQBoundingRange r = range_->range();
    if (!r.couldBeFound || !std::isfinite(r.minR) || !std::isfinite(r.maxR) || r.minR == r.maxR) {
        // An interval that was written but cannot be read, or that reads as
        // no span to sample, draws no curve and says why; one not yet
        // written is no fault.
        std::optional<std::string> why = KRSettingProblem(*range_, "x interval");
        const std::string& text = range_->currentString();
        if (!why && text.find_first_not_of(" \t\r\n") != std::string::npos) {
            const std::string head = "The x interval \"" + text + "\" ";
            if (!r.couldBeFound)
                why = head + "ends before it starts: write its lower end first";
            else if (!std::isfinite(r.minR) || !std::isfinite(r.maxR))
                why = head + "has an end that is not finite: a curve is sampled between two finite ends";
            else
                why = head + "starts and ends at the same x: it has no width to draw over";
        }
        setErrorExplanation(why);
        dropCurves();
        functionRange_ = fillFunctionRange_ = VQBoundingRangeCreateInvalid();
        clearCachedDrawing();
        return;
    }
    if (values_ && r.minR == cachedRange_.minR && r.maxR == cachedRange_.maxR) return;

    clearCachedDrawing();
    cachedRange_ = r;
    dropCurves();
    functionRange_ = fillFunctionRange_ = VQBoundingRangeCreateInvalid();
    if (!xLinear && r.minR <= 0) {
        setErrorExplanation(std::string(kLogXExplanation));
        cachedRange_ = VQBoundingRangeCreateInvalid();
        return;
    }
    setErrorExplanation(std::nullopt);
    values_ = showable(KRFunctionSampling::computeFunction(cachedFunction_, r.minR, r.maxR, kCurveSamples, xLinear), xLinear, yLinear);
    if (values_ && fill_->fillSpecified()) buildFill(yLinear);
    functionRange_ = values_ ? values_->valueRange() : VQBoundingRangeCreateInvalid();
    // A formula that evaluates to no finite number anywhere draws no curve.
    if (!functionRange_.couldBeFound)
        setErrorExplanation("The function has no finite value for x from " + VQNumberFormatter::shortDouble(r.minR) +
                            " to " + VQNumberFormatter::shortDouble(r.maxR) +
                            (yLinear ? std::string() : " above 0 on the logarithmic y axis"));
    // A crop or a list for the y range that cannot be read is left out.
    if (!hasErrorExplanation()) setErrorExplanation(KRSettingProblem(*cropY_, "y crop range"));
    if (!hasErrorExplanation()) setErrorExplanation(KRSettingProblem(*includeInY_, "list of values to include in y"));
}

// The region between the curve and the lower function; on a logarithmic y
// axis a lower function that reaches 0 or below fills nothing, unless it is
// the plain 0 that means "down to the axis".
void KRFunctionCommand::buildFill(bool yLinear) {
    // A lower function that cannot be used fills nothing.
    if (!fillFromFunction_->expression()) {
        setErrorExplanation(fillFromFunction_->whyNotUsable());
        valuesForFill_.reset();
        fillFunctionRange_ = VQBoundingRangeCreateInvalid();
        return;
    }
    valuesForFill_ = KRFunctionSampling::connectWithFunction(values_, fillFromFunction_->expression(), &fillFunctionRange_);
    if (yLinear || !fillFunctionRange_.couldBeFound || fillFunctionRange_.minR > 0) return;
    if (fillFromFunction_->stringInField() == "0") {
        fillFunctionRange_ = VQBoundingRangeCreateInvalid();
        return;
    }
    setErrorExplanation(std::string(kLogFillExplanation));
    fillFunctionRange_ = VQBoundingRangeCreateInvalid();
    valuesForFill_.reset();
}

VQBoundingRange KRFunctionCommand::domainRangeXLinearYLinear(bool, bool) const {
    return values_ ? cachedRange_ : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRFunctionCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    if (!values_) return VQBoundingRangeCreateInvalid();
    VQBoundingRange r = functionRange_;
    if (fill_->fillSpecified() && fillFunctionRange_.couldBeFound) r = VQBoundingRangeUnion(r, fillFunctionRange_);
    if (std::optional<std::vector<double>> extra = includeInY_->numbers()) {
        std::vector<double> kept;
        for (double v : *extra)
            if (std::isfinite(v) && (yLinear || v > 0)) kept.push_back(v);
        if (!kept.empty()) {
            const auto [low, high] = std::minmax_element(kept.begin(), kept.end());
            r = VQBoundingRangeUnion(r, VQBoundingRangeCreate(*low, *high));
        }
    }
    return VQBoundingRangeIntersection(r, cropY_->range());
}
