/*
 * Evaluates the stored fit between lo and hi through the fit command; canSample() must hold first,
 * since fitResult_ is dereferenced here.
 */
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQuality.h"

#include "app/Graphs/Commands/Fit/KRFitCommand.h"

std::shared_ptr<VQContainerPlot1D> KRFitCommand_HighQuality::sampleCurve(double lo, double hi, bool xLinear) const {
    return KRFitCommand::evaluateExpressionFromMinXMaxXHowManyXLinear(*fitResult_, lo, hi, KRFitCommand::kLoupeSamples,
                                                                     xLinear);
}
