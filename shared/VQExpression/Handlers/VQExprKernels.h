#pragma once
// The hot loops of array arithmetic. The generic templates serve every mix of
// precisions; the double-precision forms that long columns hit most are
// compiled for the wider vector units too and chosen at run time.
#include <cmath>
#include <cstdint>
#include <type_traits>

// Double loops with run-time vector dispatch (VQExprKernels.cpp).
void VQKernelAddDD(double* out, const double* a, const double* b, int64_t n);
void VQKernelSubtractDD(double* out, const double* a, const double* b, int64_t n);
void VQKernelMultiplyDD(double* out, const double* a, const double* b, int64_t n);
void VQKernelDivideDD(double* out, const double* a, const double* b, int64_t n);
void VQKernelAddDS(double* out, const double* a, double b, int64_t n);
void VQKernelMultiplyDS(double* out, const double* a, double b, int64_t n);
void VQKernelDivideDS(double* out, const double* a, double b, int64_t n);
void VQKernelSquareD(double* out, const double* a, int64_t n);
void VQKernelSqrtD(double* out, const double* a, int64_t n);
// sin, cos, exp or log over a double array; true when a vector form was
// used (always for sin and cos), false when the caller should loop.
bool VQKernelMathD(int which, double* out, const double* a, int64_t n);
// The same with the vector width chosen: 4 (AVX2) or 8 (AVX-512) lanes; false
// when this processor lacks that unit or the function has no form of that
// width that gives the bits of the four-lane form.
bool VQKernelMathDWithLanes(int which, int lanes, double* out, const double* a, int64_t n);
enum VQKernelMath { kVQKernelSin = 0, kVQKernelCos, kVQKernelExp, kVQKernelLog };

namespace vq_array_ops {
template <class T>
struct Scalar;
}

template <class B>
inline constexpr bool kIsDoublePointer = std::is_same_v<std::remove_cv_t<std::remove_reference_t<B>>, const double*> ||
                                         std::is_same_v<std::remove_cv_t<std::remove_reference_t<B>>, double*>;

#define VQ_KERNEL_GENERIC(NAME, EXPR)                                                          \
    template <class R, class S, class B>                                                       \
    inline void NAME(R* out, const S* a, const B& b, int64_t n) {                              \
        for (int64_t i = 0; i < n; ++i) {                                                      \
            using C = std::common_type_t<S, std::remove_cv_t<std::remove_reference_t<decltype(b[0])>>>; \
            const C x = C(a[i]);                                                               \
            const C y = C(b[i]);                                                               \
            out[i] = R(EXPR);                                                                  \
        }                                                                                      \
    }

VQ_KERNEL_GENERIC(VQKernelAddGeneric, x + y)
VQ_KERNEL_GENERIC(VQKernelSubtractGeneric, x - y)
VQ_KERNEL_GENERIC(VQKernelMultiplyGeneric, x * y)
VQ_KERNEL_GENERIC(VQKernelDivideGeneric, x / y)
#undef VQ_KERNEL_GENERIC

template <class R, class S, class B>
inline void VQKernelAdd(R* out, const S* a, const B& b, int64_t n) {
    if constexpr (std::is_same_v<R, double> && std::is_same_v<S, double>) {
        if constexpr (std::is_pointer_v<B>) {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<B>>, double>) {
                return VQKernelAddDD(out, a, b, n);
            }
        } else if constexpr (std::is_same_v<B, vq_array_ops::Scalar<double>>) {
            return VQKernelAddDS(out, a, b.v, n);
        }
    }
    VQKernelAddGeneric(out, a, b, n);
}

template <class R, class S, class B>
inline void VQKernelSubtract(R* out, const S* a, const B& b, int64_t n) {
    if constexpr (std::is_same_v<R, double> && std::is_same_v<S, double>) {
        if constexpr (std::is_pointer_v<B>) {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<B>>, double>) {
                return VQKernelSubtractDD(out, a, b, n);
            }
        } else if constexpr (std::is_same_v<B, vq_array_ops::Scalar<double>>) {
            return VQKernelAddDS(out, a, -b.v, n);
        }
    }
    VQKernelSubtractGeneric(out, a, b, n);
}

template <class R, class S, class B>
inline void VQKernelMultiply(R* out, const S* a, const B& b, int64_t n) {
    if constexpr (std::is_same_v<R, double> && std::is_same_v<S, double>) {
        if constexpr (std::is_pointer_v<B>) {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<B>>, double>) {
                return VQKernelMultiplyDD(out, a, b, n);
            }
        } else if constexpr (std::is_same_v<B, vq_array_ops::Scalar<double>>) {
            return VQKernelMultiplyDS(out, a, b.v, n);
        }
    }
    VQKernelMultiplyGeneric(out, a, b, n);
}

template <class R, class S, class B>
inline void VQKernelDivide(R* out, const S* a, const B& b, int64_t n) {
    if constexpr (std::is_same_v<R, double> && std::is_same_v<S, double>) {
        if constexpr (std::is_pointer_v<B>) {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<B>>, double>) {
                return VQKernelDivideDD(out, a, b, n);
            }
        } else if constexpr (std::is_same_v<B, vq_array_ops::Scalar<double>>) {
            return VQKernelDivideDS(out, a, b.v, n);
        }
    }
    VQKernelDivideGeneric(out, a, b, n);
}

template <class S>
inline void VQKernelSquare(S* out, const S* a, int64_t n) {
    if constexpr (std::is_same_v<S, double>) {
        VQKernelSquareD(out, a, n);
    } else {
        for (int64_t i = 0; i < n; ++i) out[i] = a[i] * a[i];
    }
}

template <class S>
inline void VQKernelSqrt(S* out, const S* a, int64_t n) {
    if constexpr (std::is_same_v<S, double>) {
        VQKernelSqrtD(out, a, n);
    } else {
        for (int64_t i = 0; i < n; ++i) out[i] = std::sqrt(a[i]);
    }
}
