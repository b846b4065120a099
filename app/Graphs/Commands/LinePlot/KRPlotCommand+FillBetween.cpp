// The fill of a line plot drawn straight or in steps against a second
// column: closed polygons in data coordinates between the plot and the
// "Between" column over the plot's x (a vertical fill) or the "Between X"
// column over its y (a horizontal fill), the whole area or only where the
// plot lies above (right of) or below (left of) the other curve. Plots
// drawn as splines are handed to the spline fills. The polygons are kept
// until the plot or the other column changes.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The rows in the fill's own terms: t the independent coordinate, f the
// plot's value and g the other curve's, offsets added; u and v the axis
// spaces of t and of the values (the logarithm on a logarithmic axis).
struct FillData {
    const KRFillRows& rows;
    double shiftT, shiftV;
    bool tLinear, vLinear;

    double t(int64_t i) const { return rows.t[i] + shiftT; }
    double f(int64_t i) const { return rows.f[i] + shiftV; }
    double g(int64_t i) const { return rows.g[i] + shiftV; }
    double u(double x) const { return tLinear ? x : std::log(x); }
    double uInverse(double x) const { return tLinear ? x : std::exp(x); }
    double v(double y) const { return vLinear ? y : std::log(y); }
    double vInverse(double y) const { return vLinear ? y : std::exp(y); }

    bool usable(int64_t i) const {
        if (!rows.t.includes(i) || !rows.f.includes(i) || !rows.g.includes(i) || !rows.maskKeeps(i)) return false;
        const double a = t(i), b = f(i), c = g(i);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return false;
        if (!vLinear && !(b > 0 && c > 0)) return false;
        return tLinear || a > 0;
    }
};

struct Vertex {
    double t, value;
};

// Consecutive rows first <= i < end.
struct Run {
    int64_t first, end;
    int64_t size() const { return end - first; }
    int64_t operator[](int64_t j) const { return first + j; }
};

// Polygons in the plot format: a header (0, k), then k vertices, the last
// repeating the first. A horizontal fill writes its (value, t) pairs as (x, y).
// The columns go into one buffer reserved for the columns the fill can need
// (it grows if ever they are more), which becomes the plot's array.
class PolygonWriter {
public:
    PolygonWriter(bool horizontal, int64_t reserveColumns)
        : horizontal_(horizontal), capacity_(std::max<int64_t>(reserveColumns, 16)), v_(block(capacity_)) {}

    void open() {
        header_ = columns_;
        put(0, 0);
        first_ = true;
    }
    void add(Vertex p) {
        if (first_) start_ = p, first_ = false;
        horizontal_ ? put(p.value, p.t) : put(p.t, p.value);
    }
    void close() {
        add(start_);
        v_[2 * static_cast<size_t>(header_) + 1] = static_cast<double>(columns_ - header_ - 1);
    }
    Plot1D plot() {
        if (columns_ == 0) return Plot1D();
        return Plot1D(DoubleArray(v_.release(), 2, columns_, 1, VQAdoptBuffer{}));
    }

private:
    void put(double x, double y) {
        if (columns_ == capacity_) {
            std::unique_ptr<double[]> larger(block(2 * capacity_));
            std::copy(v_.get(), v_.get() + 2 * columns_, larger.get());
            v_ = std::move(larger);
            capacity_ *= 2;
        }
        v_[2 * static_cast<size_t>(columns_)] = x;
        v_[2 * static_cast<size_t>(columns_) + 1] = y;
        ++columns_;
    }

    // Room for `columns` columns, on huge pages where the system offers
    // them: a million rows fill tens of megabytes on their first touch.
    static double* block(int64_t columns) {
        double* v = VQAllocateBlock<double>(2 * static_cast<size_t>(columns));
        if (!v) throw std::bad_alloc();
        return v;
    }

    bool horizontal_;
    int64_t capacity_;
    std::unique_ptr<double[]> v_;
    int64_t columns_ = 0, header_ = 0;
    bool first_ = true;
    Vertex start_{0, 0};
};

// The running extent of the other curve's values.
struct Extent {
    double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    void add(double x) {
        low = std::min(low, x);
        high = std::max(high, x);
    }
    VQBoundingRange range() const { return low > high ? VQBoundingRangeCreateInvalid() : VQBoundingRangeCreate(low, high); }
};

// Where the segments a -> b of the plot and of the other curve cross, in the axis spaces.
Vertex crossing(const FillData& d, int64_t a, int64_t b) {
    const double Fa = d.v(d.f(a)), Fb = d.v(d.f(b)), Ga = d.v(d.g(a)), Gb = d.v(d.g(b));
    const double denominator = (Gb - Ga) - (Fb - Fa);
    // Curves that coincide along the whole segment: the row's own point keeps the area.
    const double s = denominator == 0 ? 0 : (Fa - Ga) / denominator;
    return {d.uInverse(d.u(d.t(a)) + s * (d.u(d.t(b)) - d.u(d.t(a)))), d.vInverse(Fa + s * (Fb - Fa))};
}

// The regions of one run where the plot lies strictly on the kept side.
void oneSide(const FillData& d, const Run& run, bool above, PolygonWriter& out) {
    const long k = static_cast<long>(run.size());
    auto e = [&](long j) { return above ? d.f(run[j]) - d.g(run[j]) : d.g(run[j]) - d.f(run[j]); };
    long j = 0;
    while (j < k - 1) {
        if (e(j) < 0) {
            while (j < k && !(e(j) > 0)) ++j;
            if (j == k) return;
            --j;
        }
        const long a = j, b = j + 1;
        Vertex start;
        long firstInside;
        if (e(a) > 0) {
            start = {d.t(run[a]), d.g(run[a])};
            firstInside = a;
        } else {
            start = crossing(d, run[a], run[b]);
            firstInside = b;
        }
        out.open();
        out.add(start);
        long m = b;
        while (m < k && !(e(m) < 0)) {
            out.add({d.t(run[m]), d.g(run[m])});
            ++m;
        }
        const long last = m == k ? k - 1 : m - 1;
        if (m < k) out.add(crossing(d, run[m - 1], run[m]));
        for (long i = last; i >= firstInside; --i) out.add({d.t(run[i]), d.f(run[i])});
        out.close();
        j = last + 1;
    }
}

// Each maximal run of consecutive rows that `keep` admits.
template <class Keep, class Visit>
void forEachRun(int64_t n, Keep keep, Visit visit) {
    for (int64_t i = 0; i < n;) {
        if (!keep(i)) {
            ++i;
            continue;
        }
        int64_t end = i + 1;
        while (end < n && keep(end)) ++end;
        visit(Run{i, end});
        i = end;
    }
}

// The whole area: each run of at least two usable rows a polygon, the plot
// forward and the other curve back, in PolygonWriter's format (which writes
// in order, from one thread). Every vertex's
// place follows from its run, so after one pass that marks the usable rows
// (and takes the other curve's extent) the rows are written on the
// processors at once; a million rows take a fraction of one pass in order.
Plot1D wholeAreaOfAllRuns(const FillData& d, bool horizontal, Extent& extent) {
    const int64_t n = d.rows.count;
    std::vector<char> usable(static_cast<size_t>(n));
    const int chunks = QXChunkCountFor(n, int64_t(1) << 16);
    std::vector<Extent> extents(static_cast<size_t>(chunks));
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        Extent& e = extents[static_cast<size_t>(chunk)];
        for (int64_t i = begin; i < end; ++i)
            if ((usable[static_cast<size_t>(i)] = d.usable(i))) e.add(d.g(i));
    });
    for (const Extent& e : extents)
        if (e.low <= e.high) extent.add(e.low), extent.add(e.high);

    struct Placed {
        Run run;
        int64_t header;  // the column of its header
    };
    std::vector<Placed> runs;
    int64_t columns = 0;
    forEachRun(n, [&](int64_t i) { return usable[static_cast<size_t>(i)] != 0; }, [&](const Run& run) {
        if (run.size() < 2) return;
        runs.push_back({run, columns});
        columns += 2 * run.size() + 2;
    });
    if (columns == 0) return Plot1D();
    double* v = VQAllocateBlock<double>(2 * static_cast<size_t>(columns));
    if (!v) throw std::bad_alloc();
    const auto put = [&](int64_t column, double t, double value) {
        v[2 * column] = horizontal ? value : t;
        v[2 * column + 1] = horizontal ? t : value;
    };
    for (const Placed& p : runs) {
        v[2 * p.header] = 0;
        v[2 * p.header + 1] = static_cast<double>(2 * p.run.size() + 1);
        put(p.header + 1 + 2 * p.run.size(), d.t(p.run.first), d.f(p.run.first));  // back to the start
    }
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int) {
        // The first run that ends after this chunk begins.
        auto r = std::upper_bound(runs.begin(), runs.end(), begin,
                                  [](int64_t i, const Placed& p) { return i < p.run.end; });
        for (; r != runs.end() && r->run.first < end; ++r) {
            const int64_t from = std::max(begin, r->run.first), to = std::min(end, r->run.end);
            const int64_t forward = r->header + 1 - r->run.first, back = r->header + r->run.size() + r->run.end;
            for (int64_t i = from; i < to; ++i) {
                const double t = d.t(i);
                put(forward + i, t, d.f(i));
                put(back - i, t, d.g(i));
            }
        }
    });
    return Plot1D(DoubleArray(v, 2, columns, 1, VQAdoptBuffer{}), true);
}

// Missing values (NaN) with usable values on both sides filled in along t,
// in the axis spaces; those before the first or after the last stay missing.
void bridge(std::vector<double>& values, const std::vector<double>& t, const FillData& d) {
    long before = -1;
    const long n = static_cast<long>(values.size());
    for (long i = 0; i < n; ++i) {
        if (std::isnan(values[size_t(i)])) continue;
        if (before >= 0 && i > before + 1) {
            const double ua = d.u(t[size_t(before)]), ub = d.u(t[size_t(i)]);
            const double va = d.v(values[size_t(before)]), vb = d.v(values[size_t(i)]);
            for (long m = before + 1; m < i; ++m) {
                const double s = (d.u(t[size_t(m)]) - ua) / (ub - ua);
                values[size_t(m)] = d.vInverse(va + s * (vb - va));
            }
        }
        before = i;
    }
}

// The whole area with gaps bridged (vertical fills): rows without a usable
// x are left out, rows missing only a value take part with it interpolated.
void wholeAreaBridged(const FillData& d, PolygonWriter& out, Extent& extent) {
    const KRFillRows& r = d.rows;
    std::vector<double> t, f, g;
    auto closeRun = [&] {
        if (t.size() >= 2) {
            bridge(f, t, d);
            bridge(g, t, d);
            out.open();
            for (size_t i = 0; i < t.size(); ++i) out.add({t[i], f[i]});
            for (size_t i = t.size(); i-- > 0;) out.add({t[i], g[i]});
            out.close();
        }
        t.clear(), f.clear(), g.clear();
    };
    for (int64_t i = 0; i < r.count; ++i) {
        const double x = d.t(i);
        if (!r.t.includes(i) || !std::isfinite(x) || !r.maskKeeps(i)) continue;
        if (!d.tLinear && x <= 0) {
            closeRun();
            continue;
        }
        const double fi = d.f(i), gi = d.g(i);
        const bool fUsable = r.f.includes(i) && std::isfinite(fi) && (d.vLinear || fi > 0);
        const bool gUsable = r.g.includes(i) && std::isfinite(gi) && (d.vLinear || gi > 0);
        if (gUsable) extent.add(gi);
        t.push_back(x);
        f.push_back(fUsable ? fi : kNaN);
        g.push_back(gUsable ? gi : kNaN);
    }
    closeRun();
}

// Staircase fills: a polygon over consecutive filled steps, the plot's
// edges forward and the other curve's collected and written back.
class StepFill {
public:
    StepFill(PolygonWriter& out, int method) : out_(out), method_(method) {}

    void step(double t0, double t1, double h, double hg) {
        const bool filled = method_ == 1 || (method_ == 2 ? h > hg : h < hg);
        if (!filled) return end();
        if (!open_) out_.open(), open_ = true;
        out_.add({t0, h});
        out_.add({t1, h});
        back_.push_back({t0, hg});
        back_.push_back({t1, hg});
    }
    void end() {
        if (!open_) return;
        for (auto p = back_.rbegin(); p != back_.rend(); ++p) out_.add(*p);
        out_.close();
        back_.clear();
        open_ = false;
    }

private:
    PolygonWriter& out_;
    int method_;
    bool open_ = false;
    std::vector<Vertex> back_;
};

// holdFirst: steps over [t_i, t_i+1] keep row i's values, else row i+1's.
void steps(const FillData& d, int method, int stepType, bool holdFirst, PolygonWriter& out) {
    StepFill fill(out, method);
    const int64_t n = d.rows.count;
    if (stepType == 3) {
        for (int64_t i = 0; i < n; ++i) {
            if (!d.usable(i)) {
                fill.end();
                continue;
            }
            const bool before = i > 0 && d.usable(i - 1), after = i + 1 < n && d.usable(i + 1);
            if (!before && !after) {
                fill.end();
                continue;
            }
            const double t = d.t(i);
            const double left = before ? (d.t(i - 1) + t) / 2 : t, right = after ? (t + d.t(i + 1)) / 2 : t;
            fill.step(left, right, d.f(i), d.g(i));
        }
    } else {
        for (int64_t i = 0; i + 1 < n; ++i) {
            if (!d.usable(i) || !d.usable(i + 1)) {
                fill.end();
                continue;
            }
            const int64_t held = holdFirst ? i : i + 1;
            fill.step(d.t(i), d.t(i + 1), d.f(held), d.g(held));
        }
    }
    fill.end();
}

}  // namespace

void KRPlotCommand::updateFillBetweenXLinearYLinear(bool xLinear, bool yLinear) {
    if (fillMethod_->whichTagSelected() < 10)
        updateFillBetweenYColumnsXLinearYLinear(xLinear, yLinear);
    else
        updateFillBetweenXColumnsXLinearYLinear(xLinear, yLinear);
}

void KRPlotCommand::updateFillBetweenYColumnsXLinearYLinear(bool xLinear, bool yLinear) {
    if (cachedSecondDerivatives_) return updateBezierFillBetweenYColumnsXLinearYLinear(xLinear, yLinear);
    fillBetweenColumns(false, xLinear, yLinear);
}

void KRPlotCommand::updateFillBetweenXColumnsXLinearYLinear(bool xLinear, bool yLinear) {
    if (cachedSecondDerivatives_) return updateBezierFillBetweenXColumnsXLinearYLinear(xLinear, yLinear);
    fillBetweenColumns(true, xLinear, yLinear);
}

void KRPlotCommand::clearFillBetween() {
    fillBetweenRange_ = VQBoundingRangeCreate(0, 0);
    serialFillTo_ = -1;
    cachedFilledPath_.reset();
}

void KRPlotCommand::fillBetweenColumns(bool horizontal, bool xLinear, bool yLinear) {
    KRColumnSelectorController& selector = horizontal ? *betweenX_ : *betweenY_;
    const KRColumnLink* between = selector.selectedColumn();
    if (!between) return clearFillBetween();
    const int64_t serial = KRSelectedColumnSerial(selector);
    if (serial == serialFillTo_ && fillCacheCurrent_) return;
    serialFillTo_ = serial;
    fillCacheCurrent_ = true;
    clearCachedDrawing();

    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    const KRFillRows rows = horizontal ? KRReadFillRows(y, x, between, cachedMask_.get())
                                       : KRReadFillRows(x, y, between, cachedMask_.get());
    if (!x || !y || rows.count == 0) {
        clearFillBetween();
        fillCacheCurrent_ = false;
        return;
    }
    const _Point2D shift = offsetValue();
    const FillData d{rows, horizontal ? shift.y : shift.x, horizontal ? shift.x : shift.y,
                     horizontal ? yLinear : xLinear, horizontal ? xLinear : yLinear};
    const int method = fillMethod_->whichTagSelected() - (horizontal ? 10 : 0);
    Extent extent;
    const bool stepped = lineType_->whichTagSelected() == 3;
    const bool bridged = method == 1 && bridgeGaps_->selected() && !horizontal;
    if (!stepped && !bridged && method != 2 && method != 3) {
        cachedFilledPath_ = VQContainerPlot1D::createFromObject(wholeAreaOfAllRuns(d, horizontal, extent));
        fillBetweenRange_ = extent.range();
        return;
    }
    // The most the polygons can need: 3n + 3 columns, 4n + 10 for steps.
    PolygonWriter out(horizontal, stepped ? 4 * rows.count + 10 : 3 * rows.count + 3);
    if (stepped) {
        const int stepType = stepType_->whichTagSelected();
        steps(d, method, stepType, horizontal ? stepType == 2 : stepType == 1, out);
    } else if (bridged) {
        wholeAreaBridged(d, out, extent);
    } else {
        forEachRun(rows.count, [&](int64_t i) { return d.usable(i); },
                   [&](const Run& run) { oneSide(d, run, method == 2, out); });
    }
    cachedFilledPath_ = VQContainerPlot1D::createFromObject(out.plot());
    fillBetweenRange_ = extent.range();
}
