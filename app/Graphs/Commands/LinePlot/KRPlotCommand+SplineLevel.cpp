// The spline fill of a smooth line against a level: the spline through each
// run of usable rows is cut where it crosses the level, and the regions on
// the kept side (at or above it, or at or below it) are written as outlines
// of curve segments (the spline itself, with its second derivatives),
// vertical sides, step connectors and baselines along the level.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSplineFill.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {

class LevelWalk {
public:
    LevelWalk(const KRSplineRun& run, KRSplineFillWriter& out, bool above, double level)
        : r_(run), out_(out), above_(above), y0_(level), it_(run) {}

    void walk() {
        while (it_.valid()) {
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

    double side(double y) const { return above_ ? y - y0_ : y0_ - y; }
    bool in(double y) const { return side(y) >= 0; }
    bool strictlyIn(double y) const { return side(y) > 0; }
    double xa() const { return r_.x(it_.a()); }
    double xb() const { return r_.x(it_.b()); }
    double ya() const { return r_.y(it_.a()); }
    double yb() const { return r_.y(it_.b()); }
    bool flat() const { return xa() == xb(); }

    void advance() {
        it_.advance();
        entryT_ = 0;
    }
    void skipFlat() {
        while (it_.valid() && flat()) advance();
    }
    KRSplineRoots roots() const {
        const double h = xb() - xa();
        return KRSplineRoots::find(ya() - y0_, yb() - y0_, r_.d(it_.a()) * h * h, r_.d(it_.b()) * h * h);
    }
    // The point of the interval at t on the level.
    KRSplinePoint crossing(double t) const {
        const double da = r_.d(it_.a()), db = r_.d(it_.b());
        return {t == 1 ? xb() : xa() + t * (xb() - xa()), y0_, da + t * (db - da)};
    }
    void baseline(double from, double to) { out_.segment({{from, y0_, 0}, {to, y0_, 0}}); }

    // A piece begins at the data point at the start of the interval.
    void startAtPoint() {
        if (ya() != y0_) out_.segment({{xa(), y0_, 0}, {xa(), ya(), 0}});
        out_.open();
        out_.add(r_.at(it_.a()));
        entryX_ = xa();
        state_ = State::Inside;
    }

    void search() {
        if (flat()) return advance();
        if (in(ya()))
            startAtPoint();
        else
            state_ = State::Outside;
    }

    void outside() {
        if (flat()) {
            skipFlat();
            if (it_.valid() && in(ya())) startAtPoint();
            return;
        }
        const KRSplineRoots r = roots();
        if (in(yb())) {
            // An entry: at the one crossing, at the start when it lies on the
            // level, else (rounding, tangency) at the last root or the end.
            double t = 1;
            if (r.count == 1)
                t = r.t[0];
            else if (r.count == 0 && ya() == y0_)
                t = 0;
            else if (r.count > 1)
                t = r.t[r.count - 1];
            const KRSplinePoint p = crossing(t);
            out_.open();
            out_.add(p);
            entryX_ = p.x;
            entryT_ = t;
            state_ = State::Inside;
            return;
        }
        if (r.count == 2 && r.t[0] != 1 && r.t[0] != r.t[1]) {
            const KRSplinePoint p = crossing(r.t[0]), q = crossing(r.t[1]);
            out_.segment({p, q});
            baseline(q.x, p.x);
        }
        advance();
    }

    void inside() {
        if (flat()) return step();
        if (strictlyIn(ya()) && strictlyIn(yb())) {
            const KRSplineRoots r = roots();
            if (r.count == 2 && r.t[0] != r.t[1]) {
                const KRSplinePoint p = crossing(r.t[0]), q = crossing(r.t[1]);
                out_.add(p);
                out_.close();
                baseline(p.x, entryX_);
                out_.open();
                out_.add(q);
                entryX_ = q.x;
            }
        } else if (!strictlyIn(yb())) {
            return exit();
        }
        out_.add(r_.at(it_.b()));
        if (it_.endsPiece()) {
            out_.close();
            if (std::optional<long> next = it_.nextPieceStart()) {
                out_.open();
                out_.add(r_.at(*next));
            }
        }
        advance();
    }

    // A vertical step in the data while inside.
    void step() {
        const double y = ya();
        skipFlat();
        if (!it_.valid()) return;
        const double x = xa(), y1 = ya();
        if (in(y1)) {
            out_.close();
            out_.segment({{x, y, 0}, {x, y1, 0}});
            out_.open();
            out_.add(r_.at(it_.a()));
        } else {
            out_.add({x, y0_, 0});
            out_.close();
            baseline(x, entryX_);
            state_ = State::Search;
        }
    }

    void exit() {
        // On the interval where the piece began only the roots after the entry count.
        const KRSplineRoots r = entryT_ > 0 ? roots().after(entryT_) : roots();
        double t = r.count == 0 ? 1 : r.t[0];
        if (r.count == 2) {
            const double h = xb() - xa();
            t = KRSplineExitOfTwo(r.t[0], r.t[1],
                                  strictlyIn(KRSplineValue(ya(), yb(), r_.d(it_.a()), r_.d(it_.b()), h, 0.5)));
        }
        const KRSplinePoint p = crossing(t);
        out_.add(p);
        out_.close();
        if (p.x != entryX_) baseline(p.x, entryX_);
        advance();
        state_ = State::Search;
    }

    void endOfRun() {
        out_.close();
        if (state_ != State::Inside) return;
        const KRSplinePoint last = out_.last();
        if (last.y != y0_) out_.segment({{last.x, last.y, 0}, {last.x, y0_, 0}});
        baseline(last.x, entryX_);
    }

    const KRSplineRun& r_;
    KRSplineFillWriter& out_;
    bool above_;
    double y0_;
    KRSplineIntervals it_;
    State state_ = State::Search;
    double entryX_ = -1;
    double entryT_ = 0;
};

}  // namespace

std::optional<KRPlotCommand::SplineFill>
KRPlotCommand::splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
    int fillType, bool, const KRColumnLink* xCol, const KRColumnLink* yCol, const MaskPtr& cachedMask, bool xLinear,
    bool yLinear, double shiftX, double shiftY, double y0, int splineType) {
    const KRFillRows rows = KRReadFillRows(xCol, yCol, nullptr, cachedMask.get());
    if (rows.count == 0) return std::nullopt;
    auto usable = [&](int64_t i) {
        if (!rows.t.includes(i) || !rows.f.includes(i) || !rows.maskKeeps(i)) return false;
        const double x = rows.t[i] + shiftX, y = rows.f[i] + shiftY;
        return std::isfinite(x) && std::isfinite(y) && (yLinear || y > 0) && (xLinear || x > 0);
    };
    KRSplineFillWriter out;
    std::vector<double> run;
    for (int64_t i = 0; i <= rows.count; ++i) {
        if (i < rows.count && usable(i)) {
            run.push_back(rows.t[i] + shiftX);
            run.push_back(rows.f[i] + shiftY);
            continue;
        }
        if (run.size() >= 4) {
            const std::optional<KRSplineRun> spline = KRSplineOfRun(run, xLinear, yLinear, splineType);
            if (!spline) break;
            if (spline->columns() >= 3) LevelWalk(*spline, out, fillType != 3, y0).walk();
        }
        run.clear();
    }
    return out.finish(xLinear, yLinear);
}
