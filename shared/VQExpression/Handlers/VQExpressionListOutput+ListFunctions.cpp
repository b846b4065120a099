// The functions of several arguments that list values answer: statistics
// across the arguments (row by row when arrays take part), extremes and the
// norm, rounding to digits, ternary-diagram coordinates, the composition of
// a date, the plane angle, the remainders and the Bessel functions of
// integer order.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Support/QXCheckedConversion.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprListItems.h"
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"
#include "shared/VQExpression/Handlers/VQExpressionListFunctions.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

using namespace vq_list_items;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using List = VQExpressionListOutput;
using F = VQFunctionSelector;
using Op = VQOperation;

// ---- Row statistics: median, mean, sum, sd ----------------------------------

// The scalars S (NaN dropped) and the arrays of the list, all of one length.
struct Rows {
    std::vector<double> scalars;
    // These are raw pointers into arrays owned elsewhere; they are valid only while keep holds the
    // handles.
    std::vector<const double*> doubles;
    std::vector<const float*> floats;
    std::vector<VQExprValue> keep;  // holds the arrays read
    int64_t length = -1;            // -1: no array
};

// Sorts the arguments into numbers and arrays for the row statistics. On false the error has been
// reported and rows may be half filled, so callers drop it.
bool gather(const List& list, Rows& rows) {
    for (const VQExprValue& v : list.expressionOutput()) {
        if (v.isNumber()) {
            if (!std::isnan(v.doubleValue())) rows.scalars.push_back(v.doubleValue());
        } else if (v.isDoubleArray() || v.isFloatArray()) {
            const int64_t n = v.isDoubleArray() ? v.doubleArray()->length() : v.floatArray()->length();
            // The first array sets the length that the others must match. An empty array sets it
            // to 0, which still counts as having an array, unlike -1.
            if (rows.length < 0) rows.length = n;
            if (n != rows.length) {
                VQMessageCenter::seriousErrorMessage(v.isDoubleArray() ? "Invalid length" : "Invalid length (float)");
                return false;
            }
            if (v.isDoubleArray())
                rows.doubles.push_back(v.doubleArray()->constPointer());
            else
                rows.floats.push_back(v.floatArray()->constPointer());
            rows.keep.push_back(v);
        } else {
            VQMessageCenter::seriousErrorMessage("Invalid type");
            return false;
        }
    }
    return true;
}

// The values of row j: S, then the row's entries that are not NaN.
void rowValues(const Rows& rows, int64_t j, std::vector<double>& values) {
    // assign replaces the previous row but keeps the capacity of the buffer, so rows after the
    // first need no new allocation.
    values.assign(rows.scalars.begin(), rows.scalars.end());
    for (const double* d : rows.doubles)
        if (!std::isnan(d[j])) values.push_back(d[j]);
    for (const float* f : rows.floats)
        if (!std::isnan(f[j])) values.push_back(double(f[j]));
}

// Sorts the caller's buffer in place, which is why it takes a non-const reference. NaN must be
// gone beforehand, since std::sort needs a consistent order. The values 4, 1, 3, 2 become 1, 2, 3,
// 4 and give (2 + 3) * 0.5 = 2.5.
double medianOf(std::vector<double>& values) {
    const size_t k = values.size();
    if (k == 0) return kNaN;
    std::sort(values.begin(), values.end());
    if (k % 2 == 1) return values[k / 2];
    return (values[k / 2 - 1] + values[k / 2]) * 0.5;
}

double meanOf(const std::vector<double>& values) {
    double sum = 0;
    for (double x : values) sum += x;
    // With no values this is 0 / 0, so a row that held only NaN has the mean NaN.
    return sum / static_cast<double>(values.size());
}

double sdOf(const std::vector<double>& values) {
    const double n = static_cast<double>(values.size());
    const double m = meanOf(values);
    double squares = 0;
    for (double x : values) squares += (x - m) * (x - m);
    // The divisor is n - 1, the sample form. For 1 and 3 the mean is 2, the squares add up to 2,
    // and the result is sqrt(2 / 1), about 1.414. A single value gives 0 / 0, NaN.
    return std::sqrt(squares / (n - 1));
}

template <class Statistic>
VQExprValue rowStatistic(const List& list, Statistic statistic) {
    Rows rows;
    if (!gather(list, rows)) return {};
    std::vector<double> values;
    values.reserve(list.expressionOutput().size());
    // Without arrays the arguments form one sample and the result is a number. With arrays each
    // row is a sample of its own: mean(1, [2, NaN]) gives [1.5, 1], as the second row keeps only
    // the scalar.
    if (rows.length < 0) {
        values = rows.scalars;
        return VQExprValue(statistic(values));
    }
    // All rows share the one buffer captured by reference, so they have to be computed one after
    // another.
    return columnOf(rows.length, [&](int64_t j) {
        rowValues(rows, j, values);
        return statistic(values);
    });
}

VQExprValue median(const List& list) { return rowStatistic(list, medianOf); }
VQExprValue mean(const List& list) {
    return rowStatistic(list, [](std::vector<double>& v) { return meanOf(v); });
}
VQExprValue sd(const List& list) {
    return rowStatistic(list, [](std::vector<double>& v) { return sdOf(v); });
}

// NaN numbers are dropped, but array entries are added whatever they hold.
VQExprValue sum(const List& list) {
    Rows rows;
    if (!gather(list, rows)) return {};
    // The scalars are added up once and each row starts from that total. sum(NaN, 2, [1, NaN])
    // gives [3, NaN]: the NaN argument was dropped by gather, the NaN entry was not.
    double s = 0;
    for (double x : rows.scalars) s += x;
    if (rows.length < 0) return VQExprValue(s);
    return columnOf(rows.length, [&](int64_t j) {
        double r = s;
        for (const double* d : rows.doubles) r += d[j];
        for (const float* f : rows.floats) r += double(f[j]);
        return r;
    });
}

// ---- Extremes and norm ------------------------------------------------------

VQExprValue step(Op op, const VQExprValue& acc, const VQExprValue& argument) {
    // The receiver is checked before the operation is sent to it, so an unsupported kind ends in
    // none. Because none is refused as a receiver too, a failure in the chain of extreme carries
    // through to its end.
    if (acc.isNone() || !VQValueAnswers(acc.kind(), op)) return {};
    return VQPerformOperation(op, acc, argument);
}

VQExprValue extreme(const List& list, bool maximum) {
    const auto& values = list.expressionOutput();
    if (values.empty()) return {};
    // A single argument comes back unchanged, whatever its kind: the maximum of one array is that
    // array, not its largest entry.
    if (values.size() == 1) return values.front();
    // Numbers are first reduced to one value m, so that at most one scalar operation has to be run
    // over the arrays. Comparisons with NaN are false: a NaN that comes first stays in m, and a
    // later one is passed over.
    bool haveNumber = false;
    double m = 0;
    std::vector<const VQExprValue*> others;
    for (const VQExprValue& v : values) {
        if (!v.isNumber()) {
            others.push_back(&v);
        } else if (!haveNumber) {
            haveNumber = true;
            m = v.doubleValue();
        } else if (maximum ? v.doubleValue() > m : v.doubleValue() < m) {
            m = v.doubleValue();
        }
    }
    if (others.empty()) return VQExprValue(m);
    const Op op = maximum ? Op::MaximumWith : Op::MinimumWith;
    VQExprValue acc;
    size_t next = 1;
    if (haveNumber) {
        // The array is the receiver and the number the argument, so the result takes shape from
        // the array. max(2, [1, 5]) becomes [2, 5].
        acc = step(op, *others[0], VQExprValue(m));
    } else {
        // There are at least two arguments and none is a number, so others[1] exists.
        acc = step(op, *others[0], *others[1]);
        next = 2;
    }
    for (size_t k = next; k < others.size(); ++k) acc = step(op, acc, *others[k]);
    return acc;
}

VQExprValue norm(const List& list) {
    const auto& values = list.expressionOutput();
    if (values.empty()) return {};
    if (values.size() == 1) return values.front();
    double s = 0;
    std::vector<const VQExprValue*> others;
    for (const VQExprValue& v : values) {
        if (v.isNumber())
            s += v.doubleValue() * v.doubleValue();
        else
            others.push_back(&v);
    }
    if (others.empty()) return VQExprValue(std::sqrt(s));
    // The new item is the receiver and the running sum the argument, the reverse of extreme,
    // because the receiver is what gets squared; s already holds squares. norm(3, [4, 0]) goes
    // from 9 to [25, 9] and ends as [5, 3].
    VQExprValue acc = step(Op::SquareAndAddTo, *others[0], VQExprValue(s));
    for (size_t k = 1; k < others.size(); ++k) acc = step(Op::SquareAndAddTo, *others[k], acc);
    if (acc.isNone() || !VQValueAnswersFunction(acc.kind(), F::sqrt)) return {};
    return VQPerformFunction(F::sqrt, acc);
}

// ---- round(value, digits) ---------------------------------------------------

double roundTo(double v, double d) {
    // NaN is sorted out first, since neither the comparison with 0 nor the conversion to a table
    // index below could deal with it.
    if (std::isnan(d) || std::isnan(v)) return kNaN;
    d = std::round(d);
    // Zero or negative digits round to a whole number; -1 does not round to tens.
    if (d <= 0) return std::round(v);
    static const double kPowers[16] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The limit is applied before the cast, so even infinite digits give an index within the
    // table. For 3.14159 and 2 digits, f is 100, 314.159 rounds to 314, and the result is 3.14.
    const double f = kPowers[static_cast<int>(std::min(d, 15.0))];
    return std::round(v * f) / f;
}

VQExprValue roundDigits(const List& list) {
    const auto& values = list.expressionOutput();
    if (values.empty()) return {};
    // With one argument this is the ordinary rounding function, asked of the value itself if its
    // kind supports it.
    if (values.size() == 1) {
        if (!VQValueAnswersFunction(values[0].kind(), F::round)) return {};
        return VQPerformFunction(F::round, values[0]);
    }
    std::vector<Item> items;
    if (!readItems(list, 2, 2, items)) return {};
    const Item &v = items[0], &d = items[1];
    // A float array with a number of digits stays in single precision.
    if (values[0].isFloatArray() && d.kind == Item::kNumber) {
        const auto& f = values[0].floatArray();
        auto out = VQExprFloatArray::createArrayOfLength(f->length());
        // The length is checked before writing, because the new array may not have the length
        // requested; the result is then none.
        if (out->length() != f->length()) return {};
        float* o = out->mutablePointer();
        for (int64_t i = 0; i < f->length(); ++i) o[i] = float(roundTo(double(f->constPointer()[i]), d.number));
        return VQExprValue(std::move(out));
    }
    if (v.kind == Item::kOther || d.kind == Item::kOther) return {};
    if (v.kind == Item::kNumber && d.kind == Item::kNumber) return VQExprValue(roundTo(v.number, d.number));
    // Two arrays must agree in length. When one side is a number, at(i) supplies it for every row
    // and the array side sets the length.
    if (v.kind == Item::kArray && d.kind == Item::kArray && v.length() != d.length()) return {};
    const int64_t n = v.kind == Item::kArray ? v.length() : d.length();
    return columnOf(n, [&](int64_t i) { return roundTo(v.at(i), d.at(i)); });
}

// ---- ternaryX, ternaryY -----------------------------------------------------

double ternaryXOf(double a, double b, double c) { return ((b + b) + c) * 0.5 / ((a + b) + c) - 0.5; }
// Only the proportions of a, b and c matter, as scaling all three leaves both coordinates
// unchanged. Equal parts 1, 1, 1 land at the origin: x is 3 * 0.5 / 3 - 0.5 = 0, and y is
// 0.8660254 / 3 - 0.2886751, about 0. Three zeros give NaN.
double ternaryYOf(double a, double b, double c) {
    return 0.8660254037844386 * c / ((b + a) + c) - 0.2886751345948129;
}

template <double (*T)(double, double, double)>
VQExprValue ternary(const List& list) {
    std::vector<Item> items;
    if (!readItems(list, 3, 3, items)) return {};
    int64_t length = -1;
    for (Item& item : items) {
        if (item.kind == Item::kOther) item = Item{Item::kNumber, 0.0, {}, nullptr};  // counts as 0
        if (item.kind != Item::kArray) continue;
        if (length >= 0 && item.length() != length) return {};
        length = item.length();
    }
    // Items of other kinds have been turned into 0 by now, so the original list is consulted as
    // well: the plain number result is given only when all three arguments really were numbers.
    if (std::all_of(items.begin(), items.end(), [](const Item& i) { return i.kind == Item::kNumber; }) &&
        list.expressionOutput()[0].isNumber() && list.expressionOutput()[1].isNumber() &&
        list.expressionOutput()[2].isNumber())
        return VQExprValue(T(items[0].number, items[1].number, items[2].number));
    // Reached without an array only if some argument was neither number nor array. Its 0 counts
    // only beside an array, which supplies the number of rows.
    if (length < 0) return {};
    return columnOf(length, [&](int64_t i) { return T(items[0].at(i), items[1].at(i), items[2].at(i)); });
}

// ---- seconds(year, month, day[, hour[, minute[, second]]]) ------------------

// A whole number from year to minute (truncated); none when it is not finite
// or beyond 32 bits.
bool wholeField(double v, int32_t& out) {
    if (!QXFitsInt32(v)) return false;
    // The cast drops the fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The range
    // test has to come first, as casting a double outside the range is undefined.
    out = static_cast<int32_t>(v);
    return true;
}

double secondsOf(const double* f, size_t count) {
    // Fields that were not given keep these values, so a bare date means hour 0 and minute 0.
    int32_t whole[5] = {0, 1, 1, 0, 0};
    for (size_t k = 0; k < std::min<size_t>(count, 5); ++k)
        if (!wholeField(f[k], whole[k])) return kNaN;
    const double second = count == 6 ? f[5] : 0.0;
    // Written as a negated range so that NaN fails too. 60 itself is accepted. Only the seconds
    // may carry a fraction, which is why they bypass wholeField.
    if (!(second >= 0 && second <= 60)) return kNaN;
    auto r = VQExpressionSecondsSince1970(whole[0], whole[1], whole[2], whole[3], whole[4], second);
    return r ? *r : kNaN;
}

VQExprValue seconds(const List& list) {
    std::vector<Item> items;
    if (!readItems(list, 3, 6, items)) return {};
    // Taken before the loop replaces items of other kinds, so that a replaced item cannot pass for
    // a number given by the caller.
    const bool allNumbers = std::all_of(items.begin(), items.end(), [](const Item& i) { return i.kind == Item::kNumber; });
    int64_t length = -1;
    for (size_t k = 0; k < items.size(); ++k) {
        Item& item = items[k];
        // Another kind of argument counts as 2000 for the year and as 1 for any other field, but
        // only when an array takes part; otherwise the length stays -1 and the result is none.
        if (item.kind == Item::kOther) item = Item{Item::kNumber, k == 0 ? 2000.0 : 1.0, {}, nullptr};
        if (item.kind != Item::kArray) continue;
        if (length >= 0 && item.length() != length) return {};
        length = item.length();
    }
    double fields[6];
    if (allNumbers) {
        for (size_t k = 0; k < items.size(); ++k) fields[k] = items[k].number;
        return VQExprValue(secondsOf(fields, items.size()));
    }
    if (length < 0) return {};
    return columnOf(length, [&](int64_t i) {
        // Every field in use is rewritten for each row, so the shared buffer carries nothing over
        // from the row before.
        for (size_t k = 0; k < items.size(); ++k) fields[k] = items[k].at(i);
        return secondsOf(fields, items.size());
    });
}

// ---- angle, mod, rem, jn, yn ------------------------------------------------

template <class Fn>
VQExprValue twoArguments(const List& list, Fn f, TwoForms forms) {
    // Shared route of the functions with exactly two arguments: f gives the value for one pair,
    // and forms tells broadcastTwo which shapes the function accepts.
    std::vector<Item> items;
    if (!readItems(list, 2, 2, items)) return {};
    return broadcastTwo(items[0], items[1], f, forms);
}

constexpr TwoForms kPlaneForms{false, true, false};   // (x, y): shape of x, or a column of y
constexpr TwoForms kBesselForms{true, false, true};   // (n, x): shape of x, or a column of n

// The arguments come as (x, y) but atan2 wants y first, hence the swap. angle(0, 1) is a quarter
// turn, about 1.5708 radians.
VQExprValue angle(const List& l) {
    return twoArguments(l, [](double x, double y) { return std::atan2(y, x); }, kPlaneForms);
}
// fmod truncates the quotient, so the result has the sign of x: mod(5, 3) is 2 and mod(-5, 3) is
// -2.
VQExprValue mod(const List& l) {
    return twoArguments(l, [](double x, double y) { return std::fmod(x, y); }, kPlaneForms);
}
// remainder uses the nearest whole quotient, with ties going to the even one, so the result may be
// negative for positive arguments: 5 / 3 rounds to 2 and rem(5, 3) is -1.
VQExprValue rem(const List& l) {
    return twoArguments(l, [](double x, double y) { return std::remainder(x, y); }, kPlaneForms);
}

// The order must be whole (and fit an int): anything else gives NaN.
template <double (*Bessel)(int, double)>
double besselOf(double n, double x) {
    // The size test also stops infinity, which equals its own floor, and keeps the cast below
    // within int. An order of 2.5 fails the floor test.
    if (std::isnan(n) || n != std::floor(n) || std::fabs(n) > 2147483647.0) return kNaN;
    return Bessel(static_cast<int>(n), x);
}
// The leading :: names the math library's function and keeps it apart from the list function jn of
// this namespace.
double jnOf(int n, double x) { return ::jn(n, x); }
double ynOf(int n, double x) { return ::yn(n, x); }

VQExprValue jn(const List& l) { return twoArguments(l, besselOf<jnOf>, kBesselForms); }
VQExprValue yn(const List& l) { return twoArguments(l, besselOf<ynOf>, kBesselForms); }

VQExprValue minimum(const List& l) { return extreme(l, false); }
VQExprValue maximum(const List& l) { return extreme(l, true); }

}  // namespace

// Gives the function for a selector without running it. Selectors that lists do not answer give
// nullptr, so the result must be tested before it is called.
VQListFunction VQBuiltInListFunction(VQFunctionSelector f) {
    switch (f) {
        case F::median: return median;
        case F::mean: return mean;
        case F::sum: return sum;
        case F::sd: return sd;
        case F::min: return minimum;
        case F::max: return maximum;
        case F::norm: return norm;
        case F::round: return roundDigits;
        case F::ternaryX: return ternary<ternaryXOf>;
        case F::ternaryY: return ternary<ternaryYOf>;
        case F::seconds: return seconds;
        case F::angle: return angle;
        case F::mod: return mod;
        case F::rem: return rem;
        case F::jn: return jn;
        case F::yn: return yn;
        case F::betainc: return VQListBetaInc;
        case F::tpdf: return VQListTPDF;
        case F::tcdf: return VQListTCDF;
        case F::tinv: return VQListTInv;
        case F::signswitch: return VQListSignSwitch;
        case F::iffcn: return VQListIf;
        default: return nullptr;
    }
}
