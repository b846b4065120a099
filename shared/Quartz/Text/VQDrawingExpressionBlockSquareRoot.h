#pragma once
// A radical: the argument under a root sign and its bar, with an optional
// root index at round(0.5 × the point size) in the sign's crook.
#include <vector>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockSquareRoot : public VQDrawingExpressionBlock {
public:
    static Ptr createWithArgument(Ptr argument, Ptr root) {
        return std::make_shared<VQDrawingExpressionBlockSquareRoot>(std::move(argument), std::move(root));
    }
    VQDrawingExpressionBlockSquareRoot(Ptr argument, Ptr root) : argument_(std::move(argument)), root_(std::move(root)) {}
    std::string className() const override { return "VQDrawingExpressionBlockSquareRoot"; }

    const Ptr& argument() const { return argument_; }
    const Ptr& root() const { return root_; }
    // The box of the sign and its bar, relative to the frame's origin.
    const VQRect& squareRootRect() const { return squareRootRect_; }
    double lineThickness() const { return lineThickness_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    bool hitCheck(_Point2D p, double scale) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override;

private:
    // The closed outline of the sign, in drawing units.
    std::vector<_Point2D> signOutline() const;

    Ptr argument_, root_;
    double lineThickness_ = 0;
    double signWidth_ = 0;
    VQRect squareRootRect_{};
    std::optional<VQColor> sqrtColor_;
};
