#pragma once
// What every drawing command is handed when it is asked for its drawing:
// where the graph lies in drawing units (the graph region, the axis region
// and the region data is drawn in), whether it is empty, where the drawing
// goes (screen or not, resolution independent or not, at which scale), and
// the drawing assembled so far. The base maps data to drawing coordinates by
// the identity; VQ2DDrawingInfo and VQ1DAdezDrawingInfo add real mappings.
// One thread fills and reads an instance; nothing is locked.
#include <memory>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class VQDrawingGroup;

class VQDrawingInfo {
public:
    VQDrawingInfo() = default;
    virtual ~VQDrawingInfo();
    VQDrawingInfo(const VQDrawingInfo&) = delete;
    VQDrawingInfo& operator=(const VQDrawingInfo&) = delete;

    // Every field of the other information except the drawing so far.
    void copyFromDrawingInfo(const VQDrawingInfo& other);
    // Time 0, graph and draw regions the zero rectangle; the rest unchanged.
    virtual void reset();

    void setQuartzDrawingSoFar(std::shared_ptr<VQDrawingGroup> drawing) { quartzDrawingSoFar_ = std::move(drawing); }
    const std::shared_ptr<VQDrawingGroup>& quartzDrawingSoFar() const { return quartzDrawingSoFar_; }

    // Whether a drawing made with the other information may be reused for this one.
    virtual bool sameScalingInformation(const VQDrawingInfo* other) const { return false; }

    void setTime(double t) { time_ = t; }
    double time() const { return time_; }
    bool isEmpty() const { return isEmpty_; }
    virtual void setIsEmpty(bool flag) { isEmpty_ = flag; }

    void setGraphRegion(const VQRect& r) { graphRegion_ = r; }
    void setAxisRegion(const VQRect& r) { axisRegion_ = r; }
    void setDrawRegion(const VQRect& r) { drawRegion_ = r; }
    const VQRect& graphRegion() const { return graphRegion_; }
    const VQRect& axisRegion() const { return axisRegion_; }
    const VQRect& drawRegion() const { return drawRegion_; }
    // Grows the additional region by the rectangle (an empty one adds nothing).
    void addToDrawRegion(const VQRect& r);
    bool addedToDrawRegion() const { return addedToDrawRegion_; }
    const VQRect& additionalDrawingRegion() const { return additionalDrawingRegion_; }
    // The draw region together with everything added to it.
    VQRect totalDrawRegion() const;
    bool currentlyRotating() const { return false; }

    void setDrawingToScreen(bool flag) { drawingToScreen_ = flag; }
    bool drawingToScreen() const { return drawingToScreen_; }
    double prepareForScale() const { return prepareForScale_; }
    void setPrepareForScale(double scale) { prepareForScale_ = scale; }
    bool destinationIsResolutionIndependent() const { return destinationIsResolutionIndependent_; }
    // Pixels per drawing unit of the bitmaps a drawing embeds (points drawn
    // as one image): the output's own resolution, so that a printed or
    // enlarged export shows no coarser pixels than the rest.
    double bitmapScale() const { return bitmapScale_; }
    void setBitmapScale(double scale) { bitmapScale_ = scale; }
    double resolutionScale() const { return resolutionScale_; }
    void setDestinationIsResolutionIndependentResolutionScale(bool flag, double scale) {
        destinationIsResolutionIndependent_ = flag;
        resolutionScale_ = scale;
    }

    // The mapping from data to drawing coordinates and back; the identity here.
    virtual _Point2D fromScreenToCoordinates(_Point2D p) const { return p; }
    virtual double scaleX() const { return 1; }
    virtual double scaleY() const { return 1; }
    // The shift of a mapping x·scaleX + shiftX (0 here), which path nodes use
    // to carry a path into drawing units.
    virtual double shiftX() const { return 0; }
    virtual double shiftY() const { return 0; }
    virtual double transformX(double x) const { return x; }
    virtual double transformY(double y) const { return y; }

private:
    double time_ = 0;
    bool isEmpty_ = false;
    VQRect graphRegion_, axisRegion_, drawRegion_;
    bool addedToDrawRegion_ = false;
    VQRect additionalDrawingRegion_;
    std::shared_ptr<VQDrawingGroup> quartzDrawingSoFar_;
    bool drawingToScreen_ = false;
    double prepareForScale_ = 0;
    bool destinationIsResolutionIndependent_ = false;
    double resolutionScale_ = 0;
    double bitmapScale_ = 1;
};
