#pragma once
// Many markers of one type, size and style as one stamp node: the marker
// is built once about the centre of a square that holds it and its
// outline, and that square is placed at every centre, in order.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/FloatArray/FloatArray.h"

class VQDrawingGroup;
class VQDrawingRepeated;
class VQDrawingStyleCurve;

class KRMarkerStamps {
public:
    // The side of the square for a marker of this size (its full width)
    // and outline width, room for mitred corners included.
    static double sideFor(double size, double lineWidth);
    // The node placing the marker (built about (side/2, side/2)) at the
    // centres, x and y one after the other; none without a marker or centres.
    static std::shared_ptr<VQDrawingRepeated> place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                    const std::vector<float>& centres);
    // The same over a 2 × n array of centres (taken as it is, not copied).
    static std::shared_ptr<VQDrawingRepeated> place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                    const MutableFloatArray& centres);

    // The marker of a circle of radius r about the centre of a square of
    // this side, filled then outlined in the styles (either may be none);
    // the one built before when asked for with the same radius, side and
    // styles, so that the next layout's copies share it (and on a bitmap
    // its pictures, kept with it).
    static std::shared_ptr<VQDrawingGroup> circleMarker(double r, double side,
                                                        const std::shared_ptr<VQDrawingStyleCurve>& fill,
                                                        const std::shared_ptr<VQDrawingStyleCurve>& line);

    // The centres of the items of [0, n) that centre(i, x, y) admits
    // (writing the item's centre into x and y), in the items' order, as a
    // 2 × kept array (empty when none is kept). Long runs are looked at in
    // chunks on several threads; centre must not depend on the others' calls.
    template <class Centre>
    static MutableFloatArray centresOf(int64_t n, Centre&& centre) {
        if (n <= 0) return MutableFloatArray();
        float* v = new float[static_cast<size_t>(2 * n)];  // every slot kept is written before it is read
        const QXKeptRuns runs = QXKeepInChunks(n, QXChunkCountFor(n, kCentresPerChunk), [&](int64_t i, int64_t slot) {
            float x = 0, y = 0;
            if (!centre(i, x, y)) return false;
            v[2 * slot] = x;
            v[2 * slot + 1] = y;
            return true;
        });
        QXCloseGaps(runs, [&](int64_t from, int64_t to, int64_t k) {
            std::memmove(v + 2 * to, v + 2 * from, static_cast<size_t>(k) * 2 * sizeof(float));
        });
        if (runs.total == 0) {
            delete[] v;
            return MutableFloatArray();
        }
        return MutableFloatArray(v, 2, static_cast<long>(runs.total), 1);
    }

private:
    static constexpr int64_t kCentresPerChunk = 1 << 15;
};
