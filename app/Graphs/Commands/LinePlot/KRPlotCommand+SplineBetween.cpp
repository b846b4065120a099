// The spline fill between two smooth curves over the same x: both splines
// are cut where they cross, and each region where the first lies above
// (or below) the second is written as an outline: the second curve
// forward (the trace), a connection, and the first curve back (collected
// while the region is open and written reversed when it closes).
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSplineFill.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {

// The first curve's part of an open region, in segments, written reversed.
class ReturnList {
public:
    // Dropping everything collected before keeps the return path of a new region from picking up
    // points of an earlier one.
    void restart(const KRSplinePoint& p) {
        segments_.assign(1, {p});
    }
    void add(const KRSplinePoint& p) {
        if (segments_.empty()) segments_.emplace_back();
        segments_.back().push_back(p);
    }
    // Ends the current segment (when it holds points); later points start a new one.
    void endSegment() {
        if (!segments_.empty() && !segments_.back().empty()) segments_.emplace_back();
    }
    bool empty() const {
        for (const auto& s : segments_)
            if (!s.empty()) return false;
        return true;
    }
    const KRSplinePoint& last() const {
        for (auto s = segments_.rbegin(); s != segments_.rend(); ++s)
            if (!s->empty()) return s->back();
        return segments_.front().front();
    }
    // Both the segments and the points inside them are turned round, so {A, B}, {C, D} goes out as
    // {D, C}, {B, A}. The final clear is what tells endOfRun that no region is open any more.
    void writeReversed(KRSplineFillWriter& out) {
        for (auto s = segments_.rbegin(); s != segments_.rend(); ++s) {
            if (s->empty()) continue;
            out.segment(std::vector<KRSplinePoint>(s->rbegin(), s->rend()));
        }
        segments_.clear();
    }

private:
    std::vector<std::vector<KRSplinePoint>> segments_;
};

// Walks both splines interval by interval with one cursor each. The cursors must stand on the same
// x interval, because widths and crossings are computed from the first curve's x alone. It keeps
// references only, so both runs and the writer must outlive it.
class TwoCurveWalk {
public:
    TwoCurveWalk(const KRSplineRun& first, const KRSplineRun& second, KRSplineFillWriter& out, bool above)
        : c1_(first), c2_(second), out_(out), above_(above), i1_(first), i2_(second) {}

    void walk() {
        // A handler may change the state without advancing, and the same interval is then looked
        // at again in the new state. An entry found by outside() is finished by inside() that way.
        // Each handler either moves a cursor or changes the state, and Inside always moves on, so
        // the loop ends.
        while (i1_.valid() && i2_.valid()) {
            switch (state_) {
                case State::Search: search(); break;
                case State::Outside: outside(); break;
                case State::Inside: inside(); break;
            }
        }
        endOfRun();
    }

private:
    enum class State { Search, Outside, Inside };

    // Positive on the kept side in both modes: with y1 = 5 and y2 = 3 it gives 2 when above_ is
    // set and -2 when it is not.
    double e(double y1, double y2) const { return above_ ? y1 - y2 : y2 - y1; }
    double x1a() const { return c1_.x(i1_.a()); }
    double x1b() const { return c1_.x(i1_.b()); }
    double y1a() const { return c1_.y(i1_.a()); }
    double y1b() const { return c1_.y(i1_.b()); }
    double y2a() const { return c2_.y(i2_.a()); }
    double y2b() const { return c2_.y(i2_.b()); }
    double d1a() const { return c1_.d(i1_.a()); }
    double d1b() const { return c1_.d(i1_.b()); }
    double d2a() const { return c2_.d(i2_.a()); }
    double d2b() const { return c2_.d(i2_.b()); }
    double h() const { return x1b() - x1a(); }
    bool flat1() const { return c1_.x(i1_.a()) == c1_.x(i1_.b()); }
    bool flat2() const { return c2_.x(i2_.a()) == c2_.x(i2_.b()); }
    double startE() const { return e(y1a(), y2a()); }
    double endE() const { return e(y1b(), y2b()); }

    void advance() {
        i1_.advance();
        i2_.advance();
    }
    // Skips the intervals with equal ends of each curve; whether each had any.
    std::pair<bool, bool> skipFlat() {
        bool s1 = false, s2 = false;
        while (i1_.valid() && flat1()) i1_.advance(), s1 = true;
        while (i2_.valid() && flat2()) i2_.advance(), s2 = true;
        return {s1, s2};
    }
    bool valid() const { return i1_.valid() && i2_.valid(); }

    // The difference of two cubics over one interval is again a cubic, so its zeros are the
    // crossings. Multiplying by the squared width turns second derivatives in x into derivatives
    // in t from 0 to 1; a width of 2 scales them by 4.
    KRSplineRoots roots() const {
        const double hh = h() * h();
        return KRSplineRoots::find(y1a() - y2a(), y1b() - y2b(), (d1a() - d2a()) * hh, (d1b() - d2b()) * hh);
    }
    // The crossing at t, on the first curve's spline, with the second (trace)
    // or the first curve's interpolated second derivative.
    KRSplinePoint crossing(double t, bool onSecond) const {
        const double x = t == 1 ? x1b() : x1a() + t * h();
        const double y = t == 0 ? y1a() : t == 1 ? y1b() : KRSplineValue(y1a(), y1b(), d1a(), d1b(), h(), t);
        const double d = onSecond ? d2a() + t * (d2b() - d2a()) : d1a() + t * (d1b() - d1a());
        return {x, y, d};
    }
    // A region that opens and closes within one interval needs no state: the second curve from t
    // to u, then the first curve from u back to t.
    void bump(double t, double u) {
        out_.segment({crossing(t, true), crossing(u, true)});
        out_.segment({crossing(u, false), crossing(t, false)});
    }
    void openPiece(double t) {
        out_.open();
        out_.add(crossing(t, true));
        back_.restart(crossing(t, false));
    }
    // The trace must be closed before the return path is written, because both go to the same
    // writer.
    void closePiece() {
        out_.close();
        back_.endSegment();
        back_.writeReversed(out_);
    }
    // The kept side, judged in the middle of the interval.
    bool insideBetween() const {
        const double m1 = KRSplineValue(y1a(), y1b(), d1a(), d1b(), h(), 0.5);
        const double m2 = KRSplineValue(y2a(), y2b(), d2a(), d2b(), h(), 0.5);
        return e(m1, m2) > 0;
    }

    // The region starts at a data point where the curves may be apart, so a straight side from the
    // first curve to the second comes first; its second derivatives are 0. Equal values need no
    // side.
    void startAtPoint() {
        const double x = x1a();
        if (y1a() != y2a()) out_.segment({{x, y1a(), 0}, {x, y2a(), 0}});
        out_.open();
        out_.add(c2_.at(i2_.a()));
        back_.restart(c1_.at(i1_.a()));
        state_ = State::Inside;
    }

    void search() {
        if (flat1() || flat2()) {
            skipFlat();
            return;
        }
        // Curves that merely touch here go to Outside, where the roots decide whether the region
        // opens at t = 0.
        if (startE() > 0)
            startAtPoint();
        else
            state_ = State::Outside;
    }

    void outside() {
        if (flat1() || flat2()) {
            skipFlat();
            // Touching counts as inside after a vertical step, unlike in search(); startAtPoint()
            // then leaves out the side.
            if (valid() && startE() >= 0) startAtPoint();
            return;
        }
        const KRSplineRoots r = roots();
        const double t1 = r.t[0], t2 = r.t[1], t3 = r.t[2];
        if (endE() > 0) {
            // An entry; in the cases without a rule, at the last root below 1, else at the start.
            double t = 0;
            if (r.count == 1) {
                t = t1;
            } else if (r.count == 2 && t1 == 0) {
                // With roots 0 and 0.6 the curves touch at the start, the first runs on the other
                // side until 0.6, and the region opens there.
                t = t2;
            } else if (r.count == 3 && t3 < 1) {
                // With roots 0.2, 0.5 and 0.8 the part from 0.2 to 0.5 is a region of its own, and
                // the one that stays open begins at 0.8.
                if (t1 != t2) bump(t1, t2);
                t = t3;
            } else {
                for (int i = r.count - 1; i >= 0; --i)
                    if (r.t[i] < 1) {
                        t = r.t[i];
                        break;
                    }
            }
            openPiece(t);
            state_ = State::Inside;
            return;
        }
        const double hh = h() * h();
        // When both ends touch, the sign of the summed second derivatives tells the side of the
        // middle, since the difference there is -(sum) / 16. Two values of -8 give +1, so the
        // first curve lies above.
        const bool wanted = above_ ? (d1a() - d2a() + d1b() - d2b()) * hh < 0 : (d1a() - d2a() + d1b() - d2b()) * hh > 0;
        if (r.count == 2 && t1 == 0 && t2 == 1) {
            if (wanted) bump(0, 1);
        } else if (r.count == 2 && t1 != 1 && t1 != t2) {
            bump(t1, t2);
        } else if (r.count == 3) {
            // Three roots leave two lobes on opposite sides, and the bend at the start tells which
            // is kept. For roots 0, 0.4 and 1 with the first curve above, a negative value picks 0
            // to 0.4, otherwise 0.4 to 1.
            const bool early = above_ ? (d1a() - d2a()) * hh < 0 : (d1a() - d2a()) * hh > 0;
            if (early)
                bump(t1, t2);
            else
                bump(t2, t3);
        }
        advance();
    }

    void inside() {
        if (flat1() || flat2()) return step();
        if (startE() > 0 && endE() > 0) {
            const KRSplineRoots r = roots();
            const double t1 = r.t[0], t2 = r.t[1];
            // Both ends are kept but the curves cross twice, so the region is cut. Roots 0.3 and
            // 0.7 close it at 0.3 and open a new one at 0.7; a third root exactly at the end
            // changes nothing.
            if ((r.count == 2 && t1 != t2) || (r.count == 3 && t1 != t2 && r.t[2] == 1)) {
                out_.add(crossing(t1, true));
                back_.add(crossing(t1, false));
                closePiece();
                openPiece(t2);
            }
        } else if (!(endE() > 0)) {
            return exit();
        }
        out_.add(c2_.at(i2_.b()));
        back_.add(c1_.at(i1_.b()));
        const bool end1 = i1_.endsPiece(), end2 = i2_.endsPiece();
        // Each curve breaks its own part where its piece ends and goes on at the start of its next
        // piece, while the region itself stays open.
        if (end1) {
            back_.endSegment();
            if (std::optional<long> next = i1_.nextPieceStart()) back_.add(c1_.at(*next));
        }
        if (end2) {
            out_.close();
            if (std::optional<long> next = i2_.nextPieceStart()) {
                out_.open();
                out_.add(c2_.at(*next));
            }
        }
        advance();
    }

    void exit() {
        const KRSplineRoots r = roots();
        // Without a root the end of the interval is the exit, which covers an end that touches but
        // yields no crossing.
        double t = r.count == 0 ? 1 : r.t[0];
        if (r.count == 2) t = KRSplineExitOfTwo(r.t[0], r.t[1], insideBetween());
        out_.add(crossing(t, true));
        back_.add(crossing(t, false));
        closePiece();
        // With roots 0.2, 0.5 and 0.8 the open region ends at 0.2, and the curves are on the kept
        // side once more between 0.5 and 0.8.
        if (r.count == 3 && r.t[1] != r.t[2]) bump(r.t[1], r.t[2]);
        advance();
        state_ = State::Search;
    }

    // A vertical step in either curve while inside.
    void step() {
        const double y1 = y1a(), y2 = y2a();
        // The values before the step are read above because skipFlat() moves the cursors past it.
        const auto [stepped1, stepped2] = skipFlat();
        if (!valid()) return;
        const double x = x1a();
        // The step has put the curves on the other side of each other, so the region ends halfway
        // between the old values: 5 and 3 close it at 4. Both parts get that point, and no side is
        // needed.
        if (startE() < 0) {
            const KRSplinePoint middle{x, (y1 + y2) / 2, 0};
            out_.add(middle);
            back_.add(middle);
            closePiece();
            state_ = State::Search;
            return;
        }
        if (stepped1) {
            // The vertical side becomes a segment of its own, so it stays straight and is not
            // joined to the spline before or after it. Points are added in forward order here, as
            // the list is reversed later.
            back_.endSegment();
            back_.add({x, y1, 0});
            back_.add({x, y1a(), 0});
            back_.endSegment();
            back_.add(c1_.at(i1_.a()));
        }
        if (stepped2) {
            out_.close();
            out_.segment({{x, y2, 0}, {x, y2a(), 0}});
            out_.open();
            out_.add(c2_.at(i2_.a()));
        }
    }

    void endOfRun() {
        // A region still open when the data ends is closed by a straight side from the trace's
        // last point to the first curve's last point, followed by the return path. After a normal
        // exit the list is empty and nothing is added.
        out_.close();
        if (back_.empty()) return;
        const KRSplinePoint last = out_.last();
        out_.segment({last, back_.last()});
        back_.writeReversed(out_);
    }

    const KRSplineRun& c1_;
    const KRSplineRun& c2_;
    KRSplineFillWriter& out_;
    bool above_;
    KRSplineIntervals i1_, i2_;
    ReturnList back_;
    State state_ = State::Search;
};

}  // namespace

std::optional<KRPlotCommand::SplineFill>
KRPlotCommand::splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
    int fillType, bool, const KRColumnLink* xCol, const KRColumnLink* y1Col, const KRColumnLink* y2Col,
    const MaskPtr& cachedMask, bool xLinear, bool yLinear, double shiftX, double shiftY, int splineType) {
    if (!y2Col) return std::nullopt;
    const KRFillRows rows = KRReadFillRows(xCol, y1Col, y2Col, cachedMask.get());
    if (rows.count == 0) return std::nullopt;
    // The shift is added before the tests, so a value of -1 shifted by 2 is usable on a
    // logarithmic axis. A row counts only when both curves have a value, which gives both runs the
    // same x.
    auto usable = [&](int64_t i) {
        if (!rows.t.includes(i) || !rows.f.includes(i) || !rows.g.includes(i) || !rows.maskKeeps(i)) return false;
        const double x = rows.t[i] + shiftX, y1 = rows.f[i] + shiftY, y2 = rows.g[i] + shiftY;
        if (!std::isfinite(x) || !std::isfinite(y1) || !std::isfinite(y2)) return false;
        return (yLinear || (y1 > 0 && y2 > 0)) && (xLinear || x > 0);
    };
    KRSplineFillWriter out;
    std::vector<double> first, second;
    // The extra round at i == rows.count handles the run that reaches the last row.
    for (int64_t i = 0; i <= rows.count; ++i) {
        if (i < rows.count && usable(i)) {
            const double x = rows.t[i] + shiftX;
            first.insert(first.end(), {x, rows.f[i] + shiftY});
            second.insert(second.end(), {x, rows.g[i] + shiftY});
            continue;
        }
        // Coordinates are stored as x, y pairs, so 4 numbers are two points, the least that make
        // an interval.
        if (first.size() >= 4) {
            const std::optional<KRSplineRun> a = KRSplineOfRun(first, xLinear, yLinear, splineType);
            const std::optional<KRSplineRun> b = KRSplineOfRun(second, xLinear, yLinear, splineType);
            // A missing spline ends the loop, but regions of earlier runs are kept and still
            // returned.
            if (!a || !b) break;
            // Fill type 3 keeps the regions where the first curve lies below the second; the other
            // types keep those above.
            if (a->columns() >= 3 && b->columns() >= 3) TwoCurveWalk(*a, *b, out, fillType != 3).walk();
        }
        first.clear();
        second.clear();
    }
    return out.finish(xLinear, yLinear);
}
