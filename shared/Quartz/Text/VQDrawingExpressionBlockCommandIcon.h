#pragma once
// Icons of typeset text: the big operators (sum, product, integral, big
// intersection and union) as glyphs of the symbol font, the limit words
// lim, lim inf and lim sup in upright type, and 34 arrows stroked as paths
// in a box sized from the font. The frame is 1.6 × the font's ascender
// high; the integral places its own limits, every other icon takes the
// ordinary script places.
#include <string>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommand.h"

class VQDrawingExpressionBlockCommandIcon : public VQDrawingExpressionBlockCommand {
public:
    explicit VQDrawingExpressionBlockCommandIcon(const std::string& name);
    static Ptr createWithType(const std::string& name) { return std::make_shared<VQDrawingExpressionBlockCommandIcon>(name); }
    // The position of the name in the icon table (0 to 41); -1 for others.
    static int typeOfName(const std::string& name);
    std::string className() const override { return "VQDrawingExpressionBlockCommandIcon"; }

    int type() const { return type_; }
    const std::string& stringToDraw() const { return stringToDraw_; }
    _Point2D location() const { return location_; }
    double lineWidth() const { return linewidth_; }
    // The stroked path of an arrow icon where it stands (empty for others).
    platform::GraphicsPath arrowPath() const;

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    void positionAsSubscript(VQDrawingExpressionBlock* subscript, VQDrawingExpressionBlock* superscript) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    // The baseline of the drawn symbol or word.
    double textBaseline() const;

    int type_ = -1;
    std::string stringToDraw_;
    VQDrawingStyleFont::Ptr fStyle_;
    std::optional<VQColor> lineColor_;
    double linewidth_ = 0;
    _Point2D location_{0, 0};
};
