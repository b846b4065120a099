#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"

#include <algorithm>

#include "app/Graphs/Commands/Shared/KRPlotLinePieceWriter.h"
#include "core/Support/QXParallelChunks.h"

KRPlotLine KRPlotLineBuilder::build(const KRPlotRows& rows, const KRPlotLineOptions& options) {
    // Pieces of 64k rows: a plot's rows are walked and its array first
    // touched (the kernel clears every fresh page) on several processors
    // for any row of a few hundred thousand points, not one.
    constexpr long kMinPiece = 1L << 16;
    return build(rows, options, QXChunkCountFor(rows.count, kMinPiece));
}

KRPlotLine KRPlotLineBuilder::build(const KRPlotRows& rows, const KRPlotLineOptions& options, int pieces) {
    if (rows.count <= 0 || !rows.x || !rows.y) return {};
    pieces = static_cast<int>(std::clamp<long>(pieces, 1, rows.count));
    return options.connections == 3 ? buildSteps(rows, options, pieces) : buildLine(rows, options, pieces);
}

namespace {

using Row = KRPlotLineBuilder::Row;

// Where the walk over the rows of a line stands: whether a segment is open
// and the x of its last point.
struct LineState {
    bool open = false;
    double lastX = 0;
};

// The state at row `begin`, from the last row before it that counts.
LineState lineStateAt(const KRPlotRows& r, const KRPlotLineOptions& o, long begin) {
    for (long j = begin - 1; j >= 0; --j) {
        const Row kind = KRPlotLineBuilder::classify(r, j);
        if (kind == Row::Skipped && o.bridgeGaps) continue;
        if (kind != Row::Valid) return {};
        return {true, r.x[j] + r.dx};
    }
    return {};
}

// A straight or smooth line over rows begin..end-1: one point per valid row;
// rows that are not valid end the segment (unless skipped rows are bridged),
// and so does a turn of x the connection type does not allow, without
// comparing the segment's ends.
template <class Sink>
void walkLine(const KRPlotRows& rows, const KRPlotLineOptions& options, long begin, long end, LineState s, Sink& out) {
    // Walked on copies: the sink's stores into its array could otherwise be
    // the rows' fields or the sink's own, which would be read again for
    // every row.
    const KRPlotRows r = rows;
    const KRPlotLineOptions o = options;
    Sink sink = out;
    for (long i = begin; i < end; ++i) {
        const Row kind = KRPlotLineBuilder::classify(r, i);
        if (kind == Row::Skipped && o.bridgeGaps) continue;
        if (kind != Row::Valid) {
            if (s.open) sink.end(true);
            s.open = false;
            continue;
        }
        const double x = r.x[i] + r.dx;
        if (s.open && !KRPlotLineBuilder::connects(o.connectionType, s.lastX, x)) {
            sink.end(false);
            s.open = false;
        }
        if (!s.open) sink.start();
        sink.point(x, r.y[i] + r.dy);
        s.open = true;
        s.lastX = x;
    }
    out = sink;
}

}  // namespace

KRPlotLine KRPlotLineBuilder::buildLine(const KRPlotRows& r, const KRPlotLineOptions& o, int pieces) {
    KRPlotLine line;
    line.plot = KRPlotLinePieceWriter::write(
        r.count, pieces, [&](long begin) { return lineStateAt(r, o, begin); },
        [&](long begin, long end, const LineState& s, auto& sink) { walkLine(r, o, begin, end, s, sink); });
    return line;
}
