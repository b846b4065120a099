#pragma once
// A block with a superscript and a subscript (either may be none): on its
// right (SuperSubscript), or on its left in isotope notation (Isotope).
// Scripts are set at round(0.75 × the point size), scripts of scripts
// shrink again by the same rule.
#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockScripted : public VQDrawingExpressionBlock {
public:
    VQDrawingExpressionBlockScripted(Ptr main, Ptr superscript, Ptr subscript)
        : main_(std::move(main)), above_(std::move(superscript)), below_(std::move(subscript)) {}
    std::string className() const override { return "VQDrawingExpressionBlockScripted"; }

    const Ptr& mainBlock() const { return main_; }
    const Ptr& superscript() const { return above_; }
    const Ptr& subscript() const { return below_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    bool hitCheck(_Point2D p, double scale) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override;

protected:
    // Moves the laid-out scripts to their places beside the main block.
    virtual void placeScripts() = 0;

    Ptr main_, above_, below_;
};

class VQDrawingExpressionBlockSuperSubscript : public VQDrawingExpressionBlockScripted {
public:
    static Ptr createMainBlock(Ptr main, Ptr superscript, Ptr subscript) {
        return std::make_shared<VQDrawingExpressionBlockSuperSubscript>(std::move(main), std::move(superscript),
                                                                        std::move(subscript));
    }
    using VQDrawingExpressionBlockScripted::VQDrawingExpressionBlockScripted;
    std::string className() const override { return "VQDrawingExpressionBlockSuperSubscript"; }

protected:
    void placeScripts() override;
};

class VQDrawingExpressionBlockIsotope : public VQDrawingExpressionBlockScripted {
public:
    static Ptr createMainBlock(Ptr main, Ptr superscript, Ptr subscript) {
        return std::make_shared<VQDrawingExpressionBlockIsotope>(std::move(main), std::move(superscript),
                                                                 std::move(subscript));
    }
    using VQDrawingExpressionBlockScripted::VQDrawingExpressionBlockScripted;
    std::string className() const override { return "VQDrawingExpressionBlockIsotope"; }

protected:
    void placeScripts() override;
};
