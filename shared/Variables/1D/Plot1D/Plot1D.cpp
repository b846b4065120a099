/*
 * Builds, checks and inspects arrays of (x, f) pairs grouped in segments. The constructors either
 * share an array that passes ValidPlotFormat or write a fresh single segment, then set the ranges
 * by a scan or from an extent handed in. Order and spacing tests run on first request and keep
 * their answer in atomics, where -1 means not yet known. That works because the points don't
 * change after construction, and copies carry over the answers already found.
 */
#include "shared/Variables/1D/Plot1D/Plot1D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Classes/VQPairExtent.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Whether x never decreases is asked of segments of this many pairs and
// more in parts at once; a part looks whether another found a pair that
// fails every so many pairs.
constexpr long kTestPiece = 1L << 18;
// A piece holds 16 strides, so a part stops soon after another one fails without reading the
// shared flag for each pair.
constexpr long kTestStride = 1L << 14;

// A 2 x (L+1) plot array of one segment from L (x, f) pairs read by `pair`.
template <class Pair>
DoubleArray OneSegment(long L, Pair pair) {
    // The extra column is the header. For L = 3 the array has 4 columns: the header (0, 3) in p[0]
    // and p[1], then the pairs in p[2] to p[7].
    MutableDoubleArray a(2, L + 1, 1);
    double* p = a.Pointer();
    p[0] = 0;
    p[1] = static_cast<double>(L);
    for (long i = 0; i < L; ++i) pair(i, p[2 * i + 2], p[2 * i + 3]);
    return a;
}

}  // namespace

int ValidPlotFormat(const DoubleArray& a) {
    if (a.IsEmpty()) return 0;
    if (a.m() != 2 || a.o() != 1) return -1;
    const long n = a.n();
    const double* p = a.Pointer();
    // Hops from header to header, and a valid array ends exactly at n. With n = 7 and counts 2 and
    // 3, h goes 0, 3, 7.
    for (long h = 0; h < n;) {
        const double k = p[2 * h + 1];
        // Must come first: a NaN or infinite count can't be judged by the integer test or
        // converted to an index.
        if (!std::isfinite(k)) {
            VQPutErrorMessage("Incorrect Plot1D format: One of the x values in a plot was Nan/Inf.");
            return 5;
        }
        if (k != std::floor(k)) {
            VQPutErrorMessage(h == 0 ? "Incorrect Plot1D format: Didn't find any loops.  Note that the format is "
                                       "that A(1,0) = # of entries in first loop."
                                     : "Incorrect Plot1D format: The loop length needs to be an integer");
            return 1;
        }
        // Besides rejecting empty segments, this guarantees that h advances, so the loop ends.
        if (k < 1) {
            VQPutErrorMessage("Incorrect Plot1D format: Hit a loop with length<=0.");
            return 2;
        }
        // Compared as doubles: a huge count must not overflow the index.
        if (static_cast<double>(h) + k >= static_cast<double>(n)) {
            VQPutErrorMessage("Incorrect Plot1D format: One of the loops is too long.");
            return 3;
        }
        h += static_cast<long>(k) + 1;
    }
    return 0;
}

Plot1D::Plot1D() : valueRange_(VQBoundingRangeCreateInvalid()), boundingRange_(VQBoundingRangeCreateInvalid()) {}

Plot1D::Plot1D(const DoubleArray& x, const DoubleArray& f) : Plot1D() {
    // The delegated default constructor has already set invalid ranges, so returning here leaves a
    // complete, empty plot.
    if (x.Length() != f.Length()) {
        VQPutErrorMessage("Plot1D: Arrays don't have the same size.");
        return;
    }
    if (x.IsEmpty()) return;
    const double* px = x.Pointer();
    const double* pf = f.Pointer();
    data_ = OneSegment(x.Length(), [&](long i, double& xi, double& fi) {
        xi = px[i];
        fi = pf[i];
    });
    computeBoundingBox(false);
}

Plot1D::Plot1D(const DoubleArray& a) : Plot1D() {
    if (a.IsEmpty()) return;
    if (a.o() != 1) {
        VQPutErrorMessage("Plot1D: Passing in a 3D array.");
        return;
    }
    const double* pa = a.Pointer();
    // Tested before the two-row case, so a 2 x 1 array becomes two f values over x = 0 and 1, not
    // one pair.
    if (a.m() == 1 || a.n() == 1) {
        data_ = OneSegment(a.Length(), [&](long i, double& xi, double& fi) {
            xi = static_cast<double>(i);
            fi = pa[i];
        });
    } else if (a.m() == 2) {
        if (ValidPlotFormat(a) == 0) {
            data_ = a;
        } else {
            data_ = OneSegment(a.n(), [&](long i, double& xi, double& fi) {
                xi = pa[2 * i];
                fi = pa[2 * i + 1];
            });
        }
    } else {
        VQPutErrorMessage("Plot1D: Incorrect size for input array.");
        return;
    }
    computeBoundingBox(false);
}

namespace {
// Whether an array can be taken as a plot as it is: two rows of pairs in
// the plot format (an empty one is left empty without a message).
bool takesAsPlot(const DoubleArray& a) {
    if (a.IsEmpty()) return false;
    if (a.m() != 2 || a.o() != 1) {
        VQPutErrorMessage("Plot1D: Passing in a 3D array.");
        return false;
    }
    return ValidPlotFormat(a) == 0;
}
}  // namespace

Plot1D::Plot1D(const DoubleArray& a, bool knownFinite) : Plot1D() {
    // Passing false is reported but still honoured: the scan below then looks for non-finite
    // points.
    if (!knownFinite) VQPutErrorMessage("Plot1D(array,bool) - Unknown if non-finite");
    if (!takesAsPlot(a)) return;
    data_ = a;
    computeBoundingBox(knownFinite);
}

Plot1D::Plot1D(const DoubleArray& a, const VQPairExtent& extent, int increasing) : Plot1D() {
    if (!takesAsPlot(a)) return;
    data_ = a;
    takeRanges(extent);
    // The answer is stored at once, so IncreasingPoints() needs no pass. Any value other than 1,
    // including -1, is recorded as a known 0.
    increasingState_.store(increasing == 1 ? 1 : 0);
}

Plot1D::Plot1D(const Plot1D& other)
    : data_(other.data_),
      containsNonFinite_(other.containsNonFinite_),
      xContainsNonFinite_(other.xContainsNonFinite_),
      valueRange_(other.valueRange_),
      boundingRange_(other.boundingRange_),
      lock_(other.lock_) {
    copyStates(other);
}

Plot1D& Plot1D::operator=(const Plot1D& other) {
    if (this == &other) return *this;
    data_ = other.data_;
    containsNonFinite_ = other.containsNonFinite_;
    xContainsNonFinite_ = other.xContainsNonFinite_;
    valueRange_ = other.valueRange_;
    boundingRange_ = other.boundingRange_;
    lock_ = other.lock_;
    copyStates(other);
    return *this;
}

// Moves share like copies: the array and the lock are counted handles.
Plot1D::Plot1D(Plot1D&& other) noexcept : Plot1D(static_cast<const Plot1D&>(other)) {}
Plot1D& Plot1D::operator=(Plot1D&& other) noexcept { return *this = static_cast<const Plot1D&>(other); }

// Atomics can't be copied by default, hence the explicit transfer. Relaxed order is enough, since
// each state is an independent answer about the same unchanging array: a copy made during a test
// gets either -1, and computes it again itself, or the finished answer.
void Plot1D::copyStates(const Plot1D& other) {
    equallySpacedState_.store(other.equallySpacedState_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    strictlyIncreasingState_.store(other.strictlyIncreasingState_.load(std::memory_order_relaxed),
                                   std::memory_order_relaxed);
    increasingState_.store(other.increasingState_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void Plot1D::computeBoundingBox(bool knownFinite) {
    if (data_.IsEmpty()) return;
    VQPairExtent e = VQPairExtent::none();
    bool nonFinite = false, xNonFinite = false;
    const double* p = data_.Pointer();
    // With finiteness known there is nothing to flag, so the search for a non-finite x is skipped
    // and both flags end as false.
    const bool plain = knownFinite || data_.n() == 0;
    ForEachPlot1DSegment(data_, [&](const Plot1DSegment& s) {
        if (s.count <= 0) return;
        const VQPairExtent found = VQExtentOfPairs(p, s.first(), s.last() + 1);
        e.take(found);
        if (plain || !found.nonFinite) return;
        nonFinite = true;
        // The extent only tells that some value is non-finite, so x is searched separately. The
        // search stops at the first hit and is not repeated for later segments.
        for (long c = s.first(); c <= s.last() && !xNonFinite; ++c) xNonFinite = !std::isfinite(p[2 * c]);
    });
    containsNonFinite_ = nonFinite;
    xContainsNonFinite_ = xNonFinite;
    takeRanges(e);
}

void Plot1D::takeRanges(const VQPairExtent& e) {
    // Without a usable extent both ranges keep their invalid state from the default constructor;
    // they are set together or not at all.
    if (!std::isfinite(e.xmin) || std::isnan(e.ymin) || std::isnan(e.ymax) || e.ymin > e.ymax) return;
    boundingRange_ = VQBoundingRangeCreate(e.xmin, e.xmax);
    valueRange_ = VQBoundingRangeCreate(e.ymin, e.ymax);
}

int Plot1D::EquallySpacedPoints() const {
    if (data_.IsEmpty()) return 0;
    const double* p = data_.Pointer();
    const long n = data_.n();
    // The first header spans the whole array only when there is one segment, and n < 3 means fewer
    // than two points.
    if (p[1] + 1 != static_cast<double>(n) || n < 3) return 0;
    VQLockGuard guard(lock_);
    if (equallySpacedState_.load() == -1) {
        int state = 1;
        // The first step, between columns 1 and 2, is the reference. For x = 0, 1, 2.00002 the
        // second step has ratio 1.00002, off by 2e-5, so the answer is 0. Two points skip the loop
        // and answer 1.
        const double d = p[4] - p[2];
        for (long c = 2; c + 1 < n; ++c) {
            // A NaN ratio passes: equal x values count as equally spaced.
            if (std::fabs((p[2 * c + 2] - p[2 * c]) / d - 1) > 1e-5) {
                state = 0;
                break;
            }
        }
        equallySpacedState_.store(state);
    }
    return equallySpacedState_.load();
}

int Plot1D::cachedTest(std::atomic<int32_t>& state, bool strict) const {
    if (data_.IsEmpty()) return 0;
    // Held during the whole test, so threads asking the same plot at once wait for one pass and
    // then read its result.
    VQLockGuard guard(lock_);
    if (state.load() == -1) {
        const double* p = data_.Pointer();
        std::atomic<bool> fails{false};
        // Pairs c, c + 1 for c in [begin, end), until some pair fails.
        auto check = [&](long begin, long end) {
            for (long c = begin; c < end; c += kTestStride) {
                const long stop = std::min(end, c + kTestStride);
                for (long k = c; k < stop; ++k) {
                    const double a = p[2 * k], b = p[2 * k + 2];
                    // A comparison with NaN is false, so a pair with a NaN x does not count as a
                    // failure.
                    if (strict ? a >= b : a > b) {
                        fails.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
                if (fails.load(std::memory_order_relaxed)) return;
            }
        };
        ForEachPlot1DSegment(data_, [&](const Plot1DSegment& s) {
            if (fails.load()) return;
            // One less than the number of points, so a segment of one point has no pair to test
            // and passes.
            const long pairs = s.last() - s.first();
            // Long segments (a million rows and more) are looked at in parts at once.
            const int parts = pairs >= 2 * kTestPiece ? QXChunkCountFor(pairs, kTestPiece) : 1;
            if (parts < 2) {
                check(s.first(), s.last());
                return;
            }
            // Offsets count pairs, not points. Pair c also reads column c + 1, so the pair across
            // the border of two parts belongs to the left part and isn't missed.
            QXRunChunks(pairs, parts, [&](int64_t b0, int64_t b1, int) { check(s.first() + b0, s.first() + b1); });
        });
        state.store(fails.load() ? 0 : 1);
    }
    return state.load();
}

int Plot1D::IncreasingPoints() const { return cachedTest(increasingState_, false); }
int Plot1D::StrictlyIncreasingPoints() const { return cachedTest(strictlyIncreasingState_, true); }

// Runs serially and isn't cached, because the first failing column is wanted and not just whether
// one exists. For one segment with x = 0, 2, 1 the answer is column 2, where 2 is followed by 1.
// Columns count the headers too.
int Plot1D::failsAt(bool strict) const {
    if (data_.IsEmpty() || data_.n() == 0) return -1;
    VQLockGuard guard(lock_);
    const double* p = data_.Pointer();
    long found = -1;
    ForEachPlot1DSegment(data_, [&](const Plot1DSegment& s) {
        for (long c = s.first(); found < 0 && c < s.last(); ++c) {
            const double a = p[2 * c], b = p[2 * c + 2];
            if (strict ? a >= b : a > b) found = c;
        }
    });
    return static_cast<int>(found >= 0 ? found : data_.n() - 1);
}

int Plot1D::FailsToBeIncreasingAt() const { return failsAt(false); }
int Plot1D::FailsToBeStrictlyIncreasingAt() const { return failsAt(true); }

int Plot1D::HowManyPoints() const {
    // Header columns are left out: 7 columns holding segments of 2 and 3 points give 5.
    long total = 0;
    ForEachPlot1DSegment(data_, [&](const Plot1DSegment& s) { total += s.count; });
    return static_cast<int>(total);
}

int Plot1D::HowManySegments() const {
    long total = 0;
    ForEachPlot1DSegment(data_, [&](const Plot1DSegment&) { ++total; });
    return static_cast<int>(total);
}

namespace {

// `points` sizes the output and must equal the total over all segments, since the copy loop
// doesn't check it. Segment borders are lost in the result.
DoubleArray Row(const DoubleArray& data, int row, long points) {
    if (points == 0) return DoubleArray();
    MutableDoubleArray out(points, 1, 1);
    double* o = out.Pointer();
    const double* p = data.Pointer();
    long i = 0;
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        for (long c = s.first(); c <= s.last(); ++c) o[i++] = p[2 * c + row];
    });
    return out;
}

}  // namespace

DoubleArray Plot1D::X() const { return Row(data_, 0, HowManyPoints()); }
DoubleArray Plot1D::F() const { return Row(data_, 1, HowManyPoints()); }
