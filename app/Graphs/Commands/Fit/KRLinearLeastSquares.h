#pragma once
// The weighted least-squares fit of y by a linear combination of inputs,
// with or without a constant term, solved directly: the normal equations of
// the inputs centred on their (weighted) means, by a Cholesky factorisation
// (the sums taken in one pass about a shift near the data).
// Each residual is multiplied by its weight, so Σ w²·r² is minimised. The
// sums run over parts of the rows on several processors.
//
// The standard errors are those of the unweighted design (the square roots
// of the diagonal of (XᵀX)⁻¹ times Σ r² / (n − p), r the residuals of the
// weighted fit), as the general nonlinear fit's error estimate gives them for
// a linear model. A design whose normal matrix is not positive definite
// (inputs that repeat or combine one another, a constant input beside the
// constant term), with no more rows than parameters or with more than 64
// inputs gives none.
#include <cstdint>
#include <optional>
#include <vector>

struct KRLinearDesign {
    static constexpr size_t kMostInputs = 64;
    std::vector<const double*> inputs;  // each input's values, by table row
    const double* y = nullptr;          // by table row
    const double* weights = nullptr;    // by table row; none: all 1
    const int64_t* rows = nullptr;      // the table rows used; none: rows 0 … count − 1
    int64_t count = 0;
    bool constant = true;
};

struct KRLinearSolution {
    std::vector<double> coefficients;    // the inputs', in order
    double constant = 0;                 // 0 without a constant term
    std::vector<double> fitValues;       // per used row
    std::vector<double> standardErrors;  // the inputs', in order
    double constantError = 0;
};

std::optional<KRLinearSolution> KRSolveLinearLeastSquares(const KRLinearDesign& design);
