#pragma once
// Decorations of typeset text: a line over, under or through the argument
// (overline, underline, uline, uuline, sout, strikethrough), a brace over or
// under it with limits centred beyond it (overbrace, underbrace), and the
// accents vec, hat, tilde, dot and bar. Lines are drawn in the font's
// underline thickness.
#include <string>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommand.h"

class VQDrawingExpressionBlockCommandOverUnder : public VQDrawingExpressionBlockCommand {
public:
    enum Type {
        kOverline = 0, kUnderline, kULine, kUnderbrace, kOverbrace, kVec, kUULine, kSout, kStrikethrough, kHat,
        kTilde, kDot, kBar
    };
    VQDrawingExpressionBlockCommandOverUnder(const std::string& name, Ptr argument);
    // The position of the name in the decoration table (0 to 12); -1 for others.
    static int typeOfName(const std::string& name);
    std::string className() const override { return "VQDrawingExpressionBlockCommandOverUnder"; }

    int type() const { return type_; }
    double lineThickness() const { return lineThickness_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    void positionAsSubscript(VQDrawingExpressionBlock* subscript, VQDrawingExpressionBlock* superscript) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    struct Geometry;
    Geometry geometry(double lineWidth) const;
    // The decoration's own shapes: strokes (lines, hat, tilde), fills
    // (braces, dot) and, for outlines, the outline of each.
    platform::GraphicsPath strokedPath(const Geometry& g) const;
    platform::GraphicsPath filledPath(const Geometry& g) const;
    platform::GraphicsPath outlinePath(const Geometry& g) const;
    platform::GraphicsPath bracePath(const Geometry& g, double hb) const;
    void layOutVec(const platform::GraphicsFont* font, const VQDrawingStyleFont::Ptr& style);
    // Where the arrow's baseline starts.
    _Point2D vecOrigin() const;
    void drawVec(VQDrawingContext& context) const;
    std::string vecSVG(const std::string& indent, double shiftYBy, const VQSVGInfo& info) const;

    int type_ = -1;
    double lineThickness_ = 0;
    VQDrawingStyleFont::Ptr fStyle_;
    VQRect vecInk_{};  // the arrow's ink, relative to its baseline's start
};
