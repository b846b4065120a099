/*
 * Redraws point labels inside a magnified rectangle: scaleBy maps the anchors, drops points
 * outside, adds an offset that is not magnified and collects a text drawing per label, with an
 * outlined copy beneath it when wanted. Anchors and texts are made when first needed and kept in
 * mutable members, so scaleBy and settings() both take lock_ before calling makeAnchorsIfWanted,
 * and textFor relies on scaleBy holding it.
 */
#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "core/Support/QXCheckedConversion.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

// Ties go sideways because the vertical tests are strict: (3, 4) gives {2, 2}, while (4, 4) gives
// {0, 1} and (-4, 4) gives {1, 1}. The last return is reached only when a coordinate is NaN.
std::pair<int64_t, int32_t> KRPlotCommand_HighQuality_Labels::alignmentFor(double dx, double dy) {
    if (dx == 0 && dy == 0) return {0, 1};
    if (dy > std::fabs(dx)) return {2, 2};
    if (dy < -std::fabs(dx)) return {2, 0};
    if (dx > 0) return {0, 1};
    if (dx < 0) return {1, 1};
    return {2, dy >= 0 ? 2 : 0};
}

KRPlotCommand_HighQuality_Labels::Ptr KRPlotCommand_HighQuality_Labels::createWithPoints(Settings settings) {
    const long n = settings.pts ? settings.pts->numberOfPoints() : 0;
    if (settings.strings && static_cast<long>(settings.strings->size()) != n)
        VQMessageCenter::seriousErrorMessage("Length mismatch");
    return std::make_shared<KRPlotCommand_HighQuality_Labels>(std::move(settings));
}

KRPlotCommand_HighQuality_Labels::KRPlotCommand_HighQuality_Labels(Settings settings) : s_(std::move(settings)) {
    // weak_from_this gives an empty pointer for a column that no shared_ptr owns, and textFor then
    // yields empty texts.
    if (const auto* node = dynamic_cast<const KRDependencyBase*>(s_.labelColumn)) column_ = node->weak_from_this();
}

void KRPlotCommand_HighQuality_Labels::makeAnchorsIfWanted() const {
    if (!s_.makeAnchors) return;
    Anchors made = s_.makeAnchors();
    // Cleared only after the call has returned: a maker that throws is tried again next time, one
    // that returns no points is not.
    s_.makeAnchors = nullptr;
    s_.pts = std::move(made.pts);
    s_.offsetDirections = std::move(made.offsetDirections);
}

const KRPlotCommand_HighQuality_Labels::Settings& KRPlotCommand_HighQuality_Labels::settings() const {
    std::lock_guard<std::mutex> guard(lock_);
    makeAnchorsIfWanted();
    // The reference outlives the lock; no method writes s_ again once the anchors are made.
    return s_;
}

// Needs lock_ held and cachedStrings_ already sized past i. The cache goes by point index, not by
// row, and empty texts are cached too, so a point whose column is gone at first use stays without
// text.
const std::string& KRPlotCommand_HighQuality_Labels::textFor(long i, int64_t row) const {
    std::optional<std::string>& cached = cachedStrings_[static_cast<size_t>(i)];
    if (cached) return *cached;
    if (s_.constantLabel) {
        cached = *s_.constantLabel;
    } else {
        const std::shared_ptr<const KRDependencyBase> alive = column_.lock();
        const auto* column = dynamic_cast<const KRColumnLink*>(alive.get());
        cached = column && s_.formatter ? s_.formatter->stringForColumnRow(*column, row) : std::string();
    }
    return *cached;
}

VQDrawingBasic::Ptr KRPlotCommand_HighQuality_Labels::scaleBy(double s, _Point2D p, _Point2D q,
                                                                const VQRect& R) const {
    std::lock_guard<std::mutex> guard(lock_);
    makeAnchorsIfWanted();
    const long n = s_.pts ? s_.pts->numberOfPoints() : 0;
    if (n == 0) return VQDrawingGroup::create();
    const PointCollection2D points = s_.pts->pointCollection();
    const _Point2D* at = points.Points().Pointer();
    const IntArray rows = points.HasPointNumbers() ? points.StoredPointNumbers() : IntArray();
    const VQContainerShiftScale2D::Ptr M = combineScaleBy(s, p, q);
    const DoubleArray directions = s_.offsetDirections ? s_.offsetDirections->doubleArray() : DoubleArray();
    const bool along = directions.Length() > 0;

    const bool thin = !s_.strings && n > kThinAbove;
    // The grid reaches 10 beyond the rectangle on each side, in cells about 5 wide: a width of 400
    // gives 420 / 5 = 84 columns, while 2000 would give 404 and is held to 300, widening the cells
    // to about 6.7.
    const int nx = std::clamp(QXClampToInt32(std::ceil((R.width + 20) / 5)), 10, 300);
    const int ny = std::clamp(QXClampToInt32(std::ceil((R.height + 20) / 5)), 10, 200);
    const double cellW = (R.width + 20) / nx, cellH = (R.height + 20) / ny;
    std::vector<int> cells(thin ? static_cast<size_t>(nx) * static_cast<size_t>(ny) : 0, 0);

    VQMultiLineTextOptions options;
    options.useFormat = !s_.formatter || s_.formatter->useFormat();
    options.alignment = s_.hAlignment;
    options.blockAlignment = s_.hAlignment;
    options.vAlignment = s_.vAlignment;
    options.rotation = s_.rotate;
    // Copied before the background is set, so only the plain label carries the fill.
    VQMultiLineTextOptions outlined = options;
    outlined.outlineWidth = s_.outlineWidth;
    outlined.outlineColor = s_.outlineColor;
    options.background = s_.backgroundFill;
    const bool outline = s_.outlineColor && s_.outlineWidth > 0;

    auto group = VQDrawingGroup::createWithCapacity(static_cast<size_t>(n));
    if (!s_.strings) cachedStrings_.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const _Point2D m = M->mapPoint(at[i]);
        // Tests the mapped point, not the shifted anchor, and is written as a negation so that a
        // NaN position is skipped too.
        if (!(m.x >= R.x && m.x <= R.x + R.width && m.y >= R.y && m.y <= R.y + R.height)) continue;
        // Added after mapping, so the distance does not grow with the scale: length 8 along (0,
        // -1) gives (0, -8).
        const _Point2D offset = along ? _Point2D{s_.offsetLength * directions(0, i), s_.offsetLength * directions(1, i)}
                                      : s_.offset;
        const _Point2D anchor{m.x + offset.x, m.y + offset.y};
        if (along) {
            // Each label keeps the side of its point that its own direction gives.
            std::tie(options.alignment, options.vAlignment) = alignmentFor(directions(0, i), directions(1, i));
            options.blockAlignment = outlined.alignment = outlined.blockAlignment = options.alignment;
            outlined.vAlignment = options.vAlignment;
        }
        const std::string* text = nullptr;
        if (s_.strings) {
            if (static_cast<size_t>(i) >= s_.strings->size()) {
                VQMessageCenter::addMessage("Label index out of bounds");
                continue;
            }
            text = &(*s_.strings)[static_cast<size_t>(i)];
        } else {
            int* cell = nullptr;
            if (thin) {
                const int cx = std::clamp(static_cast<int>((m.x - R.x + 10) / cellW), 0, nx - 1);
                const int cy = std::clamp(static_cast<int>((m.y - R.y + 10) / cellH), 0, ny - 1);
                cell = &cells[static_cast<size_t>(cy) * static_cast<size_t>(nx) + static_cast<size_t>(cx)];
                // A full cell is left before textFor is called, so no text is formatted for a
                // label that will not be drawn. Empty texts take no place in a cell.
                if (*cell >= kLabelsPerCell) continue;
            }
            text = &textFor(i, rows.Length() > i ? rows(i) : i);
            if (text->empty()) continue;
            if (cell) ++*cell;
        }
        if (text->empty()) continue;
        if (outline)
            if (auto copy = VQDrawingExpressionText::multiLineString(*text, anchor, s_.fontType, outlined))
                group->addObject(copy);
        if (auto label = VQDrawingExpressionText::multiLineString(*text, anchor, s_.fontType, options))
            group->addObject(label);
    }
    return group;
}
