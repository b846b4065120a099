#pragma once
// The magnifier's redraw of point labels: the anchors chosen when the
// labels were drawn (in own coordinates, with their row numbers), placed
// again at the magnified scale at the same offset or distance along each
// point's own direction, in the same font, so that labels keep their size.
// Their texts are given, or taken from a label column (through the label
// formatter) or a constant text, each made once and kept. Many labels
// from a column or a constant are thinned on a grid over the magnified
// rectangle. The anchors may instead be made when they are first needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColumnLink;
class KRDependencyBase;
class KRLabelFormatterInstance;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;

class KRPlotCommand_HighQuality_Labels : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRPlotCommand_HighQuality_Labels>;
    static constexpr int kThinAbove = 1000;  // labels from a column or a constant
    static constexpr int kLabelsPerCell = 6;

    // The anchors and their directions, made on demand.
    struct Anchors {
        std::shared_ptr<VQContainerPointCollection2D> pts;
        std::shared_ptr<VQDoubleArrayContainer> offsetDirections;
    };

    struct Settings {
        std::shared_ptr<VQContainerPointCollection2D> pts;  // own coordinates, optionally with row numbers
        // Without pts: makes pts and offsetDirections when the labels are
        // first magnified (or the settings are asked for), once.
        std::function<Anchors()> makeAnchors;
        std::optional<std::vector<std::string>> strings;     // one per point
        const KRColumnLink* labelColumn = nullptr;
        std::optional<std::string> constantLabel;
        std::shared_ptr<const KRLabelFormatterInstance> formatter;
        _Point2D offset{0, 0};
        std::shared_ptr<VQDoubleArrayContainer> offsetDirections;  // 2 x n, or empty
        double offsetLength = 0;
        VQDrawingStyleFont::Ptr fontType;
        int64_t hAlignment = 0;
        int32_t vAlignment = 1;
        double rotate = 0;  // radians, as the text node takes it
        VQDrawingStyleCurve::Ptr backgroundFill;
        double outlineWidth = 0;
        std::optional<VQColor> outlineColor;
    };

    // The horizontal and vertical alignment codes of a label placed at the
    // offset (dx, dy) from its point: centred above or below it when the
    // offset points mainly up or down, else beginning right of it or ending
    // left of it, vertically centred.
    static std::pair<int64_t, int32_t> alignmentFor(double dx, double dy);

    // Reports the serious error "Length mismatch" when strings are given and
    // their count is not the number of points (the object is made all the same).
    static Ptr createWithPoints(Settings settings);
    explicit KRPlotCommand_HighQuality_Labels(Settings settings);
    std::string description() const override { return "KRPlotCommand_HighQuality_Labels"; }
    // With the anchors made.
    const Settings& settings() const;

    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;

private:
    // The text of point i (row r), made once; empty when there is none.
    const std::string& textFor(long i, int64_t row) const;
    // Makes the anchors that are made on demand; lock_ is held.
    void makeAnchorsIfWanted() const;

    // Mutable for the anchors made on demand, under lock_.
    mutable Settings s_;
    // The label column, held weakly: a column that went away gives no texts.
    std::weak_ptr<const KRDependencyBase> column_;
    mutable std::mutex lock_;
    mutable std::vector<std::optional<std::string>> cachedStrings_;
};
