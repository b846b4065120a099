#pragma once
// sin and cos of doubles, vectorised where the processor allows and with the
// same bits for a value whether it is computed alone, in a block, or on any
// vector unit: at most 1 ulp from the exact result over the whole range
// (bench/expressions.md gives the measured errors).
#include <cstdint>

// out[i] = sin(in[i]) or cos(in[i]); out may be in itself.
void VQSineCosineD(bool cosine, double* out, const double* in, int64_t n);
// One value, with the bits VQSineCosineD gives it.
double VQSine(double x);
double VQCosine(double x);

// Each form on its own: eight lanes, four lanes (false when this processor
// lacks the unit) and plain doubles, the form of processors without AVX2.
bool VQSineCosineAVX512(bool cosine, double* out, const double* in, int64_t n);
bool VQSineCosineAVX2(bool cosine, double* out, const double* in, int64_t n);
void VQSineCosinePlain(bool cosine, double* out, const double* in, int64_t n);
