#pragma once
// The loops of the minimiser's passes over blocks of rows, in a plain form
// and, on x86-64, an AVX2 form chosen at run time that gives the same bits.
// Sums run in four lanes (lane k takes the rows k, k + 4, k + 8, ... of the
// block), which are added as (lane 0 + lane 1) + (lane 2 + lane 3), and then
// the rows after the last group of four, one by one.
#include <cstdint>

// Σ x[i] · y[i].
double VQRowsDot(const double* x, const double* y, int64_t n);
// Σ x[i]² into sum, and whether every |x[i]| is 0 or lies strictly between
// low and high (false for a NaN; sum is then of no use).
bool VQRowsSquares(const double* x, int64_t n, double low, double high, double* sum);
// out[i] = y[i] − factor · h[i] (out may be y).
void VQRowsSubtractMultiple(double* out, const double* y, double factor, const double* h, int64_t n);
// out[i] = a[i] / d (out may be a).
void VQRowsDivide(double* out, const double* a, double d, int64_t n);
// column[i] = (column[i] − f[i]) / step.
void VQRowsDifference(double* column, const double* f, double step, int64_t n);
