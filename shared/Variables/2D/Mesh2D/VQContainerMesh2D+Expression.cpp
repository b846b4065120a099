// An expression in x and y evaluated at the nodes of a uniform grid.
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"

namespace {

// The most nodes one evaluation covers: the coordinate arrays and the
// expression's intermediate arrays stay small, and progress is reported
// (and an abort noticed) between the pieces.
constexpr int32_t kNodesPerEvaluation = 30000;

}  // namespace

VQContainerMesh2D::Ptr VQContainerMesh2D::computeExpressionOnNodes(const VQExpression& expression, double xzero,
                                                                  double yzero, double dx, double dy, int64_t m,
                                                                  int64_t n, const VQProgressCPP* progress) {
    auto x = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(m), static_cast<uint64_t>(n));
    auto y = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(m), static_cast<uint64_t>(n));
    if (!x || !y || x->doubleArray().Length() != m * n || y->doubleArray().Length() != m * n) return nullptr;
    {
        MutableDoubleArray X = x->mutableDoubleArray(), Y = y->mutableDoubleArray();
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < m; ++i) {
                X(i + j * m) = xzero + static_cast<double>(i) * dx;
                Y(i + j * m) = yzero + static_cast<double>(j) * dy;
            }
    }
    VQArgumentMap arguments;
    arguments["x"] = VQExprValueFromContainer(x);
    arguments["y"] = VQExprValueFromContainer(y);
    // Pieces of the node list give the values of the whole only for an
    // element-wise expression; any other is evaluated at once.
    const bool chunked = m * n > kNodesPerEvaluation && expression.isElementwise();
    const VQExprValue result =
        chunked ? expression.evaluateWithArgumentsMaximumArrayLengthProgress(arguments, kNodesPerEvaluation,
                                                                            progress ? *progress : VQProgressCPP())
                : expression.evaluateWithArguments(arguments);
    // A failed evaluation (or an abort) gives the empty mesh, whether it ran
    // in pieces or at once: a field of zeros would pass for a result.
    std::shared_ptr<VQDoubleArrayContainer> values;
    if (result.isNone()) {
        return createEmpty();
    } else if (result.isNumber()) {
        x->setAllValues(result.doubleValue());
        values = x;
    } else if (result.isDoubleArray()) {
        values = VQExprValueDoubleContainer(result);
    } else if (result.isFloatArray()) {
        if (auto f = VQExprValueFloatContainer(result)) values = f->convertToDouble();
    }
    if (!values) return createEmpty();
    if (values->doubleArray().Length() != m * n) {
        VQMessageCenter::addMessage("The expression has to give one value per grid node.");
        return createEmpty();
    }
    DoubleArray shaped = values->doubleArray();
    if (shaped.m() != m || shaped.n() != n) {
        MutableDoubleArray copy = shaped.Copy();
        copy.Reshape(static_cast<long>(m), static_cast<long>(n), 1);
        shaped = copy;
    }
    return createWithMesh2DObject(Mesh2D(VQMesh2DGrid(xzero, yzero, dx, dy), shaped));
}

namespace {

// What both kinds of grid answer: a missing argument gives none, an empty
// grid the empty mesh, a restricted domain a message and the empty mesh.
template <class Grid, class Compute>
VQContainerMesh2D::Ptr OnGrid(const std::shared_ptr<const VQExpression>& expression, const Grid& grid,
                              const Compute& compute) {
    if (!expression || !grid) return nullptr;
    if (grid->isEmpty()) return VQContainerMesh2D::createEmpty();
    if (grid->domainIsDefined()) {
        VQMessageCenter::addMessage("computeExpression:onGrid: not implemented for band.");
        return VQContainerMesh2D::createEmpty();
    }
    return compute(static_cast<int64_t>(grid->m()), static_cast<int64_t>(grid->n()));
}

}  // namespace

VQContainerMesh2D::Ptr VQContainerMesh2D::computeExpressionOnGridProgress(
    const std::shared_ptr<const VQExpression>& expression, const std::shared_ptr<VQContainerMesh2DGrid>& grid,
    const VQProgressCPP* progress) {
    return OnGrid(expression, grid, [&](int64_t m, int64_t n) {
        return computeExpressionOnNodes(*expression, grid->xzero(), grid->yzero(), grid->dx(), grid->dy(), m, n,
                                        progress);
    });
}

VQContainerMesh2D::Ptr VQContainerMesh2D::computeExpressionOnGridProgress(
    const std::shared_ptr<const VQExpression>& expression, const Ptr& grid, const VQProgressCPP* progress) {
    return OnGrid(expression, grid, [&](int64_t m, int64_t n) {
        return computeExpressionOnNodes(*expression, grid->xzero(), grid->yzero(), grid->dx(), grid->dy(), m, n,
                                        progress);
    });
}
