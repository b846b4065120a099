#pragma once
// The inner node of a drawing tree: an ordered list of children (the first
// drawn lowest) drawn together with one opacity, drop shadow, transform
// (scale, shift, rotation about a point), cropping path and curve style.
//
// The transform maps a point x of the group's inner coordinates to the
// parent's: first (scaleX·x + shift.x, scaleY·y + shift.y), then a
// counter-clockwise rotation by `rotation` radians about `rotateAround`.
// A group may keep its screen drawing in an offscreen layer when asked to.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace platform {
class BitmapImage;
class GraphicsContext;
}  // namespace platform
class VQDrawingBitmap;

// Re-renders a group's content from its source data for the magnifier;
// none lets the group magnify its children itself.
class VQDrawingHighQualityCallback {
public:
    virtual ~VQDrawingHighQualityCallback() = default;
    virtual VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const = 0;
    virtual std::string description() const { return "callback"; }
};

class VQDrawingGroup : public VQDrawingBasic {
public:
    using Ptr = std::shared_ptr<VQDrawingGroup>;
    using ChildList = std::vector<VQDrawingBasic::Ptr>;
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    // ---- creation ----
    VQDrawingGroup();
    ~VQDrawingGroup() override;
    static Ptr create() { return std::make_shared<VQDrawingGroup>(); }
    static Ptr createWithCapacity(size_t n);
    static Ptr createWithDrawingObject(VQDrawingBasic::Ptr node);
    // The one shared empty group: no child list, refuses additions.
    static const Ptr& emptyGroup();
    bool isSharedEmptyGroup() const { return this == emptyGroup().get(); }
    std::string className() const override { return "VQDrawingGroup"; }

    // ---- children ----
    void addObject(VQDrawingBasic::Ptr node);
    void insertObjectAtIndex(VQDrawingBasic::Ptr node, size_t index);
    void removeLastObject();
    void removeObject(const VQDrawingBasic::Ptr& node);
    void removeAllObjects();
    void removeObjectAtIndex(size_t index);
    void replaceObjectAtIndex(size_t index, VQDrawingBasic::Ptr node);
    size_t indexOfObject(const VQDrawingBasic::Ptr& node) const;
    size_t count() const { return children_.size(); }
    const VQDrawingBasic::Ptr& objectAtIndex(size_t i) const { return children_.at(i); }
    const ChildList& children() const { return children_; }
    bool isEmpty() const { return children_.empty(); }

    // ---- transform and attributes ----
    void setShiftBy(_Point2D shift);
    _Point2D shiftBy() const { return shift_; }
    void shiftByAndScale(_Point2D shift, double scale);
    void shiftByAndScaleXY(_Point2D shift, double scaleX, double scaleY);
    double scaleXBy() const { return scaleX_; }
    double scaleYBy() const { return scaleY_; }
    void rotateAroundWithAngle(_Point2D center, double radians);
    double rotation() const { return rotation_; }
    _Point2D rotateAround() const { return rotateAround_; }
    // The angle in degrees; a non-finite value sets 0.
    void setRotation(double degrees);
    double getRotation() const;
    void setRotateAround(_Point2D center) { rotateAround_ = center; }
    bool hasIdentityTransform() const;
    // Its nodes told in turn where it draws them in the state it finds.
    void prepareToDraw(VQDrawingContext& context) const override;
    void setAlpha(double alpha) { alpha_ = alpha; }
    double alpha() const { return alpha_; }
    void setShadowWithOffset(_Point2D offset, double blur, std::optional<VQColor> color = std::nullopt);
    bool useShadow() const { return useShadow_; }
    _Point2D shadowOffset() const { return shadowOffset_; }
    double shadowBlur() const { return shadowBlur_; }
    void setCrop(VQDrawingPath::Ptr path) { crop_ = std::move(path); }
    const VQDrawingPath::Ptr& croppingPath() const { return crop_; }
    void setStyle(VQDrawingStyleCurve::Ptr style) { style_ = std::move(style); }
    const VQDrawingStyleCurve::Ptr& style() const { return style_; }
    void setGroupFrame(const VQRect& frame) { frame_ = frame; }
    const VQRect& groupFrame() const { return frame_; }
    Ptr shiftGroupFrameToOrigin() const;
    void setUseLayerHint(bool flag) { useLayerHint_ = flag; }
    bool useLayerHint() const { return useLayerHint_; }
    void setHigherQualityCallback(std::shared_ptr<VQDrawingHighQualityCallback> cb) { callback_ = std::move(cb); }
    const std::shared_ptr<VQDrawingHighQualityCallback>& higherQualityCallback() const { return callback_; }
    double hasBeenMagnified() const { return hasBeenMagnified_; }
    int howManyTimesDrawn() const;
    bool hasLayer() const;

    // ---- drawing and geometry ----
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void drawThisObject(VQDrawingContext& context) const { drawToCurrentContext(context); }
    VQRect computeBoundingRectangle() const override;
    VQRect boundingRectangleBeforeTransformation() const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    // The hit leaf followed by the groups that hold it, innermost first; empty when nothing is hit.
    std::vector<VQDrawingBasic::Ptr> clickedResult(_Point2D p, double scale) const;
    void clearCachedEntries() override;

    // ---- queries ----
    // The groups from the node's parent up to this group; none when absent.
    std::optional<std::vector<Ptr>> locationOfObject(const VQDrawingBasic::Ptr& node) const;
    Ptr parentOfObject(const VQDrawingBasic::Ptr& node) const;
    Ptr parentOfObjectWithSerialNumber(int64_t serial) const;
    VQDrawingBasic::Ptr objectWithSerialNumber(int64_t serial) const;
    VQDrawingBasic::Ptr childWithSerialNumber(int64_t serial) const;
    VQDrawingBasic::Ptr objectWithDescriptionString(const std::string& label) const;
    Ptr subGroupWithDescription(const std::string& label) const;
    bool changeInObject(const VQDrawingBasic::Ptr& node);
    void clearCacheDueToChangeInObject(const VQDrawingBasic::Ptr& node) { changeInObject(node); }
    bool containsBitmap() const;
    bool containsGradientsWithTransparency() const;
    bool containsTransparency() const override;
    int64_t memoryUsed() const override;
    std::string description() const override;
    std::string textDescription() const override;
    std::string descriptionWithIndent(const std::string& indent) const;

    // ---- derived trees (VQDrawingGroup+Derived.cpp) ----
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    Ptr magnifyBy(double f) const;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    // Both keep the shadow, which the SVG export (their user) writes as a filter.
    Ptr stripHighQuality() const;
    Ptr removeEmptyGroups() const;
    VQDrawingBasic::Ptr stripGroupsThatDontChangeDrawing() const;
    Ptr removeTransparency() const;
    VQDrawingBasic::Ptr nonTransparentVersion() const override { return removeTransparency(); }
    Ptr removeGradients(bool onlyTransparent) const;
    Ptr setMinimumLineWidth(double width) const;
    Ptr expandRepeated() const;
    Ptr prepareForBitmapAfterScale(double scale, double pixelSize) const;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double s, double p) const override {
        return prepareForBitmapAfterScale(s, p);
    }
    Ptr cropOutside(const VQRect& r) const;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override { return cropOutside(r); }
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;

    // ---- drawing description (VQDrawingGroup+QXG.cpp) ----
    std::optional<platform::PropertyList> qxgDescription() const override;
    std::optional<platform::PropertyList> qxgDescriptionWithDataFile(VQDataStorage* file, const std::string& baseName,
                                                           int32_t* nextNumber) const override;
    static Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file = nullptr);

    // ---- SVG (VQDrawingGroup+SVG.cpp) ----
    std::string svgForm(double width, double height) const;
    std::string svgFormCompact(double width, double height) const;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    static std::string groupIDString(const std::string& label);

    // ---- images and PDF (VQDrawingGroup+Images.cpp) ----
    std::shared_ptr<VQDrawingBitmap> bitmapVersion() const { return bitmapVersionPixelSize(1); }
    std::shared_ptr<VQDrawingBitmap> bitmapVersionPixelSize(double pixelSize) const;
    std::shared_ptr<platform::BitmapImage> bitmapImageVersion() const;
    std::shared_ptr<platform::BitmapImage> bitmapImageVersionForRect(const VQRect& rect, bool smooth) const;
    // The 1x and 2x images of the frame (or of the given size), on the background when given.
    std::vector<std::shared_ptr<platform::BitmapImage>> uiImageForSize(double width, double height,
                                                             std::optional<VQColor> background) const;
    std::vector<std::shared_ptr<platform::BitmapImage>> imageVersionWithBackground(std::optional<VQColor> background) const;
    std::vector<std::shared_ptr<platform::BitmapImage>> imageVersion() const { return imageVersionWithBackground(std::nullopt); }
    // A one-page PDF of the frame; none for a frame without area.
    std::optional<std::vector<uint8_t>> pdfData() const;
    // Draws the group into a graphics context of any kind as the exporters do.
    void drawIntoGraphicsContext(platform::GraphicsContext& context, double minimumLineWidth, bool smooth) const;
    // What a copy puts on the pasteboard: (type, bytes) in order. The drawing
    // description under "QXGraphicPboardType" (a sequential archive of
    // {"Graphic": entry}), with the images also TIFF and PDF.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> copyFigureAndBitmapOntoClipboard() const;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> copyOntoClipboard() const;
    // The group and size of a "QXGraphicPboardType" payload; none when unreadable.
    static Ptr createFromPasteboardData(const std::vector<uint8_t>& bytes, std::optional<_Point2D>* size = nullptr);

private:
    friend class VQDrawingGroupDerivation;
    // Maps a point of the parent's coordinates into the inner ones; none
    // when the transform both rotates and shifts or scales.
    std::optional<_Point2D> innerPoint(_Point2D p) const;
    bool drawWithLayer(VQDrawingContext& context) const;
    void prepareNodes(VQDrawingContext& context) const;
    // Whether it draws its nodes in the state it finds (nothing of its own to apply).
    bool keepsOuterState() const { return !crop_ && !style_ && !useShadow_ && hasIdentityTransform() && alpha_ == 1; }
    // The group's own element, and the filter that draws its shadow.
    void addGroupToSVGStream(std::string& stream, const std::string& indent, double H, VQSVGInfo& info) const;
    void addShadowFilterToSVGStream(std::string& stream, const std::string& indent, double H, VQSVGInfo& info,
                                    const std::string& id) const;
    // A new group keeping the settings the derived trees carry.
    Ptr derivedShell(bool keepHint, bool keepAlpha, bool keepShadow, bool keepTransform) const;
    void copyTransformTo(VQDrawingGroup& other) const;

    VQDrawingPath::Ptr crop_;
    VQDrawingStyleCurve::Ptr style_;
    ChildList children_;
    bool useLayerHint_ = false;
    double alpha_ = 1;
    bool useShadow_ = false;
    _Point2D shadowOffset_{0, 0};
    double shadowBlur_ = 0;
    std::optional<VQColor> shadowColor_;
    _Point2D shift_{0, 0};
    double scaleX_ = 1, scaleY_ = 1;
    _Point2D rotateAround_{0, 0};
    double rotation_ = 0;
    VQRect frame_{};
    std::shared_ptr<VQDrawingHighQualityCallback> callback_;
    double hasBeenMagnified_ = 1;

    // The screen layer cache.
    mutable std::mutex layerLock_;
    mutable std::unique_ptr<platform::GraphicsContext> layer_;
    mutable _Point2D layerOrigin_{0, 0};
    mutable double layerWidth_ = 0, layerHeight_ = 0;
    mutable int howManyTimesDrawn_ = 0;
};
