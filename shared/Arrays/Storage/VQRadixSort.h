#pragma once
// Ascending sort of floating values without NaN, by their bit patterns
// (least significant digit first). Equal keys keep no particular order;
// -0.0 comes before +0.0, which < treats as equal. Answers false, leaving the
// values untouched, when its work buffer cannot be had.
bool VQRadixSort(double* values, long count);
bool VQRadixSort(float* values, long count);
