// The least-squares fit of a linear combination of basis functions, by
// classical Gram-Schmidt under the (weighted) inner product and a triangular
// back substitution.
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"

namespace {

// Lets the fit use one call for both cases: a null w selects the unweighted sum. The projections,
// the lengths and the right-hand side below must all go through the same inner product, or the Q_i
// would not be orthogonal in the sense the solution relies on.
double innerProduct(const DoubleArray& u, const DoubleArray& v, const DoubleArray* w) {
    return w ? ComputeInnerProduct(u, v, *w) : ComputeInnerProduct(u, v);
}

}  // namespace

double ComputeInnerProduct(const DoubleArray& u, const DoubleArray& v) {
    if (u.Length() != v.Length()) {
        // The fit compares lengths before it gets here, so this message concerns other callers.
        // The 0 returned looks like an ordinary result, and the message is the one sign of the
        // mismatch.
        VQMessageCenter::addMessageLongVersion("Internal problem.",
                                               "ComputeInnerProduct was called with incompatible array sizes.");
        return 0;
    }
    const double *a = u.Pointer(), *b = v.Pointer();
    double sum = 0;
    for (long i = 0; i < u.Length(); ++i) sum += a[i] * b[i];
    return sum;
}

double ComputeInnerProduct(const DoubleArray& u, const DoubleArray& v, const DoubleArray& w) {
    if (u.Length() != v.Length() || u.Length() != w.Length()) {
        VQMessageCenter::addMessageLongVersion("Internal problem.",
                                               "ComputeInnerProduct was called with incompatible array sizes.");
        return 0;
    }
    const double *a = u.Pointer(), *b = v.Pointer(), *c = w.Pointer();
    double sum = 0;
    for (long i = 0; i < u.Length(); ++i) sum += a[i] * b[i] * c[i];
    return sum;
}

std::optional<std::vector<double>> VQContainerFunction1D::leastSquaresFitToData(const std::vector<VQValue>& basis,
                                                                                const ArrayPtr& data) {
    return leastSquaresFitToDataWeights(basis, data, nullptr);
}

std::optional<std::vector<double>> VQContainerFunction1D::leastSquaresFitToDataWeights(
    const std::vector<VQValue>& basis, const ArrayPtr& data, const ArrayPtr& weights) {
    if (!data) return std::nullopt;
    const DoubleArray y = data->doubleArray();
    const long m = y.Length();
    std::vector<DoubleArray> B;
    for (const VQValue& entry : basis) {
        // An entry that is not a double-array container ends the whole fit instead of being
        // skipped, so that coefficient i in the result belongs to basis entry i.
        auto array = std::dynamic_pointer_cast<VQDoubleArrayContainer>(VQAsArrayContainer(entry));
        if (!array) {
            VQMessageCenter::addMessage("Internal error in leastSquaresFit: one of the arrays had incompatible or type.");
            return std::nullopt;
        }
        if (array->doubleArray().Length() != m) {
            VQMessageCenter::addMessage("Internal error in leastSquaresFit: one of the arrays had incorrect length.");
            return std::nullopt;
        }
        B.push_back(array->doubleArray());
    }
    // Weights of another length are ignored: the fit runs unweighted.
    const DoubleArray w = weights ? weights->doubleArray() : DoubleArray();
    // The test m > 0 keeps an empty weight array from counting as a match for empty data. With no
    // data points the inner products are 0, so the fit ends at the rho test with none.
    const DoubleArray* wp = weights && m > 0 && w.Length() == m ? &w : nullptr;
    const size_t k = B.size();
    if (k == 0) return std::nullopt;

    // Q_i = B_i minus its components along Q_0 .. Q_{i-1} (taken of B_i
    // itself), normalised; R(i, j) those components, R(i, i) the length.
    std::vector<MutableDoubleArray> Q;
    // Row i belongs to basis function i and column j to an earlier direction, so the matrix is
    // lower triangular and the back substitution reads it as R[j][i].
    std::vector<std::vector<double>> R(k, std::vector<double>(k, 0.0));
    for (size_t i = 0; i < k; ++i) {
        // q is changed in place, while B[i] is still needed unaltered for the later projections
        // and for the length that rho is compared with.
        MutableDoubleArray q = B[i].Copy();
        for (size_t j = 0; j < i; ++j) {
            R[i][j] = innerProduct(B[i], Q[j], wp);
            q.AddArrayTimesNumber(Q[j], -R[i][j]);
        }
        const double rho = std::sqrt(innerProduct(q, q, wp));
        // The test is relative, so the scale of a basis function does not matter. The separate
        // test for 0 catches a basis function that is zero throughout, where the second comparison
        // would be 0 < 0.
        if (rho == 0 || rho < 1e-8 * std::sqrt(innerProduct(B[i], B[i], wp))) return std::nullopt;  // dependent
        q /= rho;
        R[i][i] = rho;
        Q.push_back(q);
    }
    std::vector<double> c(k), a(k);
    // Example: the basis (1,1,1), (0,1,2) and the data (1,3,5) give R(0,0) = R(1,0) = sqrt 3,
    // R(1,1) = sqrt 2 and c = (3 sqrt 3, 2 sqrt 2).
    for (size_t j = 0; j < k; ++j) c[j] = innerProduct(y, Q[j], wp);
    for (size_t i = k; i-- > 0;) {
        double sum = c[i];
        for (size_t j = i + 1; j < k; ++j) sum -= a[j] * R[j][i];
        a[i] = sum / R[i][i];
    }
    return a;
}
