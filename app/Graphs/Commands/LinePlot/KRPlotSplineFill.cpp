/*
 * Turns a run of x, y pairs into a spline in axis coordinates, steps through its intervals, and
 * collects outline points into two plots of equal column layout. Logarithms are taken before the
 * second derivatives are computed, and the writer's finish step undoes them with exponentials, so
 * everything between works in logarithmic units on such an axis. Both plots store each segment as
 * a header column, holding 0 and the point count, followed by its points.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotSplineFill.h"

#include <algorithm>
#include <cmath>

#include "shared/Variables/1D/Plot1D/FindCubicRoots.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

std::optional<KRSplineRun> KRSplineOfRun(const std::vector<double>& xy, bool xLinear, bool yLinear, int splineType) {
    const long k = static_cast<long>(xy.size() / 2);
    // One column more than there are points: column 0 is the header of the single segment handed
    // to the split.
    MutableDoubleArray a(2, k + 1, 1);
    double* v = a.Pointer();
    v[0] = 0;
    v[1] = static_cast<double>(k);
    std::copy(xy.begin(), xy.end(), v + 2);
    auto split = KRPlotCommand::splitPlotIntoIncreasingComponents(VQContainerPlot1D::createFromObject(Plot1D(a, true)));
    if (!split) return std::nullopt;
    KRSplineRun run;
    run.points = split->plot();
    if (!xLinear && !yLinear)
        run.points = LogXY(run.points);
    else if (!xLinear)
        run.points = LogX(run.points);
    else if (!yLinear)
        run.points = LogY(run.points);
    run.second = splineType == 1 ? SecondDerivativesNormalSplineXDirection(run.points)
                                 : SecondDerivativesApproximateEndSlopeXDirection(run.points);
    // Points and second derivatives are read with the same column index, so differing widths give
    // no spline.
    if (run.second.NumberOfColumns() != run.points.NumberOfColumns()) return std::nullopt;
    ForEachPlot1DSegment(run.points.data(), [&](const Plot1DSegment& s) { run.pieces.push_back(s); });
    return run;
}

// ---- intervals ----

void KRSplineIntervals::seek(size_t from) {
    // Pieces of fewer than two points are passed over. When none is left, piece_ equals the size,
    // valid() turns false and column_ keeps its old value. The pieces are held by reference, so
    // the run must outlive the walk.
    piece_ = from;
    while (piece_ < pieces_.size() && pieces_[piece_].count < 2) ++piece_;
    if (valid()) column_ = pieces_[piece_].first();
}

std::optional<long> KRSplineIntervals::nextPieceStart() const {
    for (size_t p = piece_ + 1; p < pieces_.size(); ++p)
        if (pieces_[p].count >= 2) return pieces_[p].first();
    return std::nullopt;
}

void KRSplineIntervals::advance() {
    if (!valid()) return;
    // For a piece in columns 1 to 4, a() takes 1, 2 and 3; at 3, b() is the last point and the
    // walk moves to another piece.
    if (b() < pieces_[piece_].last())
        ++column_;
    else
        seek(piece_ + 1);
}

// ---- roots ----

KRSplineRoots KRSplineRoots::find(double p0, double p1, double s0, double s1) {
    KRSplineRoots r;
    r.count = FindCubicRoots(p0, p1, s0, s1, r.t[0], r.t[1], r.t[2]);
    return r;
}

KRSplineRoots KRSplineRoots::after(double from) const {
    KRSplineRoots r;
    // Strictly greater, so the root at which the interval was entered is not found again: 0.2,
    // 0.5, 0.9 after 0.5 leaves 0.9.
    for (int i = 0; i < count; ++i)
        if (t[i] > from) r.t[r.count++] = t[i];
    return r;
}

// ---- writer ----

void KRSplineFillWriter::open() {
    if (open_) close();
    headers_.push_back(static_cast<long>(path_.size() / 2));
    // The count is unknown yet; close() fills it in.
    for (auto* v : {&path_, &derivatives_}) v->push_back(0), v->push_back(0);
    open_ = true;
    count_ = 0;
}

void KRSplineFillWriter::add(const KRSplinePoint& p) {
    if (!open_) open();
    path_.push_back(p.x);
    path_.push_back(p.y);
    derivatives_.push_back(p.x);
    derivatives_.push_back(p.d);
    last_ = p;
    ++count_;
}

void KRSplineFillWriter::close() {
    if (!open_) return;
    open_ = false;
    const long header = headers_.back();
    // An empty segment loses its header in both arrays, so headers_ lists just segments with
    // points.
    if (count_ == 0) {
        headers_.pop_back();
        path_.resize(2 * static_cast<size_t>(header));
        derivatives_.resize(2 * static_cast<size_t>(header));
        return;
    }
    path_[2 * static_cast<size_t>(header) + 1] = static_cast<double>(count_);
    derivatives_[2 * static_cast<size_t>(header) + 1] = static_cast<double>(count_);
}

void KRSplineFillWriter::segment(std::initializer_list<KRSplinePoint> points) {
    open();
    for (const KRSplinePoint& p : points) add(p);
    close();
}

void KRSplineFillWriter::segment(const std::vector<KRSplinePoint>& points) {
    open();
    for (const KRSplinePoint& p : points) add(p);
    close();
}

KRPlotCommand::SplineFill KRSplineFillWriter::finish(bool xLinear, bool yLinear) {
    close();
    const long n = static_cast<long>(path_.size() / 2);
    auto plot = [n](std::vector<double>& values) {
        if (n == 0) return VQContainerPlot1D::createEmpty();
        MutableDoubleArray a(2, n, 1);
        std::copy(values.begin(), values.end(), a.Pointer());
        return VQContainerPlot1D::createFromObject(Plot1D(a));
    };
    if (!xLinear || !yLinear) {
        // Headers are skipped, since the exponential would spoil their counts: a header in column
        // 0 with count 3 converts columns 1 to 3. The second derivatives themselves stay in
        // logarithmic units. The arrays are changed in place, so a second call would convert them
        // again.
        for (size_t h = 0; h < headers_.size(); ++h) {
            const long first = headers_[h] + 1, last = headers_[h] + static_cast<long>(path_[2 * headers_[h] + 1]);
            for (long c = first; c <= last; ++c) {
                if (!xLinear) {
                    path_[2 * c] = std::exp(path_[2 * c]);
                    derivatives_[2 * c] = std::exp(derivatives_[2 * c]);
                }
                if (!yLinear) path_[2 * c + 1] = std::exp(path_[2 * c + 1]);
            }
        }
    }
    return KRPlotCommand::SplineFill{plot(path_), plot(derivatives_)};
}
