// Text labels at the points of a line plot: the row's text of the label
// column, at a fixed offset from the point or, with one offset number, at
// that distance along a direction that points away from the curve, in the
// label font on an optional background. More than 1000 labelled rows are
// thinned on a coarse grid. The redraw object gets every anchor in view
// (with its direction), so that a magnified view places the same labels
// again; it makes them from the same rows when it is first asked, since
// most drawings are never magnified and a million rows take a while.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Threads/KeptThreads.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQDrawingTextRun.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// A cell of the thinning grid shows at most this many labels.
constexpr int kLabelsPerCell = 11;
constexpr int64_t kThinAbove = 1000;
// Room made for the text of a label at first: a number at full precision.
constexpr size_t kReservedBytesPerLabel = 24;

struct Offsets {
    double dx = 0, dy = 0;
    std::optional<double> distance;  // distance mode
};

Offsets offsetsOf(const std::optional<std::vector<double>>& numbers) {
    Offsets o;
    if (!numbers) return o;
    auto finite = [](double v) { return std::isfinite(v) ? v : 0; };
    if (numbers->size() == 2) {
        o.dx = finite((*numbers)[0]);
        o.dy = finite((*numbers)[1]);
    } else if (numbers->size() == 1 && std::isfinite((*numbers)[0])) {
        o.distance = (*numbers)[0];
    }
    return o;
}

// A row's two coordinates at once, in the processor's pairs of doubles:
// comparing a pair gives a mask of all ones or zeros per coordinate, so a
// row's tests combine without branches.
using Pair = double __attribute__((vector_size(16)));
using PairMask = int64_t __attribute__((vector_size(16)));

bool both(PairMask m) { return (m[0] & m[1]) != 0; }

// The rows of the plot as the labels see them: values with the offset, and
// whether a row counts as a neighbour (flags, finite, positive on logarithmic axes).
struct LabelRows {
    int64_t length = 0;  // L, the plot's length
    KRFillColumn x, y;
    _Point2D shift{0, 0};
    bool xLinear = true, yLinear = true;

    // With both axes linear the page mapping is inlined here, as
    // VQ1DAdezDrawingInfo computes it: (v + shift) · scale.
    bool mapsLinearly = false;
    double shiftX = 0, scaleX = 1, shiftY = 0, scaleY = 1;

    double X(int64_t i) const { return x[i] + shift.x; }
    double Y(int64_t i) const { return y[i] + shift.y; }
    // Only where mapsLinearly.
    Pair mapLinearly(Pair v) const { return (v + Pair{shiftX, shiftY}) * Pair{scaleX, scaleY}; }
    _Point2D map(const VQ1DAdezDrawingInfo& info, double a, double b) const {
        if (mapsLinearly) {
            const Pair P = mapLinearly(Pair{a, b});
            return {P[0], P[1]};
        }
        return {info.transformX(a), info.transformY(b)};
    }
    bool counts(int64_t i) const {
        if (i < 0 || i >= length || !x.includes(i) || !y.includes(i)) return false;
        const double a = X(i), b = Y(i);
        return std::isfinite(a) && std::isfinite(b) && (xLinear || a > 0) && (yLinear || b > 0);
    }
};

_Point2D mapped(const VQ1DAdezDrawingInfo& info, const LabelRows& rows, int64_t i) {
    return rows.map(info, rows.X(i), rows.Y(i));
}

// Rows mapped to the page, the last few kept: walking the rows in order,
// each is mapped once as a point and once more as a neighbour at most.
class MappedRows {
public:
    MappedRows(const VQ1DAdezDrawingInfo& info, const LabelRows& rows) : info_(info), rows_(rows) {}
    _Point2D operator()(int64_t i) {
        for (int s = 0; s < 3; ++s)
            if (index_[s] == i) return point_[s];
        const _Point2D p = mapped(info_, rows_, i);
        index_[next_] = i;
        point_[next_] = p;
        next_ = (next_ + 1) % 3;
        return p;
    }

private:
    const VQ1DAdezDrawingInfo& info_;
    const LabelRows& rows_;
    int64_t index_[3] = {-1, -1, -1};
    _Point2D point_[3]{};
    int next_ = 0;
};

// Whether row n continues the run of row 0 (a closed curve's run).
bool continuesFirstRun(const LabelRows& rows, const char* mask, int64_t n) {
    return rows.counts(n) && (!mask || mask[n] != 0);
}

// Where the run of row 0 ends: the first row from `from` on (and from 1)
// that does not continue it (the plot's length when every row does), for a
// caller that knows the rows before `from` continue it. A plot without
// gaps is read whole, so its chunks look at once and stop past the end
// found so far.
int64_t firstRunEnd(const LabelRows& rows, const char* mask, int64_t from = 1) {
    from = std::max<int64_t>(from, 1);
    std::atomic<int64_t> end{rows.length};
    const int64_t count = std::max<int64_t>(rows.length - from, 0);
    QXRunChunks(count, QXChunkCountFor(count, int64_t(1) << 16), [&](int64_t a, int64_t b, int) {
        for (int64_t n = from + a; n < from + b && n < end.load(std::memory_order_relaxed); ++n)
            if (!continuesFirstRun(rows, mask, n)) {
                int64_t seen = end.load();
                while (n < seen && !end.compare_exchange_weak(seen, n)) {
                }
                return;
            }
    });
    return std::max<int64_t>(end.load(), 1);
}

// The unit direction away from the curve at row i (mapped to P); the
// alignment codes it gives. `runEnd` is firstRunEnd's answer when known
// (only row 0 needs it), else negative.
_Point2D directionAt(MappedRows& mappedRow, const LabelRows& rows, const char* mask, int64_t i, _Point2D P,
                     int64_t runEnd = -1) {
    std::optional<_Point2D> Q, R;
    if (i > 0 && rows.counts(i - 1)) {
        Q = mappedRow(i - 1);
    } else if (i == 0 && rows.length >= 2) {
        // The first point of a closed curve: its neighbour before is the second-to-last point of the run.
        const int64_t n = runEnd >= 0 ? runEnd : firstRunEnd(rows, mask);
        if (n >= 3) {
            const _Point2D last = mappedRow(n - 1);
            if (std::fabs(last.x - P.x) <= 0.01 && std::fabs(last.y - P.y) <= 0.01) Q = mappedRow(n - 2);
        }
    }
    if (i < rows.length - 1 && rows.counts(i + 1)) R = mappedRow(i + 1);
    _Point2D u{0, 1};
    if (Q && R) {
        if (P.y >= Q->y && P.y >= R->y) {
            u = {0, 1};
        } else if (P.y <= Q->y && P.y <= R->y) {
            u = {0, -1};
        } else {
            u = {R->y - Q->y, Q->x - R->x};
            if ((P.x - Q->x) * u.x + (P.y - Q->y) * u.y < 0) u = {-u.x, -u.y};
        }
    } else if (Q) {
        u = {P.x - Q->x, P.y - Q->y};
    } else if (R) {
        u = {P.x - R->x, P.y - R->y};
    }
    // The square root of the sum, not hypot: no overflow can happen for
    // differences of page coordinates, and it is called for every row.
    const double length = std::sqrt(u.x * u.x + u.y * u.y);
    const _Point2D unit{u.x / length, u.y / length};
    if (!(length > 0) || !std::isfinite(unit.x) || !std::isfinite(unit.y)) return {0, 1};
    return unit;
}

// What decides whether a row is an anchor and where its label goes: the
// rows, the page mapping, the mask, the crop and the page rectangle. Kept
// by the redraw object so that it makes the anchors from the same rows.
struct LabelWalk {
    LabelRows rows;
    int64_t count = 0;  // rows that may carry a label
    std::shared_ptr<const VQ1DAdezDrawingInfo> info;
    std::shared_ptr<VQCharacterArrayContainer> maskHolder;
    const char* mask = nullptr;
    const KRColumnLink* label = nullptr;
    std::weak_ptr<const KRDependencyBase> labelNode;  // the label column, when it is a node
    bool labelIsNode = false;
    Pair low{0, 0}, high{0, 0};  // the values a row may have (setBounds)
    double left = 0, right = 0, bottom = 0, top = 0;  // the graph region on the page
    std::optional<double> distance;
    int64_t runEnd = -1;  // where row 0's run ends, once found

    // Where a row that its flags and the mask keep, at values (X, Y) (the
    // offset added), lies on the page (P), when it lies there. `Linear`
    // only where rows.mapsLinearly: the mapping is then inlined.
    // Linearly mapped rows are mapped whether or not they count, so that
    // the tests combine without branches.
    template <bool Linear>
    bool placeValues(Pair v, Pair& P) const {
        if (Linear) {
            P = rows.mapLinearly(v);
            return both(inBounds(v) & onPage(P));
        }
        if (!both(inBounds(v))) return false;
        const _Point2D p = rows.map(*info, v[0], v[1]);
        P = Pair{p.x, p.y};
        return both(onPage(P));
    }
    // Finite values (v − v is 0) in view (within 10 points around), within
    // the crop and positive on a logarithmic axis: one range per axis.
    PairMask inBounds(Pair v) const { return (v - v == 0) & (v >= low) & (v <= high); }
    PairMask onPage(Pair P) const { return (P >= Pair{left, bottom}) & (P <= Pair{right, top}); }
    // The ranges of inBounds, from the rows' values in view (with 10 points
    // around), the crop and the axes. A bound that is not a number leaves no
    // value out.
    void setBounds(double xlo, double xhi, double ylo, double yhi, const VQBoundingRange& crop) {
        const double none = std::numeric_limits<double>::infinity();
        double lowX = -none, lowY = -none, highX = none, highY = none;
        const auto atLeast = [](double& least, double b) { if (b > least) least = b; };
        const auto atMost = [](double& most, double b) { if (b < most) most = b; };
        atLeast(lowX, xlo), atMost(highX, xhi), atLeast(lowY, ylo), atMost(highY, yhi);
        if (crop.couldBeFound) atLeast(lowX, crop.minR), atMost(highX, crop.maxR);
        // Above 0 is from the least positive number on.
        if (!rows.xLinear) atLeast(lowX, std::numeric_limits<double>::denorm_min());
        if (!rows.yLinear) atLeast(lowY, std::numeric_limits<double>::denorm_min());
        low = Pair{lowX, lowY}, high = Pair{highX, highY};
    }
    // Row i mapped to the page (P) when its point lies there, whether or
    // not its label text is empty. Reads only the rows: rows may be placed
    // on several threads at once.
    bool placeAt(int64_t i, Pair& P) const {
        if (!rows.x.includes(i) || !rows.y.includes(i) || (mask && mask[i] == 0)) return false;
        return placeValues<false>(Pair{rows.X(i), rows.Y(i)}, P);
    }
    // Row i mapped to the page when it carries a label there.
    std::optional<_Point2D> anchorOf(int64_t i) const {
        Pair P;
        if (!placeAt(i, P) || label->stringVersionIsEmptyForRow(i)) return std::nullopt;
        return _Point2D{P[0], P[1]};
    }
    // The direction the label of row i (at P) is placed in: away from the
    // curve, turned back into the page where it would leave on the left.
    _Point2D directionOf(int64_t i, _Point2D P, MappedRows& mappedRow) const {
        _Point2D u = directionAt(mappedRow, rows, mask, i, P, runEnd);
        if (P.x + *distance * u.x < left) u = u.y > 0 ? _Point2D{u.y, -u.x} : _Point2D{-u.y, u.x};
        return u;
    }
    // Every anchor with its row number and, in distance mode, its direction.
    KRPlotCommand_HighQuality_Labels::Anchors allAnchors() const {
        KRPlotCommand_HighQuality_Labels::Anchors made;
        // A label column that went away leaves no labels to place.
        const std::shared_ptr<const KRDependencyBase> alive = labelNode.lock();
        if (labelIsNode && !alive) return made;
        MappedRows mappedRow(*info, rows);
        std::vector<_Point2D> anchors;
        std::vector<int> rowNumbers;
        std::vector<double> directions;
        for (int64_t i = 0; i < count; ++i) {
            const std::optional<_Point2D> P = anchorOf(i);
            if (!P) continue;
            anchors.push_back(*P);
            rowNumbers.push_back(static_cast<int>(i));
            if (distance) {
                const _Point2D u = directionOf(i, *P, mappedRow);
                directions.push_back(u.x);
                directions.push_back(u.y);
            }
        }
        const long k = static_cast<long>(anchors.size());
        ArrayOf<_Point2D> points(k);
        MutableIntArray numbers(k, 1, 1);
        std::copy(anchors.begin(), anchors.end(), points.Pointer());
        std::copy(rowNumbers.begin(), rowNumbers.end(), numbers.Pointer());
        made.pts = VQContainerPointCollection2D::createWithObject(PointCollection2D(points, numbers));
        if (distance) {
            MutableDoubleArray d(2, k, 1);
            std::copy(directions.begin(), directions.end(), d.Pointer());
            made.offsetDirections = VQDoubleArrayContainer::createArrayWithConstObject(d);
        }
        return made;
    }
};

// The rows' arrays read in place, for the rows below `end`: there each
// value lies in its array, and each include flag in its array or (without
// flags) nowhere, so a row is read without the views' bounds tests.
struct DirectRows {
    const double *x = nullptr, *y = nullptr;
    const char *xIncluded = nullptr, *yIncluded = nullptr, *mask = nullptr;
    double shiftX = 0, shiftY = 0;
    int64_t end = 0;

    explicit DirectRows(const LabelWalk& w)
        : x(w.rows.x.values.data()),
          y(w.rows.y.values.data()),
          mask(w.mask),
          shiftX(w.rows.shift.x),
          shiftY(w.rows.shift.y),
          end(std::min({w.count, w.rows.x.values.size(), w.rows.y.values.size()})) {
        const auto flags = [&](const KRColumnFlags& f) {
            if (f.size() == 0) return static_cast<const char*>(nullptr);
            end = std::min(end, f.size());
            return f.data();
        };
        xIncluded = flags(w.rows.x.included);
        yIncluded = flags(w.rows.y.included);
    }
    bool keeps(int64_t i) const {
        return (!xIncluded || xIncluded[i] != 0) && (!yIncluded || yIncluded[i] != 0) && (!mask || mask[i] != 0);
    }
    Pair values(int64_t i) const { return Pair{x[i], y[i]} + Pair{shiftX, shiftY}; }
};

// What placing a row on the label grid reads where both axes map linearly,
// as numbers side by side: four rows at once go through the same steps.
struct GridNumbers {
    double rowShiftX = 0, rowShiftY = 0;  // the plot's offset (DirectRows::values)
    double shiftX = 0, shiftY = 0, scaleX = 1, scaleY = 1;  // the page mapping
    double lowX = 0, lowY = 0, highX = 0, highY = 0;  // LabelWalk::inBounds
    double left = 0, bottom = 0, right = 0, top = 0;  // LabelWalk::onPage
    double gridX = 0, gridY = 0, cellW = 1, cellH = 1;  // the grid's corner and cells
    int nx = 1, ny = 1;
    uint16_t offPage = 0;
};

#if defined(__x86_64__)
bool placesFourAtOnce() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Whether each of rows i … i + 3 is left out by its flags (all ones) or not (zero).
__attribute__((target("avx2"))) inline __m256i leftOutByFlags(const DirectRows& d, int64_t i) {
    __m128i out = _mm_setzero_si128();
    for (const char* flags : {d.xIncluded, d.yIncluded, d.mask}) {
        if (!flags) continue;
        int32_t four;
        std::memcpy(&four, flags + i, 4);
        out = _mm_or_si128(out, _mm_cmpeq_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128()));
    }
    return _mm256_cvtepi8_epi64(out);
}

// The cells of rows b0 + [k, end) in groups of four, as LabelMaker's
// placing finds them one by one (the same steps, so the same numbers),
// those off the page given `offPage`; where `stopOffPage`, it stops before
// the first group with a row off the page. Where it stopped.
__attribute__((target("avx2"))) int64_t placeFourAtATime(const GridNumbers& g, const DirectRows& d, int64_t b0,
                                                         int64_t k, int64_t end, bool stopOffPage, uint16_t* cells) {
    const __m256d zero = _mm256_setzero_pd();
    for (; k + 4 <= end; k += 4) {
        const int64_t i = b0 + k;
        const __m256d x = _mm256_add_pd(_mm256_loadu_pd(d.x + i), _mm256_set1_pd(g.rowShiftX));
        const __m256d y = _mm256_add_pd(_mm256_loadu_pd(d.y + i), _mm256_set1_pd(g.rowShiftY));
        const __m256d px = _mm256_mul_pd(_mm256_add_pd(x, _mm256_set1_pd(g.shiftX)), _mm256_set1_pd(g.scaleX));
        const __m256d py = _mm256_mul_pd(_mm256_add_pd(y, _mm256_set1_pd(g.shiftY)), _mm256_set1_pd(g.scaleY));
        __m256d in = _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(x, x), zero, _CMP_EQ_OQ),
                                   _mm256_cmp_pd(_mm256_sub_pd(y, y), zero, _CMP_EQ_OQ));
        in = _mm256_and_pd(in, _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(g.lowX), _CMP_GE_OQ),
                                             _mm256_cmp_pd(x, _mm256_set1_pd(g.highX), _CMP_LE_OQ)));
        in = _mm256_and_pd(in, _mm256_and_pd(_mm256_cmp_pd(y, _mm256_set1_pd(g.lowY), _CMP_GE_OQ),
                                             _mm256_cmp_pd(y, _mm256_set1_pd(g.highY), _CMP_LE_OQ)));
        in = _mm256_and_pd(in, _mm256_and_pd(_mm256_cmp_pd(px, _mm256_set1_pd(g.left), _CMP_GE_OQ),
                                             _mm256_cmp_pd(px, _mm256_set1_pd(g.right), _CMP_LE_OQ)));
        in = _mm256_and_pd(in, _mm256_and_pd(_mm256_cmp_pd(py, _mm256_set1_pd(g.bottom), _CMP_GE_OQ),
                                             _mm256_cmp_pd(py, _mm256_set1_pd(g.top), _CMP_LE_OQ)));
        in = _mm256_andnot_pd(_mm256_castsi256_pd(leftOutByFlags(d, i)), in);
        const int onPage = _mm256_movemask_pd(in);
        if (stopOffPage && onPage != 15) return k;
        const __m128i cx = _mm_min_epi32(
            _mm_max_epi32(_mm256_cvttpd_epi32(_mm256_div_pd(_mm256_sub_pd(px, _mm256_set1_pd(g.gridX)),
                                                            _mm256_set1_pd(g.cellW))),
                          _mm_setzero_si128()),
            _mm_set1_epi32(g.nx - 1));
        const __m128i cy = _mm_min_epi32(
            _mm_max_epi32(_mm256_cvttpd_epi32(_mm256_div_pd(_mm256_sub_pd(py, _mm256_set1_pd(g.gridY)),
                                                            _mm256_set1_pd(g.cellH))),
                          _mm_setzero_si128()),
            _mm_set1_epi32(g.ny - 1));
        alignas(16) int32_t cell[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cell), _mm_add_epi32(_mm_mullo_epi32(cy, _mm_set1_epi32(g.nx)), cx));
        for (int j = 0; j < 4; ++j) cells[k + j] = (onPage >> j & 1) ? static_cast<uint16_t>(cell[j]) : g.offPage;
    }
    return k;
}
#else
bool placesFourAtOnce() { return false; }
int64_t placeFourAtATime(const GridNumbers&, const DirectRows&, int64_t, int64_t k, int64_t, bool, uint16_t*) {
    return k;
}
#endif

// What one pass's labels are made from, read from the command and its
// controllers on the calling thread. Making the labels from it reads only
// the rows, the label column and these, so it may run on another thread
// while the plot is drawn.
struct LabelPlan {
    std::shared_ptr<LabelWalk> walk;
    KRColumnLink* label = nullptr;
    VQRect G;
    Offsets o;
    bool thin = false;
    int nx = 0, ny = 0;
    double cellW = 1, cellH = 1;
    VQDrawingStyleCurve::Ptr background;
    std::shared_ptr<const KRLabelFormatterInstance> formatter;
    VQDrawingStyleFont::Ptr font;
};

// The labels of a plan. The rows are placed in blocks, each on the
// processors at once: the grid cell of each row whose point lies on the
// page, and for the others one more cell that is always full. The grid is
// then filled in row order, and only rows that reach a cell with room left
// are asked for their text (without thinning, all on the page share one
// cell that is never full). Blocks
// are small and cells 16 bits (the grid has at most
// 300 × 200), so that the block's cells stay in the caches and a fresh
// process finds little new memory.
class LabelMaker {
public:
    explicit LabelMaker(const LabelPlan& plan)
        : p_(plan),
          w_(*plan.walk),
          group_(VQDrawingGroup::create()),
          // Plain labels without a background go into one run, drawn at once;
          // the run takes the place of its first label among the others.
          run_(plan.background ? nullptr : VQDrawingTextRun::createWithStyle(plan.font)) {
        std::tie(h_, v_) = KRPlotCommand_HighQuality_Labels::alignmentFor(p_.o.dx, p_.o.dy);
        cells_.assign(size_t{offPage_} + 1, 0);
        cells_[offPage_] = kLabelsPerCell;
    }

    KRPlotCommand::GroupPtr make() {
        reserve();
        // In distance mode row 0's label needs the end of its run: the rows
        // are read for their places anyway, so the end is looked for there.
        Pair first;
        findRunEnd_ = p_.o.distance && w_.runEnd < 0 && w_.placeAt(0, first);
        for (int64_t b0 = 0; b0 < w_.count; b0 += kBlock) {
            const int64_t b1 = std::min(w_.count, b0 + kBlock);
            place(b0, b1);
            keep(b0, b1);
        }
        if (findRunEnd_) w_.runEnd = firstRunEnd(w_.rows, w_.mask, w_.count);
        // The kept labels of all blocks at once: the threads that measure
        // them set up their fonts once, not once a block.
        direct();
        measure();
        add();
        if (run_ && run_->count() > 0) group_->insertObjectAtIndex(run_, runIndex_);
        group_->setHigherQualityCallback(KRPlotCommand_HighQuality_Labels::createWithPoints(redraw()));
        return group_;
    }

private:
    static constexpr int64_t kBlock = int64_t(1) << 18;
    struct Kept {
        int64_t row;
        size_t offset, length;  // its text in `texts_`
        _Point2D P, direction;
    };

    // The cell of a point on the page: the whole cells from the grid's start (dropping the fraction).
    int cellIndexOf(Pair P) const {
        using Whole = int32_t __attribute__((vector_size(8)));
        const Whole c = __builtin_convertvector((P - Pair{p_.G.x - 10, p_.G.y - 10}) / Pair{p_.cellW, p_.cellH}, Whole);
        return std::clamp(c[1], 0, p_.ny - 1) * p_.nx + std::clamp(c[0], 0, p_.nx - 1);
    }

    // At most this many labels are kept (the grid's room, or every row):
    // room for them is made once, and only what is written is touched.
    void reserve() {
        const int64_t N = w_.count;
        const size_t most =
            static_cast<size_t>(p_.thin ? std::min<int64_t>(N, int64_t(p_.nx) * p_.ny * kLabelsPerCell) : N);
        kept_.reserve(most);
        texts_.reserve(most * kReservedBytesPerLabel);
        if (run_) run_->reserve(most, most * kReservedBytesPerLabel);
    }

    // The cells of the block's rows, in chunks at once. Most rows are read
    // straight from the arrays, with the page mapping inlined where both
    // axes are linear; the rest (past a shorter array) through the views.
    void place(int64_t b0, int64_t b1) {
        cellOf_.resize(static_cast<size_t>(b1 - b0));
        const DirectRows direct(w_);
        const int chunks = QXChunkCountFor(b1 - b0, int64_t(1) << 14);
        std::vector<int64_t> breaks(static_cast<size_t>(chunks), -1);
        chunks_.assign(static_cast<size_t>(chunks), Chunk{});
        QXRunChunks(b1 - b0, chunks, [&](int64_t begin, int64_t end, int chunk) {
            Chunk& c = chunks_[static_cast<size_t>(chunk)];
            c.begin = begin, c.end = end;
            const int64_t split = std::clamp(direct.end - b0, begin, end);
            int64_t& found = breaks[static_cast<size_t>(chunk)];
            if (w_.rows.mapsLinearly) {
                const auto placeRow = [&](int64_t i, Pair& P) {
                    return direct.keeps(i) && w_.placeValues<true>(direct.values(i), P);
                };
                found = p_.thin && placesFourAtOnce() ? placeFourAtATimeMostly(direct, b0, begin, split, placeRow)
                                                      : placeRows(b0, begin, split, findRunEnd_, placeRow);
            } else {
                found = placeRows(b0, begin, split, findRunEnd_, [&](int64_t i, Pair& P) {
                    return direct.keeps(i) && w_.placeValues<false>(direct.values(i), P);
                });
            }
            const int64_t rest = placeRows(b0, split, end, findRunEnd_ && found < 0,
                                           [&](int64_t i, Pair& P) { return w_.placeAt(i, P); });
            if (found < 0) found = rest;
            if (p_.thin) findCandidates(c);
        });
        // The chunks' breaks lie in row order, and before those of later blocks.
        for (const int64_t n : breaks)
            if (findRunEnd_ && n >= 0) {
                w_.runEnd = n;
                findRunEnd_ = false;
            }
    }

    // placeRows of linearly mapped rows (`placeRow` one of them), mostly
    // four at a time: a group with a row off the page, while row 0's run is
    // still looked for, goes one by one.
    template <class PlaceRow>
    int64_t placeFourAtATimeMostly(const DirectRows& direct, int64_t b0, int64_t begin, int64_t end,
                                   const PlaceRow& placeRow) {
        int64_t found = -1;
        for (int64_t k = begin; k < end;) {
            k = placeFourAtATime(grid_, direct, b0, k, end, findRunEnd_ && found < 0, cellOf_.data());
            const int64_t next = std::min(end, k + 4);
            const int64_t n = placeRows(b0, k, next, findRunEnd_ && found < 0, placeRow);
            if (found < 0) found = n;
            k = next;
        }
        return found;
    }

    GridNumbers gridNumbers() const {
        GridNumbers g;
        g.rowShiftX = w_.rows.shift.x, g.rowShiftY = w_.rows.shift.y;
        g.shiftX = w_.rows.shiftX, g.shiftY = w_.rows.shiftY, g.scaleX = w_.rows.scaleX, g.scaleY = w_.rows.scaleY;
        g.lowX = w_.low[0], g.lowY = w_.low[1], g.highX = w_.high[0], g.highY = w_.high[1];
        g.left = w_.left, g.bottom = w_.bottom, g.right = w_.right, g.top = w_.top;
        g.gridX = p_.G.x - 10, g.gridY = p_.G.y - 10, g.cellW = p_.cellW, g.cellH = p_.cellH;
        g.nx = p_.nx, g.ny = p_.ny;
        g.offPage = offPage_;
        return g;
    }

    // Rows b0 + [begin, end): their cells, and the first of them from row 1
    // on that ends row 0's run when `findBreak` (else or without one, −1).
    // Only a row off the page can end it: a row on the page continues it.
    template <class PlaceRow>
    int64_t placeRows(int64_t b0, int64_t begin, int64_t end, bool findBreak, const PlaceRow& placeRow) {
        int64_t found = -1;
        uint16_t* cells = cellOf_.data();
        for (int64_t k = begin; k < end; ++k) {
            const int64_t i = b0 + k;
            Pair P;
            if (placeRow(i, P)) {
                cells[k] = p_.thin ? static_cast<uint16_t>(cellIndexOf(P)) : 0;
                continue;
            }
            cells[k] = offPage_;
            if (findBreak && i > 0 && !continuesFirstRun(w_.rows, w_.mask, i)) {
                found = i;
                findBreak = false;
            }
        }
        return found;
    }

    // A chunk of a block's rows, and those of them that may be kept: the
    // first few of each cell in the chunk that was not full before the
    // block, as if every row had a text.
    struct Chunk {
        int64_t begin = 0, end = 0;
        std::vector<uint32_t> candidates;
    };

    // Found while the chunk's cells are at hand, so that the keeping reads
    // only these rather than every row's cell (a million rows' cells, read
    // by another processor than the one that wrote them).
    void findCandidates(Chunk& c) const {
        thread_local std::vector<signed char> counts;
        counts = cells_;
        const uint16_t* cellOf = cellOf_.data();
        for (int64_t k = c.begin; k < c.end; ++k) {
            signed char& count = counts[cellOf[k]];
            if (count >= kLabelsPerCell) continue;
            ++count;
            c.candidates.push_back(uint32_t(k));
        }
    }

    // The block's labels in order after those kept before, their texts one
    // after another. With thinning only the chunks' candidates are read: a
    // row kept one by one is among them unless a row before it in its chunk
    // and cell has no text, and from such a row on the chunk goes one by one.
    void keep(int64_t b0, int64_t b1) {
        if (!p_.thin) {
            keepRows(b0, 0, b1 - b0);
            return;
        }
        for (const Chunk& c : chunks_)
            for (const uint32_t k : c.candidates)
                if (!keepRow(b0, k)) {
                    keepRows(b0, k + 1, c.end);
                    break;
                }
    }

    void keepRows(int64_t b0, int64_t from, int64_t to) {
        for (int64_t k = from; k < to; ++k) keepRow(b0, k);
    }

    // Row b0 + k kept when its cell has room and it has a text; false where
    // it has room but no text (a row the candidates counted).
    bool keepRow(int64_t b0, int64_t k) {
        signed char& count = cells_[cellOf_[size_t(k)]];
        if (count >= kLabelsPerCell) return true;
        const int64_t i = b0 + k;
        if (p_.label->stringVersionIsEmptyForRow(i)) return false;
        const std::string text = p_.formatter ? p_.formatter->stringForColumnRow(*p_.label, i) : std::string();
        if (text.empty()) return false;
        if (p_.thin) ++count;
        kept_.push_back(Kept{i, texts_.size(), text.size(), mappedRow_(i), {0, 1}});
        texts_ += text;
        return true;
    }

    // Directions read only the rows: they are found on the processors at
    // once. Row 0, when kept, lies on the page, so the placing has found
    // the end of its run (else a single chunk would look for it alone).
    void direct() {
        if (!p_.o.distance) return;
        QXRunChunks(int64_t(kept_.size()), QXChunkCountFor(int64_t(kept_.size()), 2048), [&](int64_t a, int64_t b, int) {
            MappedRows near(*w_.info, w_.rows);
            for (int64_t k = a; k < b; ++k) {
                Kept& l = kept_[static_cast<size_t>(k)];
                l.direction = w_.directionOf(l.row, l.P, near);
            }
        });
    }

    // So are the widths of the run's labels. Each thread shapes with faces
    // of its own: the kept threads measure them, so that the faces they set
    // up (once a process) are there again when the run is drawn. The first
    // label is measured here too, for the face of the thread that draws the
    // run where the drawing is drawn on the thread that made it.
    void measure() {
        if (!run_) return;
        widths_.resize(kept_.size());
        const int64_t count = int64_t(kept_.size());
        const int parts = QXChunkCountFor(count, 2048);
        platform::KeptThreads::run(parts, [&](int part) {
            const int64_t a = count * part / parts, b = count * (part + 1) / parts;
            for (int64_t k = a; k < b; ++k) widths_[static_cast<size_t>(k)] = run_->widthOf(textOf(kept_[size_t(k)]));
        });
        if (count > 0) (void)run_->widthOf(textOf(kept_.front()));
    }
    std::string_view textOf(const Kept& l) const { return std::string_view(texts_.data() + l.offset, l.length); }

    void add() {
        for (size_t k = 0; k < kept_.size(); ++k) {
            const Kept& l = kept_[k];
            const _Point2D P = l.P;
            const std::string_view text = textOf(l);
            _Point2D at{P.x + p_.o.dx, P.y + p_.o.dy};
            if (p_.o.distance) {
                const double d = *p_.o.distance;
                const _Point2D u = l.direction;
                std::tie(h_, v_) = KRPlotCommand_HighQuality_Labels::alignmentFor(u.x, u.y);
                at = {P.x + d * u.x, P.y + d * u.y};
            }
            if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
            if (run_ && run_->addMeasured(text, at, h_, v_, widths_[k])) {
                if (run_->count() == 1) runIndex_ = group_->count();
                continue;
            }
            VQMultiLineTextOptions options;
            options.useFormat = p_.formatter->useFormat();
            options.background = p_.background;
            options.alignment = h_;
            options.blockAlignment = h_;
            options.vAlignment = v_;
            if (auto node = VQDrawingExpressionText::multiLineString(std::string(text), at, p_.font, options))
                group_->addObject(node);
        }
    }

    KRPlotCommand_HighQuality_Labels::Settings redraw() const {
        KRPlotCommand_HighQuality_Labels::Settings redraw;
        redraw.makeAnchors = [walk = p_.walk] { return walk->allAnchors(); };
        redraw.labelColumn = p_.label;
        redraw.formatter = p_.formatter;
        redraw.offset = {p_.o.dx, p_.o.dy};
        if (p_.o.distance) redraw.offsetLength = *p_.o.distance;
        redraw.fontType = p_.font;
        redraw.hAlignment = h_;
        redraw.vAlignment = v_;
        redraw.backgroundFill = p_.background;
        return redraw;
    }

    const LabelPlan& p_;
    LabelWalk& w_;
    MappedRows mappedRow_{*w_.info, w_.rows};
    const std::shared_ptr<VQDrawingGroup> group_;
    const VQDrawingTextRun::Ptr run_;
    size_t runIndex_ = 0;
    int64_t h_ = 0;
    int32_t v_ = 0;
    // The cell of the rows off the page (after the grid's cells, or after the one cell without thinning).
    const uint16_t offPage_ = static_cast<uint16_t>(p_.thin ? p_.nx * p_.ny : 1);
    bool findRunEnd_ = false;  // while the end of row 0's run is looked for in the placing
    const GridNumbers grid_ = gridNumbers();
    std::vector<signed char> cells_;
    std::vector<uint16_t> cellOf_;
    std::vector<Chunk> chunks_;  // of the block being placed and kept
    std::vector<Kept> kept_;
    std::string texts_;
    std::vector<std::optional<double>> widths_;  // of the kept labels, for the run
};

}  // namespace

KRPlotCommand::GroupPtr KRPlotCommand::labelsForScale(const VQ1DAdezDrawingInfo& info) {
    const std::function<GroupPtr()> make = labelMakerForScale(info);
    return make ? make() : nullptr;
}

std::function<KRPlotCommand::GroupPtr()> KRPlotCommand::labelMakerForScale(const VQ1DAdezDrawingInfo& info) {
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    KRColumnLink* label = labels_->selectedColumn();
    if (!x || !y || !label) return nullptr;
    const VQBoundingRange crop = crop_->range();
    if (crop.couldBeFound && crop.isEmpty) return nullptr;
    auto plan = std::make_shared<LabelPlan>();
    const VQRect G = plan->G = info.graphRegion();

    auto walk = plan->walk = std::make_shared<LabelWalk>();
    LabelRows& rows = walk->rows;
    rows.length = x->isRowNumberColumn() && y->isRowNumberColumn() ? 0
                  : x->isRowNumberColumn()                        ? y->howManyEntries()
                  : y->isRowNumberColumn()                        ? x->howManyEntries()
                                                                  : std::min(x->howManyEntries(), y->howManyEntries());
    int64_t N = label->isRowNumberColumn() ? rows.length : std::min(rows.length, label->howManyEntries());
    if (N <= 0) return nullptr;
    if (cachedMask_) N = std::min<int64_t>(N, cachedMask_->length());
    if (N <= 0) return nullptr;
    walk->count = N;
    walk->maskHolder = cachedMask_;
    walk->mask = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
    const KRFillRows read = KRReadFillRows(x, y, nullptr, nullptr);
    rows.x = read.t;
    rows.y = read.f;
    if (label->isRowNumberColumn()) label->numbersView(N);
    rows.shift = offsetValue();
    rows.xLinear = xIsLinear_, rows.yLinear = yIsLinear_;
    rows.mapsLinearly = info.xLinear() && info.yLinear();
    rows.shiftX = info.shiftX(), rows.scaleX = info.scaleX(), rows.shiftY = info.shiftY(), rows.scaleY = info.scaleY();
    walk->label = label;
    if (const auto* node = dynamic_cast<const KRDependencyBase*>(label)) {
        walk->labelNode = node->weak_from_this();
        walk->labelIsNode = true;
    }
    walk->info = info.copy();

    const Offsets o = plan->o = offsetsOf(labelsOffset_->numbers());
    walk->distance = o.distance;
    walk->left = G.x - 0.1, walk->right = G.x + G.width + 0.1, walk->bottom = G.y - 0.1, walk->top = G.y + G.height + 0.1;
    const double ax = info.inverseTransformX(walk->left - 10), bx = info.inverseTransformX(walk->right + 10);
    const double ay = info.inverseTransformY(walk->bottom - 10), by = info.inverseTransformY(walk->top + 10);
    walk->setBounds(std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by), crop);

    plan->thin = N > kThinAbove;
    plan->nx = std::clamp(QXClampToInt32(std::ceil((G.width + 20) / 5)), 10, 300);
    plan->ny = std::clamp(QXClampToInt32(std::ceil((G.height + 20) / 5)), 10, 200);
    plan->cellW = (G.width + 20) / plan->nx, plan->cellH = (G.height + 20) / plan->ny;
    if (auto c = labelBackground_->color(); c && c->alpha() > 0) plan->background = VQDrawingStyleCurve::color(c, true);
    plan->formatter = labelFormatter_->formatter();
    label->makeSureThingsAreUpToDate();
    plan->font = labelFont_->drawingStyle();
    plan->label = label;
    return [plan] { return LabelMaker(*plan).make(); };
}
