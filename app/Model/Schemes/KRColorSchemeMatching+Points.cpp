// Splitting point sets by scheme line.
#include <limits>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeColors.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Picks one group's scalars by position in the point collection, not by table row. The result is
// as long as the group, so it stays in step with the group's points: positions 0, 2 and 5 of four
// scalars give the first, the third and a NaN.
std::shared_ptr<VQDoubleArrayContainer> scalarsAt(const VQDoubleArrayContainer* scalars,
                                                  const std::vector<int64_t>& positions) {
    if (!scalars) return nullptr;
    auto out = VQDoubleArrayContainer::createArrayOfLength(positions.size());
    const double* in = scalars->constDoublePointer();
    for (size_t i = 0; i < positions.size(); ++i)
        out->mutableDoublePointer()[i] =
            (in && positions[i] < scalars->length()) ? in[positions[i]] : std::numeric_limits<double>::quiet_NaN();
    return out;
}

} // namespace

std::vector<KRSchemePointGroup> KRColorScheme::splitPointsPointScalarVariableColumn(
    const VQContainerPointCollection2D& points, const VQDoubleArrayContainer* scalars, KRColumnLink* column) {
    std::vector<KRSchemePointGroup> result;
    if (!column) return result;
    const PointCollection2D collection = points.pointCollection();
    // The loop pairs groups[i] with lines[i], so rules() has to give one rule per line in the
    // order of allLines(). The false lets number rules work on a column that has both texts and
    // numbers.
    const auto groups = KRSchemeSplitPoints(rules(), *column, collection, false);
    const Lines lines = allLines();
    const double alpha = globalAlpha();
    for (size_t i = 0; i < groups.size() && i < lines.size(); ++i) {
        // Lines that took no points are dropped, so a position in the result is not a line index.
        if (groups[i].empty()) continue;
        KRSchemePointGroup g;
        g.points = VQContainerPointCollection2D::createWithObject(KRSchemePointsAt(collection, groups[i]));
        g.color = KRColorWithAlphaFactor(lines[i]->colorValue(), alpha);
        g.description = lines[i]->titleValue();
        // Uses the same positions as the points above, which keeps each scalar with its point.
        g.scalar = scalarsAt(scalars, groups[i]);
        result.push_back(std::move(g));
    }
    return result;
}

std::vector<KRSchemePointGroup> KRMarkerScheme::splitPointsPointScalarVariableColumn(
    const VQContainerPointCollection2D& points, const VQDoubleArrayContainer* scalars, KRColumnLink* column) {
    std::vector<KRSchemePointGroup> result;
    if (!column) return result;
    const PointCollection2D collection = points.pointCollection();
    const Lines lines = allLines();
    std::vector<KRSchemeRule> rules;
    // Built from the same copy of the lines that is read below, so rule and line indexes agree.
    for (const auto& line : lines) rules.push_back(line->rule());
    // The true makes any text column match by patterns alone, so number rules take no points there
    // even if it also has numbers.
    const auto groups = KRSchemeSplitPoints(rules, *column, collection, true);
    for (size_t i = 0; i < groups.size() && i < lines.size(); ++i) {
        if (groups[i].empty()) continue;
        KRSchemePointGroup g;
        g.points = VQContainerPointCollection2D::createWithObject(KRSchemePointsAt(collection, groups[i]));
        g.marker = lines[i]->markerStyle();
        const std::string title = lines[i]->titleValue();
        // An untitled line leaves the description at its default.
        if (!title.empty()) g.description = title;
        g.scalar = scalarsAt(scalars, groups[i]);
        result.push_back(std::move(g));
    }
    return result;
}
