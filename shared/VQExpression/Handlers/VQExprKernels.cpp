#include "shared/VQExpression/Handlers/VQExprKernels.h"

#include <cmath>

// Plain loops for now; the compiler vectorises them for the baseline target.
void VQKernelAddDD(double* out, const double* a, const double* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] + b[i];
}
void VQKernelSubtractDD(double* out, const double* a, const double* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] - b[i];
}
void VQKernelMultiplyDD(double* out, const double* a, const double* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * b[i];
}
void VQKernelDivideDD(double* out, const double* a, const double* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] / b[i];
}
void VQKernelAddDS(double* out, const double* a, double b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] + b;
}
void VQKernelMultiplyDS(double* out, const double* a, double b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * b;
}
void VQKernelSquareD(double* out, const double* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * a[i];
}
void VQKernelSqrtD(double* out, const double* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = std::sqrt(a[i]);
}
bool VQKernelMathD(int, double*, const double*, int64_t) { return false; }
