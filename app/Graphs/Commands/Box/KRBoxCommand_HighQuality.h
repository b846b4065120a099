#pragma once
// Magnified redraws of the box plot's violins and smooth shapes: the drawn
// outlines are simplified, so a magnified view recomputes the outline from
// the group's kernel density at the magnified scale instead of enlarging
// the coarse one.
#include <memory>

#include "app/Graphs/Commands/Box/KRBoxGroups.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"

class KRBoxCommand;
class VQ1DAdezDrawingInfo;
class VQDrawingStyleCurve;

// What both shapes keep and the redraw they share; `violin` picks the outline.
class KRBoxCommand_HighQuality_Shape : public VQDrawHighQuality2D {
public:
    // drawAtX: the shape spreads along x with the values along y. center: the glyph centre on the location
    // axis and scaleY the drawing units per density unit, both of the unmagnified drawing. The command is
    // held weakly (it owns the drawing that owns this object); only the group's location and category are
    // kept of the entry, for the fill.
    KRBoxCommand_HighQuality_Shape(bool violin, const KRBoxKernel& kernel, bool drawAtX, double center, double scaleY,
                                   const KRBoxGroupEntry& entry, std::shared_ptr<VQDrawingStyleCurve> lineStyle,
                                   const std::shared_ptr<KRBoxCommand>& command, std::shared_ptr<VQ1DAdezDrawingInfo> info);
    ~KRBoxCommand_HighQuality_Shape() override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

    const KRBoxKernel& kernelInfo() const { return kernelInfo_; }
    bool drawAtX() const { return drawAtX_; }
    double pixelCenter() const { return pixelCenter_; }
    double scaleYValues() const { return scaleYValues_; }

private:
    bool violin_;
    KRBoxKernel kernelInfo_;
    bool drawAtX_;
    double pixelCenter_, scaleYValues_;
    std::shared_ptr<VQDrawingStyleCurve> lineDrawingStyle_;
    std::weak_ptr<KRBoxCommand> command_;
    std::shared_ptr<VQ1DAdezDrawingInfo> info_;
    KRBoxGroupEntry entryInfo_;
};

class KRBoxCommand_HighQuality_Violin : public KRBoxCommand_HighQuality_Shape {
public:
    using KRBoxCommand_HighQuality_Shape::KRBoxCommand_HighQuality_Shape;
    static std::shared_ptr<KRBoxCommand_HighQuality_Violin> createWithKernelDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
        const KRBoxKernel& kernel, bool direction, double center, double scaleY, const KRBoxGroupEntry& entry,
        std::shared_ptr<VQDrawingStyleCurve> lineStyle, const std::shared_ptr<KRBoxCommand>& command,
        std::shared_ptr<VQ1DAdezDrawingInfo> info);
    std::string description() const override { return "KRBoxCommand_HighQuality_Violin"; }
};

class KRBoxCommand_HighQuality_Smooth : public KRBoxCommand_HighQuality_Shape {
public:
    using KRBoxCommand_HighQuality_Shape::KRBoxCommand_HighQuality_Shape;
    static std::shared_ptr<KRBoxCommand_HighQuality_Smooth>
    createWithKernelInfoDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
        const KRBoxKernel& kernel, bool direction, double center, double scaleY, const KRBoxGroupEntry& entry,
        std::shared_ptr<VQDrawingStyleCurve> lineStyle, const std::shared_ptr<KRBoxCommand>& command,
        std::shared_ptr<VQ1DAdezDrawingInfo> info);
    std::string description() const override { return "KRBoxCommand_HighQuality_Smooth"; }
};
