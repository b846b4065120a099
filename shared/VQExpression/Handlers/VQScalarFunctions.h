#pragma once
// The one-argument functions of a double that numbers and arrays share.
#include <optional>

double lambertW(double x);
double isnanfcn(double x);
double isfinitefcn(double x);
float isnanfcnf(float x);
float isfinitefcnf(float x);
double heaviSideFunction(double x);
double H(double x);
double sgn(double x);
double sinc(double x);
double rect(double x);
double tri(double x);
// Factorial of an array entry: NaN for a value that is not whole.
double factorial(double x);
float factorialf(float x);
// Factorial of a number: none for a value that is not whole, or NaN.
std::optional<double> VQNumberFactorial(double x);

// Time-of-day parts of a time in seconds since 1970 (no finiteness test).
double VQHourOfTime(double t);
double VQMinuteOfTime(double t);
double VQSecondOfTime(double t);
double VQIsAMOfTime(double t);
double VQIsPMOfTime(double t);
