#pragma once
// The magnifier's redraw of a fitted curve: the fit evaluated again at 3000
// points over the visible part of its range only, thinned and simplified to
// the magnified pixel scale, with its fill down to y = 0. It is the function
// command's redraw with the fit's evaluation in place of the function's and
// keeps the fit result it was made with.
#include <memory>

#include "app/Graphs/Commands/Fit/KRFitResult.h"
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"

class KRFitCommand_HighQuality : public KRFunctionCommand_HighQuality {
public:
    using Ptr = std::shared_ptr<KRFitCommand_HighQuality>;

    // createWithResult:range:ymin:ymax:style:fillStyle:fillFromFunction:graphicForFill:info:
    // (the settings' function stays none; their lFunction is the fill's lower edge).
    static Ptr createWithResult(KRFitResult::Ptr result, Settings settings) {
        return std::make_shared<KRFitCommand_HighQuality>(std::move(result), std::move(settings));
    }
    KRFitCommand_HighQuality(KRFitResult::Ptr result, Settings settings)
        : KRFunctionCommand_HighQuality(std::move(settings)), fitResult_(std::move(result)) {}
    std::string description() const override { return "KRFitCommand_HighQuality"; }
    const KRFitResult::Ptr& fitResult() const { return fitResult_; }

protected:
    bool canSample() const override { return fitResult_ != nullptr; }
    std::shared_ptr<VQContainerPlot1D> sampleCurve(double lo, double hi, bool xLinear) const override;

private:
    KRFitResult::Ptr fitResult_;
};
