// Why the arbitrary multidimensional fit's result is not drawn: it ran away
// (constants or the distance to the rows not finite), or it stopped at a
// poor local minimum of its start values.
#include <cmath>

#include "app/Graphs/Commands/Fit/KRFitFromOtherStarts.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitNonlinearSupport.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// A missing container becomes an empty vector; otherwise the values are copied.
std::vector<double> valuesOf(const std::shared_ptr<VQDoubleArrayContainer>& c) {
    if (!c) return {};
    return std::vector<double>(c->constDoublePointer(), c->constDoublePointer() + c->length());
}

}  // namespace

// Gives the reason for holding the result back, or nullopt when the result may stand. A result
// that is not finite is settled first, without further fitting; a finite one is compared with fits
// begun elsewhere.
std::optional<std::string> KRMultidimensionalFitCommand::whyArbitraryFitIsPoor(
    const VQExpression::Ptr& expression, const std::shared_ptr<VQDictionary>& fixed,
    const std::shared_ptr<VQDoubleArrayContainer>& targets, const std::shared_ptr<VQDoubleArrayContainer>& weights,
    const std::map<std::string, double>& start, const std::map<std::string, double>& values,
    std::optional<double> norm) const {
    const std::string what = "The fit of \"" + arbitraryExpression_->stringValue() + "\"";
    // A missing norm counts as not finite. The early return that follows is also what allows *norm
    // to be read further down.
    bool finite = norm && std::isfinite(*norm);
    for (const auto& [name, value] : values) finite = finite && std::isfinite(value);
    if (!finite) return what + " did not converge: its constants or its values at the rows are not finite";
    const bool logMode = logarithmic();
    // One complete fit from the given start values with the same targets, weights and fixed
    // entries. It answers the "fnorm" that the fit leaves in its dictionary, or nullopt if there
    // is no result or one of the constants is not finite, so a runaway attempt cannot win.
    const KRFitRun run = [&](const std::map<std::string, double>& from) -> std::optional<double> {
        auto guess = VQDictionary::create();
        for (const auto& [name, value] : from) guess->set(name, VQNumber::real(value));
        auto said = VQDictionary::create();
        const auto ended = VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(
            expression, fixed, targets, guess, weights, logMode, said);
        if (!ended || ended->empty()) return std::nullopt;
        for (const auto& [name, v] : ended->entries)
            if (const VQNumber* n = VQAsNumber(v); !n || !std::isfinite(n->doubleValue())) return std::nullopt;
        return fit_nonlinear::numberIn(said, "fnorm");
    };
    // An explanation is given only if the search hands back a restart; otherwise the original fit
    // is accepted.
    if (const std::optional<KRFitRestart> restart = KRFitFromOtherStarts(valuesOf(targets), valuesOf(weights), start, *norm, run))
        return KRFitRestartExplanation(what, *restart);
    return std::nullopt;
}
