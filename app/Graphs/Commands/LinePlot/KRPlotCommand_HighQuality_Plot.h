#pragma once
// The magnifier's redraw of a plotted line with its fills: asked for a
// magnified rectangle, it draws the line, the fill (and the fill below a
// level when the two sides are filled differently) and what lies above the
// fill again from the plot's data, at the magnified scale: lines keep
// their width, fills their outline, and a plot thinned for the normal scale
// regains its detail (it is thinned again only when the magnification
// changes by a factor of two). The paths are cut to a window three times
// the visible box, so moving the loupe within it only repeats the last cut;
// a plot of many points is thinned and made into paths for that window
// only.
// Markers are not drawn here; their own redraw objects draw them.
//
// Own coordinates are the drawing coordinates the plot was drawn in.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "shared/Classes/Box2D.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRPlotSlab;
class VQ1DAdezDrawingInfo;
class VQContainerPlot1D;
class VQContainerPointCollection2D;

class KRPlotCommand_HighQuality_Plot : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRPlotCommand_HighQuality_Plot>;
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using PathPtr = VQContainerPath2D::Ptr;
    using StylePtr = VQDrawingStyleCurve::Ptr;
    // A hatch pattern's drawing for a rectangle (magnified coordinates).
    using PatternGraphic = std::function<VQDrawingBasic::Ptr(const VQRect&)>;
    static constexpr int kThinFrom = 20001;

    struct Settings {
        PlotPtr cachedPlot;                 // data coordinates
        PlotPtr fillPlot;                   // a finished fill outline, data coordinates; none for a fill to a value
        std::shared_ptr<VQContainerPointCollection2D> mappedPoints;  // the markers, own coordinates
        StylePtr fillPointStyle;
        int64_t whichPoint = 1;
        float pointSize = 0;
        std::shared_ptr<const VQ1DAdezDrawingInfo> info;
        StylePtr lineStyle;                 // none: no line
        int64_t whichFillType = 0;          // the split type of a fill to a value
        StylePtr fillStyle, fillStyleBelow;
        double fillFromValue = 0;           // the level of a fill to a value, own coordinates
        VQDrawingGroup::Ptr graphicForFill;
        PatternGraphic pattern;
        VQDrawingBasic::Ptr contentAboveFill;
        // cachedPlot and fillPlot indexed for cutting to a window, when the
        // maker keeps them (made on first use otherwise).
        std::shared_ptr<const KRPlotSlab> lineSlab, fillSlab;
    };

    // yFunctionOfX when the fill type is below 10; no fill below.
    static Ptr createWithCachedPlot(Settings settings);
    // Fills on both sides of a level in their own styles (split types 2 and 3,
    // or 12 and 13 unless fillInY); no fill drawing, pattern or content above.
    static Ptr createWithFillAboveFillBelow(Settings settings, StylePtr fillAbove, StylePtr fillBelow, bool fillInY);

    explicit KRPlotCommand_HighQuality_Plot(Settings settings, bool yFunctionOfX);
    ~KRPlotCommand_HighQuality_Plot() override;
    std::string description() const override { return "KRPlotCommand_HighQuality_Plot"; }
    const Settings& settings() const { return s_; }
    bool yFunctionOfX() const { return yFunctionOfX_; }
    // What the result is clipped to, own coordinates; the graph region unless set.
    void setClipRectangle(const VQRect& rect) { clip_ = rect; }

    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;

    // What the last redraw kept: the thinned plot and its scale (0 while
    // unthinned), and the window the paths were cut to.
    PlotPtr sparsifiedCachedPlot() const;
    double scaleUsedToSparsifyCachedPlot() const;
    Box2D windowForBox() const;
    // How many times the paths were cut to a new window.
    int windowsCut() const;

private:
    // The paths in own coordinates for the magnification s and the visible
    // box, cut to the window about it (under the lock).
    void updatePaths(double s, const Box2D& visible) const;
    void updateLargePaths(double s, const Box2D& visible) const;
    PlotPtr slabOf(const PlotPtr& plot, std::shared_ptr<const KRPlotSlab>& slab, const Box2D& window) const;
    void buildPaths(const PlotPtr& plot, const PlotPtr& fill) const;
    bool fills() const;

    Settings s_;
    bool yFunctionOfX_;
    std::optional<VQRect> clip_;

    mutable std::mutex lock_;
    mutable PlotPtr sparsifiedCachedPlot_, sparsifiedFillPlot_;
    mutable double scaleUsedToSparsifyCachedPlot_ = 0;
    mutable PathPtr cachedPath_, cachedFilledPath_, cachedFilledPathBelow_;
    mutable Box2D windowForBox_{0, 0, 0, 0, 1};
    mutable PathPtr windowedPath_, windowedFilledPath_, windowedFilledPathBelow_;
    mutable int windowsCut_ = 0;
    // The plots indexed for cutting to a window (large plots only).
    mutable std::shared_ptr<const KRPlotSlab> lineSlab_, fillSlab_;
};
