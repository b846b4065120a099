#pragma once
// The marker services every command that draws markers shares: the marker
// shapes and their builder, per-point markers, circles with hidden-circle
// removal, bitmaps of very many points, crop paths that cut lines away
// under markers, error-bar glyphs, point mapping, the marker-type flags and
// the marker menu pictures. Everything here is a class operation and keeps
// no state except the process-wide maximum point count and the menu
// pictures. The points command forwards its own class operations here.
//
// Coordinates are drawing coordinates, y growing upwards, except where data
// points come with their mapping (KRPointsMarkersMapping). A marker's size
// is its full width.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQ1DAdezDrawingInfo;
class VQCharacterArrayContainer;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;
class VQDrawingGroup;
class VQDrawingPath;
class VQDrawingStyleCurve;
class VQFloatArrayContainer;
class VQIntArrayContainer;
namespace platform {
class BitmapImage;
class Menu;
}  // namespace platform

// What the marker builders read of the command that asks for markers.
class KRMarkerCaller {
public:
    virtual ~KRMarkerCaller() = default;
    // Markers appear only in the magnifier (through the redraw object).
    virtual bool onlyDrawInLoupeTool() const { return false; }
};

// The colours of the points of a per-point raster: given the row numbers
// of the points (or none) and the row count, a 3 or 4 × n float array
// (red, green, blue, optionally alpha, one column per point) or none. A
// colour scheme or colour ramp applied to a column answers this.
using KRPointColorsSource = std::function<std::shared_ptr<VQFloatArrayContainer>(
    const std::shared_ptr<VQIntArrayContainer>& rowIndices, int64_t howMany)>;

// The colour of one index (a row number), or none: a colour scheme applied
// to a column, asked mark by mark.
using KRColorForIndex = std::function<std::optional<VQColor>(int64_t index)>;

// A marker menu picture: the marker in a light and a dark appearance.
struct KRMarkerMenuImage {
    std::shared_ptr<VQDrawingGroup> light, dark;
    // The 12 × 12 point picture at the given pixel density.
    std::shared_ptr<platform::BitmapImage> render(bool darkMode, int pixelsPerPoint = 1) const;
};

class KRPointsMarkers {
public:
    using Points = std::shared_ptr<VQContainerPointCollection2D>;
    using Values = std::shared_ptr<VQDoubleArrayContainer>;
    using Style = std::shared_ptr<VQDrawingStyleCurve>;
    using Group = std::shared_ptr<VQDrawingGroup>;

    static constexpr int kLastMarkerType = vqmarkers::kLastTag;
    static constexpr int kChunk = 2000;  // points per chunk of the single-segment markers
    static constexpr int64_t kMaxVaryingPoints = 3'000'000;

    // ---- the maximum point count (raster form from that count on) ----
    static int64_t maximumPointNumber();
    // Clamped to 40,000 … 10,000,000.
    static void setMaximumPointNumber(int64_t count);
    // The count at start-up (200,000), for tests.
    static void resetMaximumPointNumber();

    // ---- rasterized points ----
    // pixelsPerUnit pixels per drawing unit (at least 1; coarser when the
    // grid would be too large) over drawRect, every point in the style's colour.
    static Group rasterizedPoints(const Points& points, const Style& style, const VQRect& drawRect,
                                  const KRMarkerCaller* caller, double pixelsPerUnit = 1);
    // The same bitmap for the data points the mapping keeps, each mapped as
    // it is marked: no mapped copy of millions of points is made.
    static Group rasterizedPoints(const Points& dataPoints, const KRPointsMarkersMapping& mapping, const Style& style,
                                  const VQRect& drawRect, const KRMarkerCaller* caller, double pixelsPerUnit = 1);
    // Every point in its own colour.
    static Group rasterizedPointsColoring(const Points& points, const KRPointColorsSource& coloring,
                                          const std::shared_ptr<VQIntArrayContainer>& rowIndices, int64_t howMany,
                                          const VQRect& drawRect, const KRMarkerCaller* caller,
                                          double pixelsPerUnit = 1);

    // ---- marker types ----
    static bool typeHasFill(int64_t type);
    static bool typeHasLine(int64_t type);
    // The marker menu's title of a tag; empty outside 1..38.
    static std::string titleForType(int64_t type);
    // Replaces the title of every marker item (tag above 1) by a picture of the marker.
    static void substituteItemsInPointMenu(platform::Menu* menu);
    // The shared picture of a tag (built on first use), what a menu item names.
    static std::shared_ptr<const KRMarkerMenuImage> menuImageForType(int64_t type);
    static std::string menuImageName(int64_t type);

    // ---- crop path: the draw rectangle with a hole per marker ----
    static std::shared_ptr<VQDrawingPath> createCropForFillPoints(const Points& points, int64_t type, double size,
                                                                  const Values& radius, double scale,
                                                                  const VQRect& drawRect, double prepareForScale,
                                                                  const KRMarkerCaller* caller);

    // ---- circles ----
    // Opaque filled circles that cover the rectangle many times over lose
    // those later ones hide, except where they go onto pixels (forPixels)
    // as stamps of one size, which cost less to draw than to find hidden.
    static Group createCircles(const Points& points, int64_t type, double size, const Values& radius, double scale,
                               bool sizeIsRadius, const Style& style, const Style& fillStyle, const VQRect& drawRect,
                               bool forPixels = false);

    // ---- the marker builder ----
    static Group createPoints(const Points& points, int64_t type, double size, const Values& radius, double scale,
                              bool sizeIsRadius, bool allowLayers, const Style& style, const Style& fillStyle,
                              const VQRect& drawRect, double bitmapScale, const KRMarkerCaller* caller);
    // One marker at the centre of a square group framed to hold it and its
    // outline (each side 2·⌈size/2 + 1 + lineWidth⌉): the marker a command copies.
    static Group createOneMarker(int64_t type, double size, double lineWidth, const Style& style,
                                 const Style& fillStyle, const KRMarkerCaller* caller);
    // What createPoints gives for the points mapPoints keeps when they are
    // at least maximumPointNumber() and the markers have one size (no
    // per-point values): the bitmap, drawn from the data points without a
    // mapped copy, whose redraw object maps them again when magnified.
    // Callers count the kept points first (KRPointsMarkersMapping::countKept).
    static Group createBitmapFromData(const Points& dataPoints, const KRPointsMarkersMapping& mapping, int64_t type,
                                      double size, double scale, bool sizeIsRadius, const Style& style,
                                      const Style& fillStyle, const VQRect& drawRect, const KRMarkerCaller* caller,
                                      double bitmapScale = 1);

    // ---- per-point colours, sizes and types ----
    static Group createPointsVarying(const Points& points, const Style& style, const KRColorForIndex& colorLines,
                                     const Style& fillStyle, const KRColorForIndex& fillColor, double markerSize,
                                     const Values& markerRadius, double scale, bool sizeIsRadius, int64_t markerType,
                                     const std::vector<int>& markerList,
                                     const std::shared_ptr<VQIntArrayContainer>& markerVariableList);

    // ---- data to drawing coordinates, keeping the points in the data window ----
    static Points mapPoints(const Points& points, const VQBoundingRange& cropWith, const VQ1DAdezDrawingInfo* info);
    // The same with a mapping made for these points; given how many it keeps
    // in each chunk of them, the kept points are written straight to their
    // places in an array of their own size (no copy of every point's size,
    // fresh memory whose first touch costs more than the mapping).
    static Points mapPoints(const Points& points, const KRPointsMarkersMapping& mapping,
                            const KRPointsMarkersMapping::Kept* kept = nullptr);

    // ---- error-bar glyphs ----
    static Group computeErrorBars(const Values& errors, const std::shared_ptr<VQCharacterArrayContainer>& types,
                                  double shiftX, double shiftY, const VQBoundingRange& cropWith,
                                  const VQ1DAdezDrawingInfo* info, int64_t style, const std::optional<VQColor>& lColor,
                                  const std::optional<VQColor>& fColor, double lineWidth);
};
