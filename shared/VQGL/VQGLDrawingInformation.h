#pragma once
// The camera and projection of one render of a 3D scene: camera position and
// viewing direction, the view matrix, projection x view, field of view and
// viewport size, a length scale, the reference size for 2D content and a
// default colour for objects without one. A view makes a new one per frame
// and hands it to every object it draws.
#include <memory>
#include <optional>
#include <vector>

#include "core/Variables/3D/Matrices/QXMatrix4.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQDrawingBasic;
class VQDrawingGroup;
class VQGLGraphic_Texture;

// What a drawing information reads of a scene to fit its clipping distances.
class VQGLSceneMeasures {
public:
    virtual ~VQGLSceneMeasures() = default;
    virtual VQBoundingBox3D boundingBox() = 0;
    virtual bool referenceSizeSpecified() const = 0;
    virtual _Point2D referenceSize() const = 0;
};

class VQGLDrawingInformation {
public:
    VQGLDrawingInformation() = default;

    // Perspective camera with the given clipping distances; angles in degrees.
    static VQGLDrawingInformation cameraAt(_Point3D camera, _Point3D center, double nearClip, double farClip,
                                           double fieldOfView, double width, double height);
    // Perspective camera whose clipping distances enclose the scene's box
    // (all zero without a scene): what views use for ordinary drawing.
    static VQGLDrawingInformation cameraAt(_Point3D camera, _Point3D center, double fieldOfView,
                                           VQGLSceneMeasures* graphic, _Point2D frame);
    // The box seen along one axis, filling the view exactly.
    static VQGLDrawingInformation orthographicPositiveZ(const VQBoundingBox3D& box, double width, double height);
    static VQGLDrawingInformation orthographicPositiveY(const VQBoundingBox3D& box, double width, double height);
    static VQGLDrawingInformation orthographicPositiveX(const VQBoundingBox3D& box, double width, double height);

    _Point3D cameraPosition() const { return c_; }
    _Vector3D viewingDirection() const { return dir_; }
    bool orthographicCamera() const { return orthographic_; }
    float fieldOfView() const { return fieldOfView_; }
    float width() const { return width_; }
    float height() const { return height_; }
    float lengthScale() const { return lengthScale_; }
    const QXMatrix4f& transform() const { return transform_; }
    const QXMatrix4f& cameraTransformation() const { return cameraTransformation_; }
    // The near and far distances the projection was made with.
    float nearClip() const { return near_; }
    float farClip() const { return far_; }

    // Device pixels per point of the picture drawn (sizes given in pixels,
    // such as a point's, are scaled by it); 1 unless set.
    void setPixelsPerPoint(float scale) { pixelsPerPoint_ = scale; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    void setReferenceSize(_Point2D size) { referenceSize_ = size; }
    _Point2D referenceSize() const { return referenceSize_; }
    // Kept in calibrated RGB; none clears it.
    void setDefaultColor(const std::optional<VQColor>& color);
    const std::optional<VQColor>& defaultColor() const { return defaultColor_; }
    // 2D graphics anchored in the scene, kept in the order added.
    void addAnchoredGraphic(std::shared_ptr<VQDrawingBasic> graphic);
    const std::vector<std::shared_ptr<VQDrawingBasic>>& anchoredGraphics() const { return anchoredGraphics_; }
    // Kept when it holds at least one element; otherwise none.
    void set2DObjects(std::shared_ptr<VQDrawingGroup> group);
    const std::shared_ptr<VQDrawingGroup>& twoDimensionalObjects() const { return twoDimensionalObjects_; }
    // Nothing sets a scale or a rotating state: 0, 0 and false.
    float scaleFactor() const { return 0; }
    float scaleAtPoint(_Point3D) const { return 0; }
    bool currentlyRotating() const { return false; }
    // No texture registry is carried: none, texture number 1, and handing a
    // number back does nothing.
    VQGLGraphic_Texture* textureSupport() const { return nullptr; }
    int32_t getAvailableTextureNumber() const { return 1; }
    void returnTextureNumber(int32_t) const {}
    void setFontLabel(int32_t label) { fontLabel_ = label; }
    // No longer used: reports so and gives 0.
    int32_t fontLabel() const;

    // Normalised device coordinates of a scene point (x, y in -1..1, depth 0..1).
    _Point3D transformPoint(_Point3D p) const;
    // The scene point of a normalised device point.
    _Point3D inverseTransform(_Point3D p) const;
    // Where the line of sight through a view point (origin lower left, y up)
    // meets the plane x (y, z) = value. A line parallel to the plane gives
    // non-finite coordinates.
    _Point3D findIntersectionWithXPlane(double value, _Point2D viewPoint) const;
    _Point3D findIntersectionWithYPlane(double value, _Point2D viewPoint) const;
    _Point3D findIntersectionWithZPlane(double value, _Point2D viewPoint) const;

private:
    static VQGLDrawingInformation perspective(_Point3D camera, _Point3D center, double fieldOfView, double width,
                                              double height);
    void project(const QXMatrix4f& projection);
    static VQGLDrawingInformation orthographic(_Point3D camera, _Point3D center, _Vector3D dir, _Vector3D up,
                                               float halfWidth, float halfHeight, float depth, double width,
                                               double height);
    _Point3D intersectPlane(int axis, double value, _Point2D viewPoint) const;

    _Point3D c_{0, 0, 0};
    _Vector3D dir_{0, 0, 0};
    QXMatrix4f cameraTransformation_;
    QXMatrix4f transform_;
    std::optional<VQColor> defaultColor_;
    bool orthographic_ = false;
    float fieldOfView_ = 0;
    float width_ = 0;
    float height_ = 0;
    float lengthScale_ = 0;
    float near_ = 0;
    float far_ = 0;
    _Point2D referenceSize_{0, 0};
    float pixelsPerPoint_ = 1;
    int32_t fontLabel_ = 0;
    std::vector<std::shared_ptr<VQDrawingBasic>> anchoredGraphics_;
    std::shared_ptr<VQDrawingGroup> twoDimensionalObjects_;
};
