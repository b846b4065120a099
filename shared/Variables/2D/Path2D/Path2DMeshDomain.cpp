#include "shared/Variables/2D/Path2D/Path2DMeshDomain.h"

#include "shared/Classes/MeshDomainOutline.h"

namespace {

// The segment form joins edges whose end and start coincide exactly, which
// the outline edges are built to do.
Path2D pathOfSegments(const DoubleArray& segments) {
    if (segments.n() == 0) return Path2D();
    return Path2D(segments);
}

}  // namespace

Path2D DomainPath(const CharacterArray& mask, double x0, double y0, double dx, double dy) {
    return pathOfSegments(DomainOutlineSegments(mask, x0, y0, dx, dy));
}

Path2D DomainPath(const MeshDomain& domain, double x0, double y0, double dx, double dy) {
    return pathOfSegments(DomainOutlineSegments(domain, x0, y0, dx, dy));
}
