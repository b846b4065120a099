// Cutting a plot into pieces along which x (or the value) runs in one
// direction only, as spline computations along x (or along the value) need.
// Neighbouring pieces of a segment share their boundary point.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// Walks each segment once, comparing neighbouring coordinates, and writes every stretch that runs
// in one direction as its own piece. A turning point goes into both pieces: x = 0, 1, 2, 1 gives
// 0, 1, 2 and then 2, 1. Stretches of equal coordinate are cut out separately by flatRun.
class MonotoneSplitter {
public:
    // alongValue: the direction is read from the value f instead of x.
    MonotoneSplitter(const DoubleArray& a, bool alongValue)
        : p_(a.Pointer()), alongValue_(alongValue), out_(3 * static_cast<size_t>(a.n())) {}

    void segment(long first, long n) {
        first_ = first;
        // A lone point has no extent in x, so it is kept only when splitting along the value.
        if (n == 1) {
            if (alongValue_) add(0), close();
            return;
        }
        // Two points cannot turn, so they stay one piece even if their coordinates are equal.
        if (n == 2) {
            add(0), add(1), close();
            return;
        }
        add(0);
        for (long i = 1; i < n;) {
            if (c(i) == c(i - 1)) {
                i = flatRun(i, n);
            } else if (i == n - 1) {
                add(i++);
            } else if ((c(i - 1) < c(i) && c(i) > c(i + 1)) || (c(i - 1) > c(i) && c(i) < c(i + 1))) {
                add(i), close(), add(i++);
            } else {
                add(i++);
            }
        }
        close();
    }

    Plot1D plot() {
        out_.close();
        // A repeated point at the very end can leave a last piece of one point, which has no
        // extent in x.
        if (!alongValue_ && lastCount_ == 1) out_.dropLast();
        return Plot1D(out_.array());
    }

private:
    // A run of equal c from i - 1 on; answers where the walk resumes.
    long flatRun(long i, long n) {
        // A single open point is the start of the flat run itself, so it is taken back instead of
        // becoming a piece of its own.
        if (count_ == 1)
            out_.discard(), count_ = 0;
        else
            close();
        // An exact duplicate of the next point is skipped, so a flat run of identical pairs does
        // not begin with a repeat.
        if (other(i - 1) != other(i)) add(i - 1);
        long j = i;
        while (j < n && c(j) == c(i)) add(j++);
        // The flat run ends here and its last point also starts the next piece. Along x, a run
        // reduced to one point stays open instead: (0,0), (1,5), (1,5), (2,7) gives (0,0), (1,5)
        // and (1,5), (2,7), with no one-point piece between.
        if (j < n && !(count_ == 1 && !alongValue_)) close(), add(j - 1);
        return j;
    }

    double c(long i) const { return p_[2 * (first_ + i) + (alongValue_ ? 1 : 0)]; }
    double other(long i) const { return p_[2 * (first_ + i) + (alongValue_ ? 0 : 1)]; }
    void add(long i) {
        out_.add(p_[2 * (first_ + i)], p_[2 * (first_ + i) + 1]);
        ++count_;
    }
    void close() {
        // Returning early keeps lastCount_ at the size of the last piece that held points.
        if (count_ == 0) return;
        out_.close();
        lastCount_ = count_;
        count_ = 0;
    }

    // Plot1DArrayBuilder with the two operations the split needs: throwing
    // away an open run, and removing the last closed one.
    class Builder {
    public:
        explicit Builder(size_t reserve) { values_.reserve(2 * reserve); }
        void add(double x, double f) {
            if (header_ < 0) {
                // Counted in columns, not doubles; an index also stays valid when the vector
                // reallocates.
                header_ = static_cast<long>(values_.size() / 2);
                values_.push_back(0);
                values_.push_back(0);
            }
            values_.push_back(x);
            values_.push_back(f);
            ++count_;
        }
        void close() {
            if (header_ < 0) return;
            // The point count is known only now, so it replaces the 0 reserved when the run was
            // opened.
            values_[2 * header_ + 1] = static_cast<double>(count_);
            lastHeader_ = header_;
            header_ = -1;
            count_ = 0;
        }
        void discard() {
            if (header_ < 0) return;
            values_.resize(2 * static_cast<size_t>(header_));
            header_ = -1;
            count_ = 0;
        }
        void dropLast() {
            if (header_ < 0 && lastHeader_ >= 0) values_.resize(2 * static_cast<size_t>(lastHeader_));
        }
        DoubleArray array() {
            close();
            const long n = static_cast<long>(values_.size() / 2);
            if (n == 0) return DoubleArray();
            MutableDoubleArray a(2, n, 1);
            std::copy(values_.begin(), values_.end(), a.Pointer());
            return a;
        }

    private:
        std::vector<double> values_;
        long header_ = -1, lastHeader_ = -1, count_ = 0;
    };

    const double* p_;
    bool alongValue_;
    Builder out_;
    long first_ = 0;
    long count_ = 0, lastCount_ = 0;
};

KRPlotCommand::PlotPtr split(const KRPlotCommand::PlotPtr& plot, bool alongValue) {
    if (!plot) return nullptr;
    const Plot1D* p = plot->plotPointer();
    if (!p || p->NumberOfColumns() == 0) return VQContainerPlot1D::createEmpty();
    MonotoneSplitter splitter(p->data(), alongValue);
    // One splitter takes all segments in order, so their pieces end up in a single plot.
    ForEachPlot1DSegment(p->data(), [&](const Plot1DSegment& s) { splitter.segment(s.first(), s.count); });
    return VQContainerPlot1D::createFromObject(splitter.plot());
}

}  // namespace

KRPlotCommand::PlotPtr KRPlotCommand::splitPlotIntoIncreasingComponents(const PlotPtr& plot) {
    return split(plot, false);
}

KRPlotCommand::PlotPtr KRPlotCommand::splitPlotIntoIncreasingValueComponents(const PlotPtr& plot) {
    return split(plot, true);
}
