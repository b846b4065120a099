#pragma once
// Medians, hinges, sample quantiles, weighted percentiles and the Student t
// and normal distributions that the box, histogram, pivot and fit commands
// and the t-test parameters share.
//
// The functions over values take them sorted ascending and use them in the
// order received: they neither sort, nor skip NaN, nor check the order. The
// count of an array is all its elements; positions count from 0 in storage
// order. Empty input gives NaN, never a message. Nothing here keeps state.
#include "shared/Arrays/DoubleArray/DoubleArray.h"

double MBComputeMedian(const DoubleArray& sorted);
// The median of the first `count` values.
double MBComputeMedian(const DoubleArray& sorted, int count);

// Pairwise summation: long sums keep a small rounding error.
double SumOfValues(const double* values, int count);
double MBSumOfValues(const DoubleArray& values);

// Tukey's hinges: the medians of the lower and upper halves, the middle value
// belonging to both when the count is odd.
double MBComputeFirstQuartile(const DoubleArray& sorted);
double MBComputeThirdQuartile(const DoubleArray& sorted);

// Sample quantile of Hyndman and Fan's type 1 to 9 (any other type number
// acts as 4) at the fraction p, clamped to [0, 1]; NaN for a NaN p.
double MBComputePercentile(const DoubleArray& sorted, int count, double p, int type);
double MBComputePercentile(const DoubleArray& sorted, double p, int type);
// The weighted percentile at an absolute level of the running sum of the
// weights (cumulative[i] = weight of values 0..i).
double MBComputePercentile(const DoubleArray& sorted, const DoubleArray& cumulative, double level);
double MBComputeWeightedMedian(const DoubleArray& sorted, const DoubleArray& cumulative);

// The regularised incomplete beta function I_x(a, b): +inf for x outside
// [0, 1] and where its continued fraction does not settle within 601 terms.
double MB_incbeta(double a, double b, double x);
// Student's t with nu degrees of freedom: distribution, density, quantile.
double MB_tcdf(double t, double nu);
double MB_tpdf(double t, double nu);
// 0 for p = 0.5 exactly; -inf and +inf for p = 0 and 1; NaN outside [0, 1].
double MB_tinv(double p, double nu);
// The standard normal distribution and its quantile (same conventions).
double MB_cdf(double x);
double MB_inv(double p);
