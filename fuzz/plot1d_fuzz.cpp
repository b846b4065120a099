// The readers of one-dimensional plots: the plain text form, and a plot
// array as it is stored in a data file (whose header counts come from the
// file), followed by the operations that walk the segments of what was read.
// The readers and operations post messages (a text form that cannot be read,
// plots that cannot be subtracted): every input ends by forgetting them.
//   first byte 0: the bytes after it are a text form;
//   otherwise:    the bytes after it are doubles, read as a 2-row array and
//                 handed to the plot constructors (the stored form).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/FuzzMessages.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/FindCubicRoots.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

namespace {

void Exercise(const VQContainerPlot1D::Ptr& c, double a, double b) {
    if (!c) return;
    c->description();
    c->valueForInterpolation(a, 3);
    c->valuesAtInterpolation(c->xValues(), 1);
    c->oneNorm();
    c->integrate();
    c->cropOutsideRange(VQBoundingRangeCreate(a, b));
    if (auto r = VQContainerRange::createWithMinMax(a, b)) {
        c->cropWith1D(r);
        c->cropValuesWith(r);
        c->simplifyInXDirectionForScaleOutsideRange(100, r);
    }
    c->removeNanAndInf();
    c->removeNegativeAndZeroValues();
    c->sampleAtUniformPointsInterpolationType(17, 1);
    c->secondDerivativesNormalSplineXDirection();
    c->secondDerivativesApproximateEndSlopeYDirection();
    c->logOfXandY();
    c->evaluatePlotAtPoints(c);
    c->subtractPlot(c);
    c->splitInfinityAsymptotes();
    c->pathVersionXLinearShiftScaleYLinearShiftScale(true, 0, 1, false, 0, 1);
    c->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(true, 0, 1, true, 0, 1, 0.1);
    c->simplifyInXDirectionForScale(500);
    c->simplifyInXDirectionForLogScale(500);
    FindLocalExtrema(c->plot(), 1, true);
    double r1, r2, r3;
    FindCubicRoots(a, b, a - b, a + b, r1, r2, r3);
}

void ReadAndExercise(const uint8_t* data, size_t size) {
    if (data[0] == 0) {
        FILE* f = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
        if (!f) return;
        auto c = VQContainerPlot1D::createFromTextFile(f);
        std::fclose(f);
        Exercise(c, 0.5, 2);
        return;
    }
    const long n = static_cast<long>((size - 1) / sizeof(double)) / 2;
    if (n < 1) return;
    MutableDoubleArray a(2, n, 1);
    std::memcpy(a.Pointer(), data + 1, static_cast<size_t>(2 * n) * sizeof(double));
    const double lo = a.Pointer()[0], hi = a.Pointer()[2 * n - 1];
    Exercise(VQContainerPlot1D::createFromObject(Plot1D(a)), lo, hi);
    Exercise(VQContainerPlot1D::createFromObject(Plot1D(a, true)), hi, lo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ReadAndExercise(data, size);
    ambrel_fuzz::forgetMessages();
    return 0;
}
