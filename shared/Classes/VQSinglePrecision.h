#pragma once
// A double rounded to single precision and widened back.
//
// Out of line on purpose: GCC 12 at -O2 vectorises two neighbouring
// double -> float -> double conversions (the x and y of a point) and then
// drops both conversions, so the value keeps digits a float cannot hold.
// A call boundary keeps the rounding.
[[gnu::noinline]] double VQSinglePrecision(double value);
