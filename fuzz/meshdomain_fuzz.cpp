// libFuzzer target for mesh domains built from interval and point lists that
// came from outside (band-stored meshes read from data files): every
// operation runs on whatever domain the checks let through, and the result
// must keep the domain's rules.
//
// Input layout:
//   bytes 0-2   the grid sizes m, n, o (each 0..15, so a grid holds at most
//               3,375 cells and the cell-by-cell operations stay quick)
//   byte 3      bit 0: take the rest as points instead of intervals;
//               bit 1: use the constructor instead of CreateFromIntervals
//   the rest    32-bit little-endian indices: interval firsts and lasts in
//               turn, or points
//
// Checked after each operation: intervals sorted, disjoint, each within one
// row and inside the grid, numberOfPoints their total length, and a mask of
// the domain holding exactly numberOfPoints cells. AddressSanitizer catches
// any access outside an array.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/MeshDomainOutline.h"

namespace {

void check(const MeshDomain& d) {
    int64_t total = 0;
    const int64_t cells = d.m() > 0 && d.n() > 0 && d.o() > 0 ? d.m() * d.n() * d.o() : 0;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const int64_t first = d.First(c), last = d.Last(c);
        if (first > last || first < 0 || last >= cells) std::abort();
        if (c > 0 && first <= d.Last(c - 1)) std::abort();
        if (first / d.m() != last / d.m()) std::abort();
        total += last - first + 1;
    }
    if (total != d.numberOfPoints()) std::abort();
    const CharacterArray mask = Mask(d);
    int64_t set = 0;
    for (long i = 0; i < mask.Length(); ++i) set += mask(i) != 0;
    if (set != d.numberOfPoints()) std::abort();
    if (MeshDomain::CreateFromMask(mask).numberOfPoints() != (mask.IsEmpty() ? 0 : set)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const long m = data[0] & 15, n = data[1] & 15, o = data[2] & 15;
    const bool points = data[3] & 1, constructor = data[3] & 2;
    const long count = long((size - 4) / 4);
    if (count > 4096) return 0;
    MutableIntArray values(points ? count : 2, points ? 1 : count / 2, 1);
    for (long i = 0; i < values.Length(); ++i) std::memcpy(&values(i), data + 4 + 4 * i, 4);

    MeshDomain d = points        ? MeshDomain::CreateFromPoints(values, m, n, o)
                   : constructor ? MeshDomain(values, m, n, o)
                                 : MeshDomain::CreateFromIntervals(values, m, n, o);
    // The constructor trusts that intervals lie within rows; rebuild those
    // through the row-splitting path before checking the row rule.
    if (constructor) d = MeshDomain::CreateFromIntervals(d.intervals(), d.m(), d.n(), d.o());
    check(d);
    check(Complement(d));
    check(Intersection(d, Complement(d)));
    check(RemoveFromDomain(d, d));
    check(d.SliceFixX(1));
    check(d.SliceFixY(1));
    check(d.SliceFixZ(0));
    check(Region(d, 1, m - 2, 0, n - 1));
    check(Region(d, 0, m - 1, 1, n - 1, 1, o - 1));
    check(Sparsify(d, 0, 2, 0, 2));
    check(Sparsify(d, 1, 2, 0, 3, 0, 2));
    check(CreateDomainFromMask(Mask(d)));
    d.Coordinates();
    d.GridOffsetFromDomainOffset(long(d.numberOfPoints()) / 2);
    DomainOutlineLoops(DomainOutlineSegments(d, 0, 0, 1, 1));
    return 0;
}
