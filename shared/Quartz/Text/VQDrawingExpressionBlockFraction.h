#pragma once
// A fraction: numerator over denominator at round(0.85 × the point size),
// the narrower one centred, with a rule half an x-height above the
// baseline in the font's underline thickness.
#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockFraction : public VQDrawingExpressionBlock {
public:
    static Ptr createAbove(Ptr numerator, Ptr denominator) {
        return std::make_shared<VQDrawingExpressionBlockFraction>(std::move(numerator), std::move(denominator));
    }
    VQDrawingExpressionBlockFraction(Ptr numerator, Ptr denominator)
        : above_(std::move(numerator)), below_(std::move(denominator)) {}
    std::string className() const override { return "VQDrawingExpressionBlockFraction"; }

    const Ptr& numerator() const { return above_; }
    const Ptr& denominator() const { return below_; }
    double lineThickness() const { return lineThickness_; }
    // Height of the rule's centre line above the frame's bottom.
    double lineAt() const { return lineAt_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    bool hitCheck(_Point2D p, double scale) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override;

private:
    double lineThickness_ = 0, lineAt_ = 0;
    Ptr above_, below_;
    std::optional<VQColor> fractionColor_;
};
