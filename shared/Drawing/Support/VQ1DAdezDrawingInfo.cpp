/*
 * Converts between data values and drawing coordinates, with a separate linear, reciprocal or
 * logarithmic mapping for x and y. Axis holds the formulas, and forward and inverse must stay
 * exact opposites, since the public transforms, the bounding box and the rounded coordinates are
 * all built on them. The rounded variants go through nice, which picks a power-of-ten step from
 * how much data a small move in the drawing covers.
 */
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shared/Variables/VQContainerTextForm.h"

double VQ1DAdezDrawingInfo::Axis::forward(double v) const {
    // isLinear is tested first, so isReciprocal counts only when it is false. A linear shift is in
    // data units and is added before scaling: 3 with shift 2 and scale 10 gives 50. For the other
    // kinds the shift is in drawing units and is added last.
    if (isLinear) return (v + shift) * scale;
    if (isReciprocal) return scale / v + shift;
    // Natural logarithm: the value 1 lands at shift, and each factor of ten adds about 2.3026
    // times scale.
    return std::log(v) * scale + shift;
}

// Undoes forward case by case. A linear or logarithmic axis needs a non-zero scale, and a
// reciprocal one has no value at d equal to shift.
double VQ1DAdezDrawingInfo::Axis::inverse(double d) const {
    if (isLinear) return d / scale - shift;
    if (isReciprocal) return scale / (d - shift);
    return std::exp((d - shift) / scale);
}

// Changes the mapping so that v lands where v * f did before, whatever the axis kind. Linear with
// shift 2, scale 10 and f 2 becomes shift 1, scale 20, and 3 now goes to 80, as 6 did. f must not
// be 0, and must be positive for a logarithmic axis.
void VQ1DAdezDrawingInfo::Axis::changeScaleBy(double f) {
    if (isLinear) {
        shift /= f;
        scale *= f;
    } else if (isReciprocal) {
        scale /= f;
    } else {
        shift += scale * std::log(f);
    }
}

VQ1DAdezDrawingInfo::VQ1DAdezDrawingInfo() { setPrepareForScale(1); }

void VQ1DAdezDrawingInfo::copyFrom1DAdezDrawingInfo(const VQ1DAdezDrawingInfo& other) {
    copyFromDrawingInfo(other);
    // The axis kind travels whole: linear, reciprocal or logarithmic.
    for (auto [to, from] : {std::pair{&x_, &other.x_}, std::pair{&y_, &other.y_}}) {
        to->isLinear = from->isLinear;
        to->isReciprocal = from->isReciprocal;
        to->shift = from->shift;
        to->scale = from->scale;
    }
    boundingBox_ = other.boundingBox_;
    axisRect_ = other.axisRect_;
    startOfXTitles_ = other.startOfXTitles_;
    startOfYTitles_ = other.startOfYTitles_;
    yValueForOverallTitle_ = other.yValueForOverallTitle_;
    startOfAreaToTheRight_ = other.startOfAreaToTheRight_;
    yCoordinateForXAxis_ = other.yCoordinateForXAxis_;
    xCoordinateForYAxis_ = other.xCoordinateForYAxis_;
}

// Starts from a default object, so a newly added field reaches the copy only if
// copyFrom1DAdezDrawingInfo carries it over.
std::shared_ptr<VQ1DAdezDrawingInfo> VQ1DAdezDrawingInfo::copy() const {
    auto c = std::make_shared<VQ1DAdezDrawingInfo>();
    c->copyFrom1DAdezDrawingInfo(*this);
    return c;
}

void VQ1DAdezDrawingInfo::reset() {
    VQDrawingInfo::reset();
    // Both axes become the identity mapping, so a value and its drawing coordinate are equal until
    // new scales are set.
    for (Axis* a : {&x_, &y_}) {
        a->isLinear = true;
        a->scale = 1;
        a->shift = 0;
    }
}

std::string VQ1DAdezDrawingInfo::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p ", static_cast<const void*>(this));
    return std::string(address) + "Size = " + VQTextG(drawRegion().width) + " x " + VQTextG(drawRegion().height);
}

void VQ1DAdezDrawingInfo::setXLinearShiftScale(double shift, double scale) {
    x_.isLinear = true;
    x_.shift = shift;
    x_.scale = scale;
}

void VQ1DAdezDrawingInfo::setYLinearShiftScale(double shift, double scale) {
    y_.isLinear = true;
    y_.shift = shift;
    y_.scale = scale;
}

void VQ1DAdezDrawingInfo::setXLogarithmicShiftScale(double shift, double scale) {
    x_.isLinear = false;
    x_.shift = shift;
    x_.scale = scale;
}

void VQ1DAdezDrawingInfo::setYLogarithmicShiftScale(double shift, double scale) {
    y_.isLinear = false;
    y_.shift = shift;
    y_.scale = scale;
}

void VQ1DAdezDrawingInfo::setXReciprocalShiftScale(double shift, double scale) {
    x_.isReciprocal = true;
    x_.shift = shift;
    x_.scale = scale;
}

void VQ1DAdezDrawingInfo::setYReciprocalShiftScale(double shift, double scale) {
    y_.isReciprocal = true;
    y_.shift = shift;
    y_.scale = scale;
}

void VQ1DAdezDrawingInfo::setIsEmpty(bool flag) {
    // Only true is passed on to the axes; with false their own marks stay as they are.
    if (flag) x_.isEmpty = y_.isEmpty = true;
    VQDrawingInfo::setIsEmpty(flag);
}

double VQ1DAdezDrawingInfo::transformX(double v) const {
    // The logarithm of 0 is minus infinity and that of a negative number is NaN, so such values go
    // to the left edge of the drawing region. The test covers a reciprocal axis as well.
    if (!x_.isLinear && v <= 0) return drawRegion().x;
    return x_.forward(v);
}

double VQ1DAdezDrawingInfo::transformY(double v) const { return y_.forward(v); }

double VQ1DAdezDrawingInfo::inverseTransformX(double d) const { return x_.inverse(d); }

double VQ1DAdezDrawingInfo::inverseTransformY(double d) const { return y_.inverse(d); }

Box2D VQ1DAdezDrawingInfo::boundingBoxForRect(const VQRect& r) const {
    double x0 = inverseTransformX(r.x), x1 = inverseTransformX(r.x + r.width);
    double y0 = inverseTransformY(r.y), y1 = inverseTransformY(r.y + r.height);
    // Sorted because an axis with a negative scale runs backwards: with scale -1 and shift 0,
    // drawing 0 to 10 is data -10 to 0.
    return CreateBox2D(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
}

// Rounds the data value at d to a step too small to matter in the drawing. With axis scale 3,
// shift 0, scale 1 and d 100, the value is 33.333... and w is about 0.067, so the step is 0.01:
// Nearest and Down give 33.33, Up gives 33.34.
double VQ1DAdezDrawingInfo::nice(const Axis& axis, double d, double scale, Rounding rounding) const {
    if (scale <= 0) scale = 1;
    // An infinite coordinate has no step, so it is passed through, with its sign turned on an axis
    // of negative scale.
    if (!std::isfinite(d)) return axis.scale > 0 ? d : -d;
    const double e = 0.1 / scale;
    // Measured around d itself, because on a logarithmic or reciprocal axis the data covered by a
    // fixed distance varies with the position. A larger scale narrows the interval and so gives
    // finer steps.
    const double w = axis.inverse(d + e) - axis.inverse(d - e);
    const double v = axis.inverse(d);
    // The width is 0 when d is so large that adding e changes nothing; log10 would then give no
    // usable step, so the value is returned unrounded.
    if (w == 0 || !std::isfinite(w)) return v;
    // The absolute value is needed because w is negative where the axis runs backwards. Rounding
    // the exponent down keeps the step no larger than the interval.
    const double k = std::floor(std::log10(std::fabs(w)));
    auto round = [rounding](double u) {
        switch (rounding) {
            case Rounding::Down: return std::floor(u);
            case Rounding::Up: return std::ceil(u);
            default: return std::round(u);
        }
    };
    // Below 1 the step is applied as a division by an exact power of ten,
    // so that 12.3 comes out as the double nearest to 12.3.
    if (k < 0) {
        const double q = std::pow(10.0, -k);
        return round(v * q) / q;
    }
    // Steps of 1 and more: with w 20 the step is 10, so 504 becomes 500, or 510 when rounding up.
    const double p = std::pow(10.0, k);
    return round(v / p) * p;
}

double VQ1DAdezDrawingInfo::inverseTransformXNiceCoordinate(double d, double scale) const {
    return nice(x_, d, scale, Rounding::Nearest);
}
// Below and above refer to the data value, not the drawing: on a backward axis the lower value
// lies at the larger coordinate.
double VQ1DAdezDrawingInfo::inverseTransformXNiceCoordinateBelow(double d, double scale) const {
    return nice(x_, d, scale, Rounding::Down);
}
double VQ1DAdezDrawingInfo::inverseTransformXNiceCoordinateAbove(double d, double scale) const {
    return nice(x_, d, scale, Rounding::Up);
}
double VQ1DAdezDrawingInfo::inverseTransformYNiceCoordinate(double d, double scale) const {
    return nice(y_, d, scale, Rounding::Nearest);
}
double VQ1DAdezDrawingInfo::inverseTransformYNiceCoordinateBelow(double d, double scale) const {
    return nice(y_, d, scale, Rounding::Down);
}
double VQ1DAdezDrawingInfo::inverseTransformYNiceCoordinateAbove(double d, double scale) const {
    return nice(y_, d, scale, Rounding::Up);
}

_Point2D VQ1DAdezDrawingInfo::fromScreenToCoordinates(_Point2D p) const {
    return _Point2D{inverseTransformX(p.x), inverseTransformY(p.y)};
}

// Each coordinate gets the step of its own axis, so x and y may carry different numbers of
// decimals.
_Point2D VQ1DAdezDrawingInfo::fromScreenToNiceCoordinates(_Point2D p, double scale) const {
    return _Point2D{inverseTransformXNiceCoordinate(p.x, scale), inverseTransformYNiceCoordinate(p.y, scale)};
}

bool VQ1DAdezDrawingInfo::sameScalingInformation(const VQDrawingInfo* other) const {
    auto o = dynamic_cast<const VQ1DAdezDrawingInfo*>(other);
    // The cast gives null both for a null pointer and for another kind of drawing info, and either
    // counts as different.
    if (!o) return false;
    return drawingToScreen() == o->drawingToScreen() && scaleX() == o->scaleX() && scaleY() == o->scaleY() &&
           shiftX() == o->shiftX() && shiftY() == o->shiftY() && prepareForScale() == o->prepareForScale() &&
           xCoordinateForYAxis_ == o->xCoordinateForYAxis_ && yCoordinateForXAxis_ == o->yCoordinateForXAxis_ &&
           destinationIsResolutionIndependent() == o->destinationIsResolutionIndependent() &&
           graphRegion() == o->graphRegion() && drawRegion() == o->drawRegion();
}

// Changes the x mapping alone; boundingBox_ keeps the values it had.
void VQ1DAdezDrawingInfo::changeXScaleBy(double f) { x_.changeScaleBy(f); }

void VQ1DAdezDrawingInfo::changeYScaleBy(double f) { y_.changeScaleBy(f); }
