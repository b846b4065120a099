#pragma once
// A double rounded to single precision and widened back, as points and
// vectors stored in single precision are.
//
// The build turns GCC's straight-line vectorizer off: it dropped this
// rounding when it paired two of them (the x and y of a point).
inline double VQSinglePrecision(double value) { return static_cast<double>(static_cast<float>(value)); }
