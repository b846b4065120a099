#pragma once
// What the spline fills of the line plot share: the spline of one run of
// rows (split into pieces of monotone x, taken to the logarithm on
// logarithmic axes, with its second derivatives), a walk over its
// intervals piece by piece, and the writer of the two result plots (the
// outline points and, column for column, the second derivatives with
// which each outline segment is drawn as a spline).
//
// The writer's arrays grow as the walk needs: crossings inside many
// intervals write more columns than there are rows.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

struct KRSplinePoint {
    double x, y, d;  // d: the second derivative the segment is drawn with there
};

// The spline of one run; column c of both plots is one point (headers included).
struct KRSplineRun {
    Plot1D points, second;
    std::vector<Plot1DSegment> pieces;

    double x(long c) const { return points.data().Pointer()[2 * c]; }
    double y(long c) const { return points.data().Pointer()[2 * c + 1]; }
    double d(long c) const { return second.data().Pointer()[2 * c + 1]; }
    KRSplinePoint at(long c) const { return {x(c), y(c), d(c)}; }
    long columns() const { return points.NumberOfColumns(); }
};

// The run's points (x, y pairs, offsets added, in data units) split into
// pieces of increasing x, transformed on the logarithmic axes and given the
// second derivatives of the natural spline (splineType 1) or of the spline
// with approximated end slopes; none when the split fails.
std::optional<KRSplineRun> KRSplineOfRun(const std::vector<double>& xy, bool xLinear, bool yLinear, int splineType);

// The intervals of a run's pieces in order; a piece of one point has none.
class KRSplineIntervals {
public:
    explicit KRSplineIntervals(const KRSplineRun& run) : pieces_(run.pieces) { seek(0); }
    bool valid() const { return piece_ < pieces_.size(); }
    long a() const { return column_; }
    long b() const { return column_ + 1; }
    // Whether b is the last point of its piece, and the first point of the piece after, if any.
    bool endsPiece() const { return b() == pieces_[piece_].last(); }
    std::optional<long> nextPieceStart() const;
    // The next interval: the next of this piece, else the first of the next piece.
    void advance();

private:
    void seek(size_t from);

    const std::vector<Plot1DSegment>& pieces_;
    size_t piece_ = 0;
    long column_ = 0;
};

// The spline of an interval of width h at t in [0, 1], from its end values
// and second derivatives.
inline double KRSplineValue(double ya, double yb, double da, double db, double h, double t) {
    const double u = 1 - t;
    return u * ya + t * yb + h * h / 6 * ((u * u * u - u) * da + (t * t * t - t) * db);
}

// Which of two roots t1 < t2 a piece that is inside at the start of an
// interval leaves at: the first, except that a piece touching at both ends
// (t1 = 0, t2 = 1) leaves at the end when the curve between lies on the
// kept side, and one touching at the start only leaves at t2.
inline double KRSplineExitOfTwo(double t1, double t2, bool insideBetween) {
    if (t1 == 0 && t2 == 1) return insideBetween ? 1 : 0;
    return t1 == 0 ? t2 : t1;
}

// The cubic of one interval against a level or another cubic: the roots
// t in [0, 1] of FindCubicRoots in ascending order.
struct KRSplineRoots {
    int count = 0;
    double t[3] = {0, 0, 0};
    static KRSplineRoots find(double p0, double p1, double s0, double s1);
    // Only the roots above t (for the rest of an interval entered at t).
    KRSplineRoots after(double from) const;
};

// The result plots, segment by segment: a segment is open while points are
// added after its header; closing it writes its count (an empty one is
// dropped).
class KRSplineFillWriter {
public:
    void open();
    void add(const KRSplinePoint& p);
    void close();
    bool isOpen() const { return open_; }
    long openCount() const { return count_; }
    // A closed segment of these points.
    void segment(std::initializer_list<KRSplinePoint> points);
    void segment(const std::vector<KRSplinePoint>& points);
    // The last point added; (0, 0, 0) before any.
    const KRSplinePoint& last() const { return last_; }
    // Both plots, the exponential taken of x (both plots) on a logarithmic x
    // axis and of the outline's y on a logarithmic y axis.
    KRPlotCommand::SplineFill finish(bool xLinear, bool yLinear);

private:
    std::vector<double> path_, derivatives_;
    std::vector<long> headers_;
    bool open_ = false;
    long count_ = 0;
    KRSplinePoint last_{0, 0, 0};
};
