#pragma once
// The view on which one graph is drawn: its drawing delegate (normally the
// graph that owns it) computes the drawing; the view holds the finished
// drawing tree, its fixed drawing size and scale, and hands both to the
// exporter (KRGraphExporter) for its writers and to the pasteboard copies.
// Exports of graphs that no view shows (the batch mode, the document's
// exports) use the exporter without a view.
//
// A drawing size is set exactly when width and height are both non-zero;
// then the drawing, magnified by the drawing scale, is centred in the view
// on whole points (the centring shift), otherwise it fills the view.
//
// Headless: the frame is a size, and redraw requests are counted. Main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Foundation/Views/KRTrackingAreaOwner.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQMagnifiedView.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class BitmapImage;
class GraphicsContext;
class Menu;
class Pasteboard;
class MenuItem;
class Window;
struct DraggingInfo;
struct Event;
}  // namespace platform

// The scroll view that encloses a graph view, as far as the view fits
// itself into it: its frame and which scrollers it shows.
struct KRScrollViewModel {
    KRSize frame;
    bool horizontalScroller = false, verticalScroller = false;
    // Overlay scrollers take no room; classic ones are 15 points thick.
    bool overlayScrollers = true;
};

// An area of the drawing that tells its owner when the pointer enters it.
struct KRTrackingArea {
    VQRect rect;  // drawing coordinates, already inset
    KRTrackingAreaOwner* owner = nullptr;  // not owned; none tells nobody
    platform::PropertyList info;

    // The pointer must be well inside an area before it counts, so that
    // crossing an axis band on the way elsewhere opens nothing: a side
    // longer than 20 points loses 7 (height) or 5 (width) points at both
    // ends, one longer than 10 loses 30 % of itself at both ends.
    static VQRect insetRect(const VQRect& rect);
    // Tells the owner when the point lies inside; answers whether it did.
    bool sendIfMouseEntered(_Point2D point) const;
};

class KRDrawingView : public VQMagnifiedView {
public:
    using Bytes = std::vector<uint8_t>;
    using Path = std::filesystem::path;

    // The pasteboard types a graph copy writes, in their order.
    static constexpr const char* kPDFType = "NSPDFPboardType";
    static constexpr const char* kTIFFType = "NSTIFFPboardType";
    static constexpr const char* kGraphicType = "QXGraphicPboardType";
    static constexpr const char* kHotspotType = "MBHotspot";
    static constexpr const char* kSVGType = "public.svg-image";
    // The types a drag of a graph to other programs adds: its PDF and a PNG.
    static constexpr const char* kOutsidePDFType = "com.adobe.pdf";
    static constexpr const char* kOutsidePNGType = "public.png";
    // What a drop may offer: PDF data or files.
    static constexpr const char* kFileNamesType = "NSFilenamesPboardType";

    explicit KRDrawingView(KRSize frame = {}) : frame_(frame) {}
    ~KRDrawingView() override;
    KRDrawingView(const KRDrawingView&) = delete;
    KRDrawingView& operator=(const KRDrawingView&) = delete;

    // ---- state ----
    KRSize frameSize() const { return frame_; }
    void setFrameSize(KRSize size) { frame_ = size; }
    const VQDrawingGroup::Ptr& graphic() const { return graphic_; }
    // Ignored while drawing is stopped; does not request a redraw.
    void setGraphic(VQDrawingGroup::Ptr group);
    bool hideBackground() const { return hideBackground_; }
    void setHideBackground(bool flag) { hideBackground_ = flag; }
    KRDrawingViewDelegate* drawingDelegate() const { return delegate_; }
    // Not owned. None also drops the graphic and the hover regions: a view
    // whose graph goes away draws nothing more.
    void setDrawingDelegate(KRDrawingViewDelegate* delegate);
    // Whoever keeps a pointer to this view (a graph drawing into it) hears
    // when it goes, whichever of the two goes first; one handler per owner.
    void setGoneHandler(const void* owner, std::function<void()> handler);
    void removeGoneHandler(const void* owner);

    void setDrawingSize(double width, double height);
    bool drawSizeSet() const { return drawingWidth_ != 0 && drawingHeight_ != 0; }
    // The fixed size when set, else the frame's size: every export's size.
    KRSize drawingSize() const;
    double drawingScale() const { return drawingScale_; }
    void setDrawingScale(double scale) { drawingScale_ = scale; }
    // Where the lower-left corner of the drawing lies in the view.
    _Point2D centringShift() const;
    _Point2D mapViewPointToGraphicPoint(_Point2D p) const;
    _Point2D mapToPointInGraphic(_Point2D p) const;
    VQRect mapRectFromGraphicToView(const VQRect& r) const;

    void stopAllDrawing() { ignoreDrawing_ = true; }
    // Drawing resumes and the delegate is asked for an update.
    void startDrawing();
    bool ignoreDrawing() const { return ignoreDrawing_; }
    void setNeedsDisplay(bool flag);
    int redrawRequests() const { return redrawRequests_; }
    int64_t memoryUsed() const { return graphic_ ? graphic_->memoryUsed() : 0; }

    // Grows the view to the magnified drawing size (at least the scroll
    // view's room less 2 points) and switches the scrollers it then needs;
    // without a fixed size the view takes the scroll view's size and loses
    // its scrollers (the delegate is then asked for an update). None counts
    // as a scroll view of no size.
    void resizeToFitScrollView(KRScrollViewModel* scrollView);

    // ---- what the screen shows (KRDrawingView+Drawing.cpp) ----
    void setShouldDrawBorder(bool flag) { shouldDrawBorder_ = flag; }
    // The window-size overlay is wanted for this view (graph windows).
    void setDrawWindowSize(bool flag) { shouldDrawWindowSize_ = flag; }
    void setIgnoreInteractiveSizeChange(bool flag) { ignoreInteractiveSizeChange_ = flag; }
    bool sentACallback() const { return sentACallback_; }
    bool drawWindowSize() const { return drawWindowSize_; }
    // The window's backing scale factor (none: in no window, or not reported).
    void setBackingScaleFactor(std::optional<double> factor) { backingScale_ = factor; }
    bool onARetinaScreen() const { return backingScale_ && *backingScale_ == 2; }
    void setDarkMode(bool flag) { darkMode_ = flag; }
    // The part of the view a scroll view shows; none: all of it.
    void setVisibleRect(std::optional<VQRect> rect) { visibleRect_ = rect; }
    VQRect visibleRect() const;
    // Draws the dirty rectangle of the view into the context (whose size is
    // the frame's), as the screen would show it.
    void drawRect(platform::GraphicsContext& context, const VQRect& dirty);
    // The same into a context whose pixels are let go, just before the
    // screen's drawing of the same graph: what that drawing takes from its
    // first one (the layers of groups that it shows from a layer) is made
    // here, so that it draws no part twice.
    void drawRectAheadOfTheScreen(platform::GraphicsContext& context, const VQRect& dirty);
    // A live resize is under way: the overlay shows until the run loop's
    // next pass (stoppedChangingInteractively).
    void changingSizeInteractively();
    void stoppedChangingInteractively();
    // YES keeps the current picture as a snapshot stretched to the frame
    // from then on; a second YES reports "Settings scalesOnResize twice".
    void setScalesOnResize(bool flag);

    // ---- the screen and the hover bubble ----
    // Where the view lies: its lower left corner in screen coordinates and
    // the frame of the screen that holds its window; none while it is on
    // no screen (no hover window opens then).
    struct ScreenPlacement {
        _Point2D viewOrigin{0, 0};
        VQRect screenFrame;
    };
    void setScreenPlacement(std::optional<ScreenPlacement> placement) { screen_ = std::move(placement); }
    const std::optional<ScreenPlacement>& screenPlacement() const { return screen_; }
    // A view point in screen coordinates (the view's own without a screen).
    _Point2D convertPointToScreen(_Point2D p) const;
    // The delegate's bubble for a view point, asked in drawing units with
    // the drawing scale and the centring offset.
    std::optional<KRHoverResult> hoverInfoForPoint(_Point2D viewPoint);

    // ---- the loupe (KRDrawingView+Loupe.cpp) ----
    // The view lies on the screen of its placement, its own coordinates
    // counted from its lower left corner.
    std::optional<platform::Screen> screenForMagnification() const override;
    platform::GraphicsPoint convertScreenPointToMagnifiedView(platform::GraphicsPoint point) const override;
    platform::GraphicsRect boundsForMagnification() const override;
    // The graph under the portion redrawn at full quality, magnified into
    // the destination and cut to the crop, the hover tool's drawing over it.
    bool magnifyPortionIntoCrop(platform::GraphicsContext& context, const platform::GraphicsRect& portion,
                                const platform::GraphicsRect& destination, const platform::GraphicsRect& crop) override;
    std::optional<platform::GraphicsColor> backgroundColorForMagnification(const VQMagnificationWindow&) override;
    // A pinch over the view with its loupe open scales the loupe by
    // e^(magnification / 2): with the Control key its focus circle, else its
    // magnified circle. True when it was taken (there is such a loupe).
    bool magnifyWithEvent(const platform::Event& event);

    // ---- tracking areas (drawing coordinates; KRDrawingView+Input.cpp) ----
    // The whole-view area that reports the pointer's moves while the window
    // is the key window; the graph adds it when it takes the view.
    void addTrackingAreaToView() { viewTrackingArea_ = true; }
    // Forgets every area, the whole-view one too.
    void removeTrackingAreaFromView() {
        trackingAreas_.clear();
        viewTrackingArea_ = false;
    }
    bool hasViewTrackingArea() const { return viewTrackingArea_; }
    // Forgets the areas the view's own drawings added.
    void emptyMyTrackingAreas() { trackingAreas_.clear(); }
    // The rectangle is inset (KRTrackingArea::insetRect) before it is kept.
    void addTrackingAreaWithRect(const VQRect& rect, KRTrackingAreaOwner* owner, platform::PropertyList info);
    const std::vector<KRTrackingArea>& trackingAreas() const { return trackingAreas_; }
    // The pointer is at a drawing point: unless a blocking rectangle holds
    // it, the first area that holds it tells its owner. A blocking
    // rectangle is forgotten once the pointer is seen outside it.
    void pointerEnteredAt(_Point2D point);
    // No area is told while the pointer stays inside the rectangle
    // (drawing coordinates); a cropping window that closes blocks the area
    // under it, given in screen coordinates, so it does not open again at once.
    void blockRectangle(const VQRect& rect);
    void disableCropWindowBelow(const VQRect& screenRect);
    const std::optional<VQRect>& blockingRectangle() const { return blockingRectangle_; }
    // Pointer movements over the view (window coordinates).
    void mouseMoved(const platform::Event& event) { checkMouse(event); }
    void mouseEntered(const platform::Event& event) { checkMouse(event); }
    void mouseExited(const platform::Event&) {}
    void checkMouse(const platform::Event& event);

    // ---- input (KRDrawingView+Mouse.cpp, KRDrawingView+Input.cpp) ----
    // Where the view's lower left corner lies in its window.
    void setOriginInWindow(_Point2D origin) { originInWindow_ = origin; }
    // The window that shows the view (its owner's); none while in no window.
    void setWindow(std::weak_ptr<platform::Window> window) { window_ = std::move(window); }
    std::shared_ptr<platform::Window> window() const { return window_.lock(); }
    _Point2D convertPointFromWindow(_Point2D p) const { return {p.x - originInWindow_.x, p.y - originInWindow_.y}; }
    // A press: a click or a drag for the delegate and the object it names,
    // run to its release on the events of platform::EventTracking.
    void mouseDown(const platform::Event& event);
    // The context menu (Control-click, right press).
    void rightMouseDown(const platform::Event& event) { menuForEvent(event); }
    // Pops up the delegate's menu for the event; the view itself never has
    // one, so this always answers none.
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event);
    // Answers whether the delegate consumed the key.
    bool keyDown(const platform::Event& event);
    // Answers whether the delegate set the cursor.
    bool cursorUpdate(const platform::Event& event);
    // The pointer's shape while a press drags something (the delegate names
    // it once the drag has begun); none outside a drag.
    std::optional<platform::Cursor> dragCursor() const { return dragCursor_; }
    // The shape the delegate names for the pointer resting at a view point
    // before any press; none for the arrow.
    std::optional<platform::Cursor> hoverCursorAt(_Point2D viewPoint) const;
    // Unless the delegate handles it, the event scrolls the visible part.
    void scrollWheel(const platform::Event& event);
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // As a drop target: copy for PDF data or files, refused otherwise.
    unsigned draggingEntered(platform::DraggingInfo& info) const;
    unsigned draggingUpdated(platform::DraggingInfo& info) const;
    void draggingExited(platform::DraggingInfo&) {}
    bool performDragOperation(platform::DraggingInfo& info);
    // Copy is enabled when there is a graphic; nothing else is the view's.
    bool validateMenuItem(const platform::MenuItem& item) const;
    // The drag record of a press: "Scale" and "Shift View By".
    platform::PropertyList dragRecord() const;

    // The exporter over the view's current state.
    KRGraphExporter exporter() const;

    // ---- vector writers ----
    std::optional<Bytes> pdfDataForFile() const { return exporter().pdfData(); }
    bool savePDFIntoAllowTransparency(const Path& path, bool allow) const { return exporter().savePDF(path, allow); }
    std::optional<Bytes> epsDataForFile() const { return exporter().epsData(); }
    bool saveEPSInto(const Path& path) const { return exporter().saveEPS(path); }
    std::optional<Bytes> svgData() const { return exporter().svgData(); }
    bool saveSVGInto(const Path& path) const { return exporter().saveSVG(path); }
    bool saveQXGInto(const Path& path) const { return exporter().saveQXG(path); }

    // ---- bitmaps ----
    std::shared_ptr<platform::BitmapImage> bitmapWithScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::shared_ptr<platform::BitmapImage> bitmapWithScaleAlias(double scale, bool alias) const;
    std::shared_ptr<platform::BitmapImage> bitmapImageRepWithScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::shared_ptr<platform::BitmapImage> bitmapImageRepWithScaleAlias(double scale, bool alias) const;
    std::shared_ptr<platform::BitmapImage> imageWithScaleAlias(double scale, bool alias) const;
    std::shared_ptr<platform::BitmapImage> bitmapWithScaleAlphaAlias(double scale, bool alpha, bool alias) const;
    std::shared_ptr<platform::BitmapImage> grayscaleImageAlias(double scale, bool alias) const;

    // ---- encoded bitmaps ----
    // JPEG: background as the view has it.
    std::optional<Bytes> dataForJPGQualityScaleAliasGrayScale(double quality, double scale, bool alias,
                                                              bool grey) const;
    std::optional<Bytes> dataForJPGQualityScaleAlias(double quality, double scale, bool alias) const;
    bool saveJPGIntoQualityScaleAliasGrayScale(const Path& path, double quality, double scale, bool alias,
                                               bool grey) const;
    bool saveJPGIntoQualityScaleAlias(const Path& path, double quality, double scale, bool alias) const;
    // JPEG 2000: background hidden when alpha is set; none without a graphic.
    std::optional<Bytes> dataForJPG2000QualityScaleAlphaAliasGrayScale(double quality, double scale, bool alpha,
                                                                       bool alias, bool grey) const;
    std::optional<Bytes> dataForJPG2000QualityScaleAlphaAlias(double quality, double scale, bool alpha,
                                                              bool alias) const;
    bool saveJPG2000IntoQualityScaleAlphaAliasGrayScale(const Path& path, double quality, double scale, bool alpha,
                                                        bool alias, bool grey) const;
    bool saveJPG2000IntoQualityScaleAlphaAlias(const Path& path, double quality, double scale, bool alpha,
                                               bool alias) const;
    // PNG. Mind the names at the data level: dataForPNGWithAlpha... keeps
    // the background as the view has it (normally opaque white), and
    // dataForPNGScale... hides it. The file operations do what their names
    // say: savePNGInto... is opaque, savePNGWithAlphaInto... transparent.
    std::optional<Bytes> dataForPNGWithAlphaScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::optional<Bytes> dataForPNGWithAlphaScaleAlias(double scale, bool alias) const;
    bool savePNGIntoScaleAliasGrayScale(const Path& path, double scale, bool alias, bool grey) const;
    bool savePNGIntoScaleAlias(const Path& path, double scale, bool alias) const;
    std::optional<Bytes> dataForPNGScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::optional<Bytes> dataForPNGScaleAlias(double scale, bool alias) const;
    bool savePNGWithAlphaIntoScaleAliasGrayScale(const Path& path, double scale, bool alias, bool grey) const;
    bool savePNGWithAlphaIntoScaleAlias(const Path& path, double scale, bool alias) const;
    // TIFF: opaque (background as the view has it) with LZW, or transparent
    // without compression.
    std::optional<Bytes> dataForTIFFOpaqueScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::optional<Bytes> dataForTIFFOpaqueScaleAlias(double scale, bool alias) const;
    bool saveTIFFOpaqueIntoScaleAliasGrayScale(const Path& path, double scale, bool alias, bool grey) const;
    bool saveTIFFOpaqueIntoScaleAlias(const Path& path, double scale, bool alias) const;
    std::optional<Bytes> dataForTIFFAlphaScaleAliasGrayScale(double scale, bool alias, bool grey) const;
    std::optional<Bytes> dataForTIFFAlphaScaleAlias(double scale, bool alias) const;
    bool saveTIFFAlphaIntoScaleAliasGrayScale(const Path& path, double scale, bool alias, bool grey) const;
    bool saveTIFFAlphaIntoScaleAlias(const Path& path, double scale, bool alias) const;

    // ---- pasteboard copies (general pasteboard) ----
    // PDF, TIFF (scale 2, transparent), the drawing description with its
    // size, and the hotspot {"X", "Y"} in drawing coordinates. False when
    // there is nothing to copy (the pasteboard is then left as it was).
    bool copyWithHotspot(_Point2D hotspot) const;
    // The menu action: no hotspot (both coordinates not-a-number).
    bool copy() const;
    bool copyPDFOnly() const;
    bool copyTIFFOnly() const;
    bool copyOpaqueTIFFOnly() const;
    // Adds the drawing's PDF and its PNG (scale 2) to a drag's pasteboard
    // in the types only other programs read, so that the program's own
    // drop targets go on seeing the drag as before. False when there is
    // nothing to draw.
    bool addPicturesForOtherPrograms(platform::Pasteboard& pasteboard) const;
    // Copies a free-standing drawing group (a marker glyph) through a
    // temporary view of its group frame; "Group frame not set for copy"
    // when that frame has no width. Its TIFF shows the group at scale 2.
    static bool copyDrawingGroupWithHotspot(const VQDrawingGroup::Ptr& group, _Point2D hotspot);

private:
    // The drawing a copy describes: the delegate's, else the view's graphic.
    VQDrawingGroup::Ptr drawingForCopy() const;
    // The drag loop of a press on the object; answers whether a step was sent.
    bool trackDrag(KRDragTarget& target, const platform::Event& down, platform::PropertyList& record,
                   platform::Event& up);
    // Scrolls the visible part during a drag that comes near its edges.
    void autoscroll(_Point2D viewPoint);

    KRSize frame_;
    VQDrawingGroup::Ptr graphic_;
    bool hideBackground_ = false;
    KRDrawingViewDelegate* delegate_ = nullptr;
    std::vector<std::pair<const void*, std::function<void()>>> goneHandlers_;
    bool ignoreDrawing_ = false;
    double drawingWidth_ = 0, drawingHeight_ = 0;
    double drawingScale_ = 1;
    int redrawRequests_ = 0;
    bool shouldDrawBorder_ = false, shouldDrawWindowSize_ = false, drawWindowSize_ = false;
    bool ignoreInteractiveSizeChange_ = false, sentACallback_ = false;
    bool scalesOnResize_ = false, darkMode_ = false;
    bool drawingAhead_ = false;
    std::shared_ptr<platform::BitmapImage> snapshot_;
    std::optional<double> backingScale_;
    std::optional<VQRect> visibleRect_;
    std::vector<KRTrackingArea> trackingAreas_;
    std::optional<VQRect> blockingRectangle_;
    bool viewTrackingArea_ = false;
    _Point2D originInWindow_{0, 0};
    std::weak_ptr<platform::Window> window_;
    std::optional<ScreenPlacement> screen_;
    std::optional<platform::Cursor> dragCursor_;
};
