// Text labels at the points of a line plot: the row's text of the label
// column, at a fixed offset from the point or, with one offset number, at
// that distance along a direction that points away from the curve, in the
// label font on an optional background. More than 1000 labelled rows are
// thinned on a coarse grid. The redraw object gets every anchor in view
// (with its direction), so that a magnified view places the same labels
// again; it makes them from the same rows when it is first asked, since
// most drawings are never magnified and a million rows take a while.
#include "app/DrawCenters/Graph/Commands/KRPlotCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/DrawCenters/Graph/Commands/KRLabelGridSpacing.h"
#include "app/DrawCenters/Graph/Commands/KRPlotCommand_HighQuality_Labels.h"
#include "app/DrawCenters/Graph/Commands/KRPlotFillRows.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRFontInputController.h"
#include "app/InputControllers/KRLabelFormatter.h"
#include "app/InputControllers/KRLabelFormatterInstance.h"
#include "app/InputControllers/KRNumberListInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXParallelChunks.h"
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
    _Point2D map(const VQ1DAdezDrawingInfo& info, double a, double b) const {
        if (mapsLinearly) return {(a + shiftX) * scaleX, (b + shiftY) * scaleY};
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

// Where the run of row 0 ends: the first row from 1 on that does not
// continue it (the plot's length when every row does). A plot without
// gaps is read whole, so its chunks look at once and stop past the end
// found so far.
int64_t firstRunEnd(const LabelRows& rows, const char* mask) {
    std::atomic<int64_t> end{rows.length};
    const int64_t count = std::max<int64_t>(rows.length - 1, 0);
    QXRunChunks(count, QXChunkCountFor(count, int64_t(1) << 16), [&](int64_t a, int64_t b, int) {
        for (int64_t n = a + 1; n <= b && n < end.load(std::memory_order_relaxed); ++n)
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
    VQBoundingRange crop;
    const KRColumnLink* label = nullptr;
    std::weak_ptr<const KRDependencyBase> labelNode;  // the label column, when it is a node
    bool labelIsNode = false;
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;          // the rows' values in view (with 10 points around)
    double left = 0, right = 0, bottom = 0, top = 0;  // the graph region on the page
    std::optional<double> distance;
    int64_t runEnd = -1;  // where row 0's run ends, once found

    // Row i mapped to the page when its point lies there, whether or not
    // its label text is empty. Reads only the rows: rows may be placed on
    // several threads at once.
    std::optional<_Point2D> placeOf(int64_t i) const {
        if (!rows.x.includes(i) || !rows.y.includes(i) || (mask && mask[i] == 0)) return std::nullopt;
        const double X = rows.X(i), Y = rows.Y(i);
        if (!std::isfinite(X) || !std::isfinite(Y) || X < xlo || X > xhi || Y < ylo || Y > yhi) return std::nullopt;
        if (crop.couldBeFound && (X < crop.minR || X > crop.maxR)) return std::nullopt;
        if ((!rows.xLinear && X <= 0) || (!rows.yLinear && Y <= 0)) return std::nullopt;
        const _Point2D P = rows.map(*info, X, Y);
        if (!(P.x >= left && P.x <= right && P.y >= bottom && P.y <= top)) return std::nullopt;
        return P;
    }
    // Row i mapped to the page when it carries a label there.
    std::optional<_Point2D> anchorOf(int64_t i) const {
        std::optional<_Point2D> P = placeOf(i);
        if (P && label->stringVersionIsEmptyForRow(i)) return std::nullopt;
        return P;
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

}  // namespace

KRPlotCommand::GroupPtr KRPlotCommand::labelsForScale(const VQ1DAdezDrawingInfo& info) {
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    KRColumnLink* label = labels_->selectedColumn();
    if (!x || !y || !label) return nullptr;
    const VQBoundingRange crop = crop_->range();
    if (crop.couldBeFound && crop.isEmpty) return nullptr;
    const VQRect G = info.graphRegion();

    auto walk = std::make_shared<LabelWalk>();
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
    walk->crop = crop;
    walk->label = label;
    if (const auto* node = dynamic_cast<const KRDependencyBase*>(label)) {
        walk->labelNode = node->weak_from_this();
        walk->labelIsNode = true;
    }
    walk->info = info.copy();

    const Offsets o = offsetsOf(labelsOffset_->numbers());
    walk->distance = o.distance;
    auto [h, v] = KRPlotCommand_HighQuality_Labels::alignmentFor(o.dx, o.dy);
    walk->left = G.x - 0.1, walk->right = G.x + G.width + 0.1, walk->bottom = G.y - 0.1, walk->top = G.y + G.height + 0.1;
    const double ax = info.inverseTransformX(walk->left - 10), bx = info.inverseTransformX(walk->right + 10);
    const double ay = info.inverseTransformY(walk->bottom - 10), by = info.inverseTransformY(walk->top + 10);
    walk->xlo = std::min(ax, bx), walk->xhi = std::max(ax, bx), walk->ylo = std::min(ay, by), walk->yhi = std::max(ay, by);

    const bool thin = N > kThinAbove;
    const int nx = std::clamp(QXClampToInt32(std::ceil((G.width + 20) / 5)), 10, 300);
    const int ny = std::clamp(QXClampToInt32(std::ceil((G.height + 20) / 5)), 10, 200);
    const double cellW = (G.width + 20) / nx, cellH = (G.height + 20) / ny;
    std::vector<signed char> cells(thin ? static_cast<size_t>(nx) * static_cast<size_t>(ny) : 0, 0);
    VQDrawingStyleCurve::Ptr background;
    if (auto c = labelBackground_->color(); c && c->alpha() > 0) background = VQDrawingStyleCurve::color(c, true);
    const std::shared_ptr<const KRLabelFormatterInstance> formatter = labelFormatter_->formatter();
    label->makeSureThingsAreUpToDate();
    const VQDrawingStyleFont::Ptr font = labelFont_->drawingStyle();

    MappedRows mappedRow(info, rows);
    auto group = VQDrawingGroup::create();
    // Plain labels without a background go into one run, drawn at once;
    // the run takes the place of its first label among the others.
    const VQDrawingTextRun::Ptr run = background ? nullptr : VQDrawingTextRun::createWithStyle(font);
    size_t runIndex = 0;
    const KRLabelGridSpacing across(cellW), up(cellH);
    const auto cellIndexOf = [&](_Point2D P) {
        const int cx = std::clamp(across.cellOf(P.x - (G.x - 10)), 0, nx - 1);
        const int cy = std::clamp(up.cellOf(P.y - (G.y - 10)), 0, ny - 1);
        return cy * nx + cx;
    };
    // The rows are placed in blocks, each on the processors at once: the
    // grid cell of each row whose point lies on the page (kOffPage for none).
    // The grid is then filled in row order, and only rows that reach a cell
    // with room left are asked for their text. Blocks are small and cells
    // 16 bits (the grid has at most 300 × 200), so that the block's cells
    // stay in the caches and a fresh process finds little new memory.
    constexpr int64_t kBlock = int64_t(1) << 18;
    constexpr uint16_t kOffPage = UINT16_MAX;
    std::vector<uint16_t> cellOf;
    struct Kept {
        int64_t row;
        size_t offset, length;  // its text in `texts`
        _Point2D P, direction;
    };
    std::vector<Kept> kept;
    std::string texts;
    std::vector<std::optional<double>> widths;  // of the kept labels, for the run
    // At most this many labels are kept (the grid's room, or every row):
    // room for them is made once, and only what is written is touched.
    const size_t mostLabels = static_cast<size_t>(
        thin ? std::min<int64_t>(N, int64_t(nx) * ny * kLabelsPerCell) : N);
    kept.reserve(std::min<size_t>(mostLabels, static_cast<size_t>(kBlock)));
    texts.reserve(std::min<size_t>(mostLabels, static_cast<size_t>(kBlock)) * kReservedBytesPerLabel);
    if (run) run->reserve(mostLabels, mostLabels * kReservedBytesPerLabel);
    for (int64_t b0 = 0; b0 < N; b0 += kBlock) {
        const int64_t b1 = std::min(N, b0 + kBlock);
        cellOf.resize(static_cast<size_t>(b1 - b0));
        QXRunChunks(b1 - b0, QXChunkCountFor(b1 - b0, int64_t(1) << 14), [&](int64_t begin, int64_t end, int) {
            for (int64_t k = begin; k < end; ++k) {
                const std::optional<_Point2D> P = walk->placeOf(b0 + k);
                cellOf[static_cast<size_t>(k)] = !P ? kOffPage : thin ? static_cast<uint16_t>(cellIndexOf(*P)) : 0;
            }
        });
        // The block's labels in order, their texts one after another.
        kept.clear();
        texts.clear();
        for (int64_t k = 0; k < b1 - b0; ++k) {
            if (cellOf[static_cast<size_t>(k)] == kOffPage) continue;
            const int64_t i = b0 + k;
            signed char* cell = thin ? &cells[static_cast<size_t>(cellOf[static_cast<size_t>(k)])] : nullptr;
            if (cell && *cell >= kLabelsPerCell) continue;
            if (label->stringVersionIsEmptyForRow(i)) continue;
            if (cell) ++*cell;
            const std::string text = formatter ? formatter->stringForColumnRow(*label, i) : std::string();
            if (text.empty()) {
                if (cell) --*cell;
                continue;
            }
            kept.push_back(Kept{i, texts.size(), text.size(), mappedRow(i), {0, 1}});
            texts += text;
        }
        // Directions read only the rows: they are found on the processors at
        // once, after the end of row 0's run (which a single chunk would
        // otherwise look for alone, over the whole plot).
        if (o.distance && !kept.empty() && kept.front().row == 0 && walk->runEnd < 0)
            walk->runEnd = firstRunEnd(rows, walk->mask);
        if (o.distance)
            QXRunChunks(int64_t(kept.size()), QXChunkCountFor(int64_t(kept.size()), 2048), [&](int64_t a, int64_t b, int) {
                MappedRows near(info, rows);
                for (int64_t k = a; k < b; ++k) {
                    Kept& l = kept[static_cast<size_t>(k)];
                    l.direction = walk->directionOf(l.row, l.P, near);
                }
            });
        // So are the widths of the run's labels, from four processors on:
        // each thread shapes with faces of its own, whose set-up costs about
        // as much as half the work gains on two.
        if (run) {
            widths.resize(kept.size());
            const int chunks = QXProcessorsAvailable() >= 4 ? QXChunkCountFor(int64_t(kept.size()), 2048) : 1;
            QXRunChunks(int64_t(kept.size()), chunks, [&](int64_t a, int64_t b, int) {
                for (int64_t k = a; k < b; ++k) {
                    const Kept& l = kept[static_cast<size_t>(k)];
                    widths[static_cast<size_t>(k)] = run->widthOf(std::string_view(texts.data() + l.offset, l.length));
                }
            });
        }
        for (size_t k = 0; k < kept.size(); ++k) {
            const Kept& l = kept[k];
            const _Point2D P = l.P;
            const std::string_view text(texts.data() + l.offset, l.length);
            _Point2D at{P.x + o.dx, P.y + o.dy};
            if (o.distance) {
                const double d = *o.distance;
                const _Point2D u = l.direction;
                std::tie(h, v) = KRPlotCommand_HighQuality_Labels::alignmentFor(u.x, u.y);
                at = {P.x + d * u.x, P.y + d * u.y};
            }
            if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
            if (run && run->addMeasured(text, at, h, v, widths[k])) {
                if (run->count() == 1) runIndex = group->count();
                continue;
            }
            VQMultiLineTextOptions options;
            options.useFormat = formatter->useFormat();
            options.background = background;
            options.alignment = h;
            options.blockAlignment = h;
            options.vAlignment = v;
            if (auto node = VQDrawingExpressionText::multiLineString(std::string(text), at, font, options))
                group->addObject(node);
        }
    }

    if (run && run->count() > 0) group->insertObjectAtIndex(run, runIndex);

    KRPlotCommand_HighQuality_Labels::Settings redraw;
    redraw.makeAnchors = [walk] { return walk->allAnchors(); };
    redraw.labelColumn = label;
    redraw.formatter = formatter;
    redraw.offset = {o.dx, o.dy};
    if (o.distance) redraw.offsetLength = *o.distance;
    redraw.fontType = font;
    redraw.hAlignment = h;
    redraw.vAlignment = v;
    redraw.backgroundFill = background;
    group->setHigherQualityCallback(KRPlotCommand_HighQuality_Labels::createWithPoints(std::move(redraw)));
    return group;
}
