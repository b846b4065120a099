// The scattered layout: the rows' (x, y) points triangulated, the grid
// sampled over their bounding box, and the values of the "Value" column
// interpolated within the triangles onto its nodes.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScatteredTriangulation.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"

namespace {
// The finite numbers of a number column, not a number elsewhere.
std::vector<double> coordinates(KRColumnLink& column, int64_t n) {
    const KRColumnNumbers numbers = column.numbersView(n);
    const KRColumnFlags included = column.includedView(n);
    std::vector<double> v(size_t(n), std::nan(""));
    for (int64_t r = 0; r < n && r < numbers.size(); ++r)
        if (r < included.size() && included[r]) v[size_t(r)] = numbers[r];
    return v;
}
}  // namespace

void KRScalarFieldCommand::updateGridScattered() {
    KRColumnLink* X = x_->selectedColumn();
    KRColumnLink* Y = y_->selectedColumn();
    if (!X || !Y || X->isStringColumn() || Y->isStringColumn()) {
        clearGridCache();
        setErrorExplanation(X && Y ? std::optional<std::string>("scattered points need number columns for X and Y")
                                   : std::nullopt);
        return;
    }
    KRColumnLink* V = value_->selectedColumn();
    const std::array<int64_t, 3> serials{X->serialNumber(), Y->serialNumber(), V ? V->serialNumber() : -1};
    if (cache_.grid.scatteredSerials == serials) return;
    clearGridCache();
    cache_.grid.scatteredSerials = serials;
    const int64_t n = std::min(X->howManyEntries(), Y->howManyEntries());
    std::vector<double> x = coordinates(*X, n);
    const std::vector<double> y = coordinates(*Y, n);
    // A row without a finite value is no corner of a triangle: its neighbours
    // are interpolated across it (a column of no value at all is said as such by the mesh).
    const std::vector<double> v = V && !V->isStringColumn() ? coordinates(*V, n) : std::vector<double>();
    if (std::any_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); }))
        for (size_t r = 0; r < x.size(); ++r)
            if (!std::isfinite(v[r])) x[r] = std::nan("");
    auto t = std::make_shared<KRScatteredTriangulation>(KRScatteredTriangulation::of(x.data(), y.data(), n));
    const KRScatteredGrid g = KRScatteredGrid::over(*t);
    if (g.nx == 0) {
        setErrorExplanation(std::string(kNoArea));
        return;
    }
    cache_.grid.xCount = g.nx;
    cache_.grid.yCount = g.ny;
    cache_.grid.uniformGrid = VQContainerMesh2DGrid::createWithGrid(ChangeSize(VQMesh2DGrid(g.x0, g.y0, g.dx, g.dy), g.nx, g.ny));
    cache_.grid.scattered = std::move(t);
    setErrorExplanation(std::nullopt);
}

bool KRScalarFieldCommand::sampleScattered(MutableDoubleArray& values, MutableCharacterArray& has,
                                           const std::function<bool(int64_t)>& usable,
                                           const std::function<double(int64_t)>& valueAt) {
    const KRScalarFieldGridCache& grid = cache_.grid;
    if (!grid.scattered || !grid.uniformGrid) return false;
    const KRScatteredTriangulation& t = *grid.scattered;
    std::vector<double> atPoints(t.rows.size(), std::nan(""));
    for (size_t k = 0; k < t.rows.size(); ++k)
        if (usable(t.rows[k])) atPoints[k] = valueAt(t.rows[k]);
    const VQMesh2DGrid g = grid.uniformGrid->gridClass();
    KRScatteredGrid nodes{g.xzero(), g.yzero(), g.dx(), g.dy(), grid.xCount, grid.yCount};
    const std::vector<double> field = nodes.sample(t, atPoints);
    for (int64_t j = 0; j < nodes.ny; ++j)
        for (int64_t i = 0; i < nodes.nx; ++i)
            if (const double v = field[size_t(i + nodes.nx * j)]; std::isfinite(v)) {
                values(long(i), long(j)) = v;
                has(long(i), long(j)) = 1;
            }
    return true;
}
