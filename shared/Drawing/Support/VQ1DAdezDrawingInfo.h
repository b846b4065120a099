#pragma once
// The drawing information of one cell of a Cartesian graph: one mapping per
// axis between data values v and drawing coordinates d, with a shift s and
// a scale k; an axis is linear when its linear flag is set, otherwise
// reciprocal when its reciprocal flag is set, otherwise logarithmic:
//   linear       d = (v + s)·k        v = d/k − s
//   reciprocal   d = k/v + s          v = k/(d − s)
//   logarithmic  d = ln(v)·k + s      v = exp((d − s)/k)
// On the x axis a value v <= 0 of a reciprocal or logarithmic axis maps to
// the left edge of the draw region; the y axis has no such guard. Also the
// data box of the cell, the axis frame and where titles and axes go.
#include <memory>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"

class VQ1DAdezDrawingInfo : public VQDrawingInfo {
public:
    VQ1DAdezDrawingInfo();

    // Everything of the base, the axis mappings (kind, shift and scale), the
    // data box, the axis frame and the title and axis positions; not the
    // per-axis empty flags nor the final scale.
    void copyFrom1DAdezDrawingInfo(const VQ1DAdezDrawingInfo& other);
    std::shared_ptr<VQ1DAdezDrawingInfo> copy() const;
    // Both axes linear with scale 1 and shift 0 (the reciprocal flags stay).
    void reset() override;
    std::string description() const;

    void setXLinear(bool flag) { x_.isLinear = flag; }
    void setYLinear(bool flag) { y_.isLinear = flag; }
    void setScaleX(double s) { x_.scale = s; }
    void setScaleY(double s) { y_.scale = s; }
    void setShiftX(double s) { x_.shift = s; }
    void setShiftY(double s) { y_.shift = s; }
    bool xLinear() const { return x_.isLinear; }
    bool xReciprocal() const { return x_.isReciprocal; }
    bool yLinear() const { return y_.isLinear; }
    bool yReciprocal() const { return y_.isReciprocal; }
    double scaleX() const override { return x_.scale; }
    double scaleY() const override { return y_.scale; }
    double shiftX() const override { return x_.shift; }
    double shiftY() const override { return y_.shift; }
    bool xIsEmpty() const { return x_.isEmpty; }
    bool yIsEmpty() const { return y_.isEmpty; }

    double startOfXTitles() const { return startOfXTitles_; }
    double startOfYTitles() const { return startOfYTitles_; }
    double yValueForOverallTitle() const { return yValueForOverallTitle_; }
    double startOfAreaToTheRight() const { return startOfAreaToTheRight_; }
    const VQRect& axisRect() const { return axisRect_; }
    double finalScale() const { return finalScale_; }
    double yCoordinateForXAxis() const { return yCoordinateForXAxis_; }
    double xCoordinateForYAxis() const { return xCoordinateForYAxis_; }
    const Box2D& boundingBox() const { return boundingBox_; }
    void setAxisRect(const VQRect& r) { axisRect_ = r; }
    void setStartOfXTitles(double v) { startOfXTitles_ = v; }
    void setStartOfYTitles(double v) { startOfYTitles_ = v; }
    void setYValueForOverallTitle(double v) { yValueForOverallTitle_ = v; }
    void setStartOfAreaToTheRight(double v) { startOfAreaToTheRight_ = v; }
    void setYCoordinateForXAxis(double v) { yCoordinateForXAxis_ = v; }
    void setXCoordinateForYAxis(double v) { xCoordinateForYAxis_ = v; }
    void setFinalScale(double v) { finalScale_ = v; }
    void setBoundingBox(const Box2D& b) { boundingBox_ = b; }

    void setXLinearShiftScale(double shift, double scale);
    void setYLinearShiftScale(double shift, double scale);
    void setXLogarithmicShiftScale(double shift, double scale);
    void setYLogarithmicShiftScale(double shift, double scale);
    // Sets the reciprocal flag; the linear flag is left as it is.
    void setXReciprocalShiftScale(double shift, double scale);
    void setYReciprocalShiftScale(double shift, double scale);

    // YES also marks both axes empty; NO leaves their flags.
    void setIsEmpty(bool flag) override;
    void setXIsEmpty(bool flag) { x_.isEmpty = flag; }
    void setYIsEmpty(bool flag) { y_.isEmpty = flag; }

    double transformX(double x) const override;
    double transformY(double y) const override;
    double inverseTransformX(double d) const;
    double inverseTransformY(double d) const;
    // The data box of a drawing rectangle (each axis sorted).
    Box2D boundingBoxForRect(const VQRect& r) const;

    // A data value with as many digits as a tenth of a drawing unit at the
    // given output scale can tell apart: to nearest, down or up.
    double inverseTransformXNiceCoordinate(double d, double scale = 1) const;
    double inverseTransformXNiceCoordinateBelow(double d, double scale = 1) const;
    double inverseTransformXNiceCoordinateAbove(double d, double scale = 1) const;
    double inverseTransformYNiceCoordinate(double d, double scale = 1) const;
    double inverseTransformYNiceCoordinateBelow(double d, double scale = 1) const;
    double inverseTransformYNiceCoordinateAbove(double d, double scale = 1) const;

    _Point2D fromScreenToCoordinates(_Point2D p) const override;
    _Point2D fromScreenToNiceCoordinates(_Point2D p, double scale = 1) const;

    bool isEqual(const VQDrawingInfo* other) const { return sameScalingInformation(other); }
    bool sameScalingInformation(const VQDrawingInfo* other) const override;

    // Afterwards the mapping gives for v what it gave before for f·v.
    void changeXScaleBy(double f);
    void changeYScaleBy(double f);

private:
    struct Axis {
        bool isEmpty = false, isLinear = true, isReciprocal = false;
        double shift = 0, scale = 1;
        double forward(double v) const;
        double inverse(double d) const;
        void changeScaleBy(double f);
    };
    enum class Rounding { Nearest, Down, Up };
    double nice(const Axis& axis, double d, double scale, Rounding rounding) const;

    Axis x_, y_;
    Box2D boundingBox_{0, 0, 0, 0, 0};
    VQRect axisRect_;
    double startOfXTitles_ = 0, startOfYTitles_ = 0, yValueForOverallTitle_ = 0, startOfAreaToTheRight_ = 0;
    double yCoordinateForXAxis_ = 0, xCoordinateForYAxis_ = 0;
    double finalScale_ = 0;
};
