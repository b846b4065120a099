// The drawing path of a function of x over the visible box of a graph.
#include <cmath>
#include <vector>

#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// A sample already mapped to drawing coordinates, not a pair of x and function value.
struct DrawnPoint {
    double x, y;
};
using Loop = std::vector<DrawnPoint>;

// The loops as a 2-row array in loop form: a header (0, count) before each.
std::shared_ptr<VQContainerPath2D> pathOfLoops(const std::vector<Loop>& loops) {
    // The array is sized before it is filled, so this count must match the writes below: one
    // header column and one column per point for each loop. Loops of 2 and 3 points need 7
    // columns, with headers in columns 0 and 3.
    long columns = 0;
    for (const Loop& loop : loops) columns += 1 + static_cast<long>(loop.size());
    MutableDoubleArray array(2, columns, 1);
    long c = 0;
    for (const Loop& loop : loops) {
        array(0, c) = 0;
        array(1, c++) = static_cast<double>(loop.size());
        for (const DrawnPoint& p : loop) {
            array(0, c) = p.x;
            array(1, c++) = p.y;
        }
    }
    return VQContainerPath2D::createPathFromArray(VQDoubleArrayContainer::createArrayWithMutableObject(array));
}

// Splits every loop between two samples where the curve crosses the whole
// visible height (one below the bottom, the next above the top, or the
// reverse), as at a pole; single points left over are dropped. False when
// there is no such pair.
bool splitAtJumps(std::vector<Loop>& loops, double low, double high) {
    // Both comparisons are strict, so a sample lying exactly on the top or bottom edge does not
    // make a jump.
    auto jumps = [low, high](const DrawnPoint& a, const DrawnPoint& b) {
        return (a.y < low && b.y > high) || (a.y > high && b.y < low);
    };
    bool any = false;
    for (const Loop& loop : loops)
        for (size_t i = 1; i < loop.size() && !any; ++i) any = jumps(loop[i - 1], loop[i]);
    // Without a jump the loops stay as they are, single points included; those are dropped only
    // when a split takes place.
    if (!any) return false;
    std::vector<Loop> split;
    for (const Loop& loop : loops) {
        Loop piece;
        for (size_t i = 0; i < loop.size(); ++i) {
            // The cut falls between the two samples and both are kept. With low 0 and high 100,
            // the heights 50, 90, 140, -30, 10 become the pieces 50, 90, 140 and -30, 10.
            if (i > 0 && jumps(loop[i - 1], loop[i])) {
                if (piece.size() > 1) split.push_back(std::move(piece));
                // Needed in both cases: it discards a single point that was not stored, and it
                // puts a piece that was moved from back into a known empty state.
                piece.clear();
            }
            piece.push_back(loop[i]);
        }
        if (piece.size() > 1) split.push_back(std::move(piece));
    }
    loops = std::move(split);
    return true;
}

}  // namespace

std::shared_ptr<VQContainerPath2D> VQContainerFunction1D::pathVersion(const VQ1DAdezDrawingInfo* information) const {
    if (isEmpty() || !information) return nullptr;
    const VQ1DAdezDrawingInfo& I = *information;
    const bool xLinear = I.xLinear(), yLinear = I.yLinear();
    const double shiftX = I.shiftX(), scaleX = I.scaleX(), shiftY = I.shiftY(), scaleY = I.scaleY();
    const Box2D box = I.boundingBox();
    // Written as a negated comparison so that a bound that is not a number is refused as well as
    // an empty or reversed range.
    if (!(box.xmin < box.xmax)) return nullptr;

    double start = box.xmin, width = box.xmax - box.xmin;
    // On a logarithmic axis start and width are measured in log x, so that equal steps are equal
    // distances in the drawing. For a box from 1 to 100, the middle of the range is x = 10.
    if (!xLinear) {
        if (box.xmin <= 0) {
            VQMessageCenter::addMessage("Drawing a function: x bound has to be >0.");
            return nullptr;
        }
        start = std::log(box.xmin);
        width = std::log(box.xmax) - start;
    }
    // Width times scale is the drawn width, and the sign of the scale does not matter here. A
    // width of 10 at scale 40 gives 1200 samples, a third of a drawing unit apart.
    const double samples = std::ceil(3 * width * std::fabs(scaleX));
    // The negated test also refuses a count that is not a number, and the upper limit bounds the
    // memory and keeps the cast to long in range.
    if (!(samples >= 1) || samples > 1e8) return nullptr;
    const long N = static_cast<long>(samples);
    ArrayPtr xs = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(N));
    for (long i = 0; i < N; ++i) {
        // The first sample lies on the left edge and the last one a step before the right edge,
        // since i stops at N - 1.
        const double t = start + static_cast<double>(i) * width / static_cast<double>(N);
        xs->setValueAtIndex(xLinear ? t : std::exp(t), static_cast<uint64_t>(i));
    }

    const ArrayPtr values = evaluateFunctionAt(xs);
    if (!values) {
        VQMessageCenter::addMessageLongVersion(
            "Unexpected error when drawing a 1D function.",
            "Unexpected error when drawing a 1D function.  Didn't return an array of numbers.");
        return nullptr;
    }
    const DoubleArray v = values->doubleArray(), x = xs->doubleArray();
    // The loop below reads x and v with the same index, so the two lengths have to agree.
    if (v.Length() != N) {
        VQMessageCenter::addMessageLongVersion(
            "Unexpected error when drawing a 1D function.",
            "Unexpected error when drawing a 1D function, the returned array has incorrect size.");
        return nullptr;
    }
    // The two kinds of axis apply shift and scale in a different order. With shift 3 and scale 10,
    // the value 2 maps to 50 on a linear axis, while the value 1 maps to 3 on a logarithmic one.
    auto mapX = [&](double value) { return xLinear ? (value + shiftX) * scaleX : std::log(value) * scaleX + shiftX; };
    auto mapY = [&](double value) { return yLinear ? (value + shiftY) * scaleY : std::log(value) * scaleY + shiftY; };

    // Consecutive finite samples form one loop; a sample that is not ends it.
    std::vector<Loop> loops;
    Loop current;
    for (long i = 0; i < N; ++i) {
        const DrawnPoint p{mapX(x(i)), mapY(v(i))};
        // This also handles values a logarithmic axis cannot show: the log of 0 is infinite and
        // that of a negative number is not a number, so the curve is interrupted there.
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            current.push_back(p);
        } else if (!current.empty()) {
            loops.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) loops.push_back(std::move(current));

    // The visible box in drawing coordinates.
    const double xLow = mapX(box.xmin), xHigh = mapX(box.xmax);
    double yLow, yHigh;
    if (yLinear || box.ymin > 0) {
        yLow = mapY(box.ymin);
        yHigh = mapY(box.ymax);
    } else {
        if (box.ymax <= 0) {
            VQMessageCenter::addMessage("Bounding range was invalid (maximum was negative).");
            return nullptr;
        }
        // The log of a lower bound of 0 or less is not finite, so drawing coordinate 0 stands in
        // for that edge.
        yLow = 0;
        yHigh = mapY(box.ymax);
    }
    // Has to come before the crop, because the jump test looks at samples beyond the top and
    // bottom edges. The smaller and larger edge are sorted out first, as a negative scale turns
    // the box over.
    splitAtJumps(loops, std::fmin(yLow, yHigh), std::fmax(yLow, yHigh));

    auto path = pathOfLoops(loops);
    if (!path) return nullptr;
    const Box2D visible{std::fmin(xLow, xHigh), std::fmax(xLow, xHigh), std::fmin(yLow, yHigh),
                        std::fmax(yLow, yHigh), box.isEmpty};
    auto cropped = path->cropWith2D(VQContainerRegion2D::createWithRegion(visible));
    return cropped ? cropped->simplifyAllowingError(0.1) : nullptr;
}
