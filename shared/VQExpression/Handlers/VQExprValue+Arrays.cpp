// Double and float arrays as values: element-wise arithmetic and logic with
// numbers, arrays and lists, the list-function messages, and the
// one-argument functions (in place on temporaries nobody else holds).
#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprArrayTemplates.h"
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"
#include "shared/VQExpression/Handlers/VQScalarFunctions.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

using namespace vq_array_ops;

namespace {

// Combines each entry with one number. The handle s stays alive beside out because the input is
// read from it after the result array is obtained.
template <class S>
VQExprValue arrayWithNumber(Op op, VQExprArrayRef<S> s, double number) {
    // A float array reads the number as a float and stays in single precision.
    const S v = S(number);
    VQExprArrayRef<S> out = resultFor<S>(s);
    const int64_t n = out->length();
    // An empty result, or one whose length is not that of s, is returned as it stands before any
    // pointer is used. None is kept for an operation that has no element-wise form.
    if (n != s->length() || n == 0) return VQExprValue(std::move(out));
    S* o = out->mutablePointer();
    const S* in = s->constPointer();
    if (op == Op::RaiseToPower) {
        // The power gets the number both in the array's type and widened back to double. For a
        // float array the double is the rounded one: an exponent of 0.1 arrives as about
        // 0.10000000149.
        powerOfNumber(o, in, v, double(v), n);
    } else if (!binary<S, S, S>(op, o, in, Scalar<S>{v}, n)) {
        return {};
    }
    return VQExprValue(std::move(out));
}

// R is the type of the result, S that of the left array and V that of the right one. They are
// separate so that a float array can meet a double one without either being converted first.
template <class R, class S, class V>
VQExprValue arrayWithArray(Op op, VQExprArrayRef<S> s, const VQExprArrayRef<V>& b) {
    // Shapes are compared before a result is obtained, so a refusal costs no allocation and leaves
    // s untouched.
    if (!s->sameShape(*b)) return {};
    VQExprArrayRef<R> out = resultFor<R>(s);
    const int64_t n = out->length();
    if (n != s->length() || n == 0) return VQExprValue(std::move(out));
    const V* bp = b->constPointer();
    // A false from binary drops the result array and gives none, as in arrayWithNumber.
    if (!binary<R, S, V>(op, out->mutablePointer(), s->constPointer(), bp, n)) return {};
    return VQExprValue(std::move(out));
}

// An array met by a value-derivative pair: the arithmetic is handed to the
// pair, the comparisons and logic use the pair's value, and the list steps
// (minimum, maximum, the norm's square-and-add) treat the array as a
// constant pair.
VQExprValue arrayWithPair(Op op, VQExprValue self, const VQExprValue& pair) {
    switch (op) {
        // The pair becomes the receiver, so operations that depend on the order are sent in their
        // reversed form. SubtractFrom sent to the pair with the array means array - pair: an entry
        // 5 and a pair value 2 give 3, not -3. Multiplication keeps its message, since the order
        // makes no difference.
        case Op::AddToIt: return VQPairPerform(Op::AddWith, pair, self);
        case Op::SubtractObject: return VQPairPerform(Op::SubtractFrom, pair, self);
        case Op::MultiplyObject: return VQPairPerform(Op::MultiplyObject, pair, self);
        case Op::DivideByObject: return VQPairPerform(Op::Divide, pair, self);
        case Op::RaiseToPower: return VQPairPerform(Op::RaiseNumberToPower, pair, self);
        case Op::MinimumWith:
        case Op::MaximumWith:
        case Op::SquareAndAddTo: {
            // The array, widened to double if it was float, gets a derivative of 0. It stays the
            // left operand here, so the message is passed on unchanged rather than reversed.
            VQExprValue constant = VQExpression_PartialDerivativeEvaluation::initWithValueDerivative(
                VQExprValue(VQExprValueAsDoubleArray(self)), VQExprValue(0.0));
            return VQPairPerform(op, constant, pair);
        }
        default:
            // The derivative plays no part in a comparison; the operation is sent again to the
            // array with the pair's value as an ordinary operand.
            if (VQOperationIsLogical(op)) return VQPerformOperation(op, std::move(self), pair.pair()->value());
            return {};
    }
}

// Chooses the calculation by the kind of the right operand; a kind not tested here gives none. The
// array is moved along each path that uses it once, so that a temporary can be reused for the
// result.
template <class S>
VQExprValue arrayPerform(Op op, VQExprArrayRef<S> s, const VQExprValue& b) {
    if (b.isPair()) return arrayWithPair(op, VQExprValue(std::move(s)), b);
    if (b.isNumber()) return arrayWithNumber<S>(op, std::move(s), b.doubleValue());
    if (b.isDoubleArray()) {
        // A float array met by a double array computes in double precision;
        // its comparisons still give a float array.
        if constexpr (std::is_same_v<S, float>) {
            if (VQOperationIsLogical(op)) return arrayWithArray<float, S, double>(op, std::move(s), b.doubleArray());
        }
        // The left array keeps its own entry type and only the result is double: float entries
        // plus double entries give a double array.
        return arrayWithArray<double, S, double>(op, std::move(s), b.doubleArray());
    }
    // A float right operand never changes the precision of the result, so double with float gives
    // double and float with float gives float.
    if (b.isFloatArray()) return arrayWithArray<S, S, float>(op, std::move(s), b.floatArray());
    if (b.isList()) {
        // The list-function messages are not spread over the entries of a list; only the other
        // operations are. The array is not moved into withEachEntry, as this one operand serves
        // the whole list.
        if (isListFunctionMessage(op)) return {};
        return withEachEntry<S>(op, s, *b.list());
    }
    return {};
}

// Availability is tested once, before the entries, so a missing calendar is reported once and not
// for each time in the array.
VQExprValue calendarOfEach(VQFunctionSelector f, const VQExprDoubleArrayRef& s) {
    if (!VQExpressionCalendarAvailable()) {
        // The call is made for its report alone; the time 0 is a filler and the result is dropped.
        VQExpressionCalendarFunction(f, 0);  // reports it
        return {};
    }
    return eachEntryNew<double>(s, [f](double t) {
        // NaN and infinities pass through unchanged and never reach the calendar. A finite time
        // the calendar cannot answer becomes NaN, so one bad entry does not lose the whole array.
        if (!std::isfinite(t)) return t;
        auto r = VQExpressionCalendarFunction(f, t);
        return r ? *r : std::numeric_limits<double>::quiet_NaN();
    });
}

// Offers the whole array to the vector kernel first and falls back to the scalar function entry by
// entry. The scalar must compute the same function as the one `which` selects, as either may
// produce the result.
template <class F>
VQExprValue mathOfEach(int which, VQExprDoubleArrayRef s, F scalar) {
    VQExprDoubleArrayRef out = resultFor<double>(s);
    const int64_t n = out->length();
    if (n != s->length() || n == 0) return VQExprValue(std::move(out));
    double* o = out->mutablePointer();
    const double* in = s->constPointer();
    if (!VQKernelMathD(which, o, in, n)) {
        // The loop starts again from the first entry. Since a temporary's storage may serve as
        // both in and out, this relies on the kernel writing nothing when it returns false.
        for (int64_t i = 0; i < n; ++i) o[i] = scalar(in[i]);
    }
    return VQExprValue(std::move(out));
}

}  // namespace

VQExprValue VQDoubleArrayPerform(Op op, VQExprDoubleArrayRef a, const VQExprValue& b) {
    return arrayPerform<double>(op, std::move(a), b);
}

VQExprValue VQFloatArrayPerform(Op op, VQExprFloatArrayRef a, const VQExprValue& b) {
    return arrayPerform<float>(op, std::move(a), b);
}

// Applies a one-argument function to each entry. The handle is moved into eachEntry so that a
// temporary nobody else holds can be overwritten; a function not listed gives none.
VQExprValue VQDoubleArrayFunction(VQFunctionSelector f, VQExprDoubleArrayRef s) {
    using F = VQFunctionSelector;
    using D = double;
    switch (f) {
        // With a single array as the argument there is nothing to compare it with, so the array
        // comes back as it is. No smallest or largest entry is sought here.
        case F::min: case F::max: return VQExprValue(std::move(s));
        // The norm of one value is its magnitude, so it shares the code of abs: -3 gives 3.
        case F::abs: case F::norm: return eachEntry<D>(std::move(s), [](D x) { return std::fabs(x); });
        case F::sin: return mathOfEach(kVQKernelSin, std::move(s), [](D x) { return std::sin(x); });
        case F::cos: return mathOfEach(kVQKernelCos, std::move(s), [](D x) { return std::cos(x); });
        case F::exp: return mathOfEach(kVQKernelExp, std::move(s), [](D x) { return std::exp(x); });
        case F::log: return mathOfEach(kVQKernelLog, std::move(s), [](D x) { return std::log(x); });
        case F::tan: return eachEntry<D>(std::move(s), [](D x) { return std::tan(x); });
        case F::asin: return eachEntry<D>(std::move(s), [](D x) { return std::asin(x); });
        case F::acos: return eachEntry<D>(std::move(s), [](D x) { return std::acos(x); });
        case F::atan: return eachEntry<D>(std::move(s), [](D x) { return std::atan(x); });
        case F::sinh: return eachEntry<D>(std::move(s), [](D x) { return std::sinh(x); });
        case F::cosh: return eachEntry<D>(std::move(s), [](D x) { return std::cosh(x); });
        case F::tanh: return eachEntry<D>(std::move(s), [](D x) { return std::tanh(x); });
        case F::atanh: return eachEntry<D>(std::move(s), [](D x) { return std::atanh(x); });
        case F::log10: return eachEntry<D>(std::move(s), [](D x) { return std::log10(x); });
        case F::log1p: return eachEntry<D>(std::move(s), [](D x) { return std::log1p(x); });
        case F::log2: return eachEntry<D>(std::move(s), [](D x) { return std::log2(x); });
        // This kernel has no scalar fallback. An array of length 0 does reach it, with a count of
        // 0; the result is left unwritten only when its length differs from that of s.
        case F::sqrt: {
            VQExprDoubleArrayRef out = resultFor<double>(s);
            if (out->length() == s->length()) VQKernelSqrtD(out->mutablePointer(), s->constPointer(), s->length());
            return VQExprValue(std::move(out));
        }
        case F::cbrt: return eachEntry<D>(std::move(s), [](D x) { return std::cbrt(x); });
        case F::floor: return eachEntry<D>(std::move(s), [](D x) { return std::floor(x); });
        case F::ceil: return eachEntry<D>(std::move(s), [](D x) { return std::ceil(x); });
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        case F::round: return eachEntry<D>(std::move(s), [](D x) { return std::round(x); });
        case F::erf: return eachEntry<D>(std::move(s), [](D x) { return std::erf(x); });
        case F::erfc: return eachEntry<D>(std::move(s), [](D x) { return std::erfc(x); });
        case F::gamma: return eachEntry<D>(std::move(s), [](D x) { return std::tgamma(x); });
        // lgamma gives the logarithm of the absolute value of gamma, so a negative argument can
        // have a finite result: -0.5 gives about 1.2655, although gamma itself is about -3.5449
        // there.
        case F::loggamma: return eachEntry<D>(std::move(s), [](D x) { return std::lgamma(x); });
        case F::lambertw: return eachEntry<D>(std::move(s), lambertW);
        case F::j0: return eachEntry<D>(std::move(s), [](D x) { return ::j0(x); });
        case F::j1: return eachEntry<D>(std::move(s), [](D x) { return ::j1(x); });
        case F::y0: return eachEntry<D>(std::move(s), [](D x) { return ::y0(x); });
        case F::y1: return eachEntry<D>(std::move(s), [](D x) { return ::y1(x); });
        case F::fact: return eachEntry<D>(std::move(s), factorial);
        case F::sinc: return eachEntry<D>(std::move(s), sinc);
        case F::rect: return eachEntry<D>(std::move(s), rect);
        case F::tri: return eachEntry<D>(std::move(s), tri);
        case F::H: return eachEntry<D>(std::move(s), H);
        case F::HeavySide: return eachEntry<D>(std::move(s), heaviSideFunction);
        case F::sgn: return eachEntry<D>(std::move(s), sgn);
        case F::isnan: return eachEntry<D>(std::move(s), isnanfcn);
        case F::isfinite: return eachEntry<D>(std::move(s), isfinitefcn);
        // The parts of the time of day do not go through calendarOfEach, so they need no calendar
        // to be available; the date parts below do.
        case F::hour: return eachEntryNew<D>(s, VQHourOfTime);
        case F::minute: return eachEntryNew<D>(s, VQMinuteOfTime);
        case F::second: return eachEntryNew<D>(s, VQSecondOfTime);
        case F::isAM: return eachEntryNew<D>(s, VQIsAMOfTime);
        case F::isPM: return eachEntryNew<D>(s, VQIsPMOfTime);
        case F::year: case F::month: case F::day: case F::week: case F::weekyear: case F::dayofweek:
        case F::dayofyear: return calendarOfEach(f, s);
        default: return {};
    }
}

// The single-precision counterpart of VQDoubleArrayFunction: the result stays a float array even
// where the calculation is done in double. It asks no vector kernel, so sin, cos, exp, log and
// sqrt also run entry by entry.
VQExprValue VQFloatArrayFunction(VQFunctionSelector f, VQExprFloatArrayRef s) {
    using F = VQFunctionSelector;
    using S = float;
    // The functions without a single-precision form widen each entry.
    auto widened = [&s](double (*fn)(double)) {
        // The handle is captured by reference and moved from here, so widened may be called only
        // once, and s must not be used afterwards. Each case that calls it returns at once. The
        // double result is rounded to float as it is stored.
        return eachEntry<S>(std::move(s), [fn](S x) { return S(fn(double(x))); });
    };
    switch (f) {
        case F::min: case F::max: return VQExprValue(std::move(s));
        case F::abs: case F::norm: return eachEntry<S>(std::move(s), [](S x) { return std::fabs(x); });
        case F::sin: return eachEntry<S>(std::move(s), [](S x) { return std::sin(x); });
        case F::cos: return eachEntry<S>(std::move(s), [](S x) { return std::cos(x); });
        case F::tan: return eachEntry<S>(std::move(s), [](S x) { return std::tan(x); });
        case F::sinh: return eachEntry<S>(std::move(s), [](S x) { return std::sinh(x); });
        case F::cosh: return eachEntry<S>(std::move(s), [](S x) { return std::cosh(x); });
        case F::tanh: return eachEntry<S>(std::move(s), [](S x) { return std::tanh(x); });
        case F::atanh: return eachEntry<S>(std::move(s), [](S x) { return std::atanh(x); });
        case F::exp: return eachEntry<S>(std::move(s), [](S x) { return std::exp(x); });
        case F::log: return eachEntry<S>(std::move(s), [](S x) { return std::log(x); });
        case F::log10: return eachEntry<S>(std::move(s), [](S x) { return std::log10(x); });
        case F::log1p: return eachEntry<S>(std::move(s), [](S x) { return std::log1p(x); });
        case F::log2: return eachEntry<S>(std::move(s), [](S x) { return std::log2(x); });
        case F::sqrt: return eachEntry<S>(std::move(s), [](S x) { return std::sqrt(x); });
        case F::cbrt: return eachEntry<S>(std::move(s), [](S x) { return std::cbrt(x); });
        case F::floor: return eachEntry<S>(std::move(s), [](S x) { return std::floor(x); });
        case F::ceil: return eachEntry<S>(std::move(s), [](S x) { return std::ceil(x); });
        case F::round: return eachEntry<S>(std::move(s), [](S x) { return std::round(x); });
        case F::gamma: return eachEntry<S>(std::move(s), [](S x) { return std::tgamma(x); });
        case F::loggamma: return eachEntry<S>(std::move(s), [](S x) { return std::lgamma(x); });
        case F::isnan: return eachEntry<S>(std::move(s), isnanfcnf);
        case F::isfinite: return eachEntry<S>(std::move(s), isfinitefcnf);
        case F::fact: return eachEntry<S>(std::move(s), factorialf);
        case F::asin: return widened([](double x) { return std::asin(x); });
        case F::acos: return widened([](double x) { return std::acos(x); });
        case F::atan: return widened([](double x) { return std::atan(x); });
        case F::erf: return widened([](double x) { return std::erf(x); });
        case F::erfc: return widened([](double x) { return std::erfc(x); });
        case F::j0: return widened([](double x) { return ::j0(x); });
        case F::j1: return widened([](double x) { return ::j1(x); });
        case F::y0: return widened([](double x) { return ::y0(x); });
        case F::y1: return widened([](double x) { return ::y1(x); });
        case F::lambertw: return widened(lambertW);
        case F::sinc: return widened(sinc);
        case F::rect: return widened(rect);
        case F::tri: return widened(tri);
        case F::H: return widened(H);
        case F::HeavySide: return widened(heaviSideFunction);
        case F::sgn: return widened(sgn);
        case F::hour:
            // Whole days are taken off the hours: 90000 seconds is 25 hours less 24 * 1, hour 1.
            // Because floor rounds down, times before zero wrap to the previous day: -3600 gives
            // -1 + 24 = 23.
            return eachEntryNew<S>(s, [](S t) { return std::floor(t / 3600.0f - 24 * std::floor(t / 86400.0f)); });
        case F::minute:
            // Minutes since zero less those of the whole hours: 5000 seconds is 83.33 - 60 * 1 =
            // 23.33, minute 23. The outer floor drops the seconds.
            return eachEntryNew<S>(s, [](S t) { return S(std::floor(double(t) / 60 - 60 * std::floor(t / 3600.0f))); });
        // The fraction is kept: 3725.5 gives 5.5.
        case F::second: return eachEntryNew<S>(s, [](S t) { return std::fmod(t, 60.0f); });
        case F::isAM:
            return eachEntryNew<S>(s, [](S t) {
                // The hour is found as for F::hour and split at 12: 43199 seconds is hour 11 and
                // gives 1, while 43200 is hour 12 and gives 0.
                return std::floor(t / 3600.0f - 24 * std::floor(t / 86400.0f)) < 12 ? 1.0f : 0.0f;
            });
        case F::isPM:
            return eachEntryNew<S>(s, [](S t) {
                // This is not simply the opposite of isAM: for NaN or an infinite time the hour is
                // NaN, both comparisons fail, and both functions give 0.
                return std::floor(t / 3600.0f - 24 * std::floor(t / 86400.0f)) >= 12 ? 1.0f : 0.0f;
            });
        case F::year: case F::month: case F::day: case F::week: case F::weekyear: case F::dayofweek:
        case F::dayofyear: {
            // The same order as in calendarOfEach: one report for a missing calendar, then the
            // entries.
            if (!VQExpressionCalendarAvailable()) {
                VQExpressionCalendarFunction(f, 0);
                return {};
            }
            return eachEntryNew<S>(s, [f](S t) {
                // Non-finite times are returned before the calendar is asked; a time without an
                // answer becomes a float NaN.
                if (!std::isfinite(t)) return t;
                auto r = VQExpressionCalendarFunction(f, double(t));
                return r ? S(*r) : std::numeric_limits<S>::quiet_NaN();
            });
        }
        default: return {};
    }
}
