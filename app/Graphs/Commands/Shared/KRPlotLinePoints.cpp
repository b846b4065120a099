/*
 * Pairs the x and f arrays of a plot line by index into a new point collection. A container that
 * holds no plot counts as one without points, so it too gives the empty collection rather than
 * null.
 */
#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

std::shared_ptr<VQContainerPointCollection2D> KRPlotLinePoints(const std::shared_ptr<VQContainerPlot1D>& plot) {
    if (!plot) return nullptr;
    const Plot1D* p = plot->plotPointer();
    const int count = p ? p->HowManyPoints() : 0;
    if (count == 0) return VQContainerPointCollection2D::createEmpty();
    ArrayOf<_Point2D> points(count);
    _Point2D* to = points.Pointer();
    const DoubleArray x = p->X(), f = p->F();
    for (int i = 0; i < count; ++i) to[i] = {x(i), f(i)};
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
}
