// The outline of a region as a path. (The drawing nodes of a region are
// made by the drawing library's rectangle and path nodes.)
#include "shared/Arrays/DoubleArray/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Path2D/VQContainerPath2D.h"
#include "shared/Variables/2D/Region2D/VQContainerRegion2D.h"

std::shared_ptr<VQContainerPath2D> VQContainerRegion2D::closedPath(int) const {
    auto loop = VQDoubleArrayContainer::createArrayOfSizeMN(2, 6);
    const double v[12] = {0, 5, box_.xmin, box_.ymin, box_.xmax, box_.ymin, box_.xmax, box_.ymax,
                          box_.xmin, box_.ymax, box_.xmin, box_.ymin};
    for (uint64_t i = 0; i < 12; ++i) loop->setValueAtIndex(v[i], i);
    return VQContainerPath2D::createPathFromArray(loop);
}
