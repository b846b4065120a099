#pragma once
// The base of the layout blocks of typeset formula text: strings, scripts,
// isotope pre-scripts, fractions, roots, lists and the command blocks.
//
// Metric convention: the five line positions (baseline, x-height,
// ascender, descender and cap-height lines) are heights above the bottom
// of the block's own frame, so moving a block changes only its frame
// origin. Laying a block out for a font style leaves its frame origin at
// (0, 0); a parent lays its children out first and then moves them. A
// block owns its children; the tree is laid out while it is built and
// placed, and from then on only read.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class VQDrawingContext;
namespace platform {
class GraphicsFont;
}  // namespace platform

class VQDrawingExpressionBlock {
public:
    using Ptr = std::shared_ptr<VQDrawingExpressionBlock>;

    VQDrawingExpressionBlock() = default;
    virtual ~VQDrawingExpressionBlock() = default;
    VQDrawingExpressionBlock(const VQDrawingExpressionBlock&) = delete;
    VQDrawingExpressionBlock& operator=(const VQDrawingExpressionBlock&) = delete;
    virtual std::string className() const { return "VQDrawingExpressionBlock"; }

    // The formula text's tree (VQDrawingExpressionParser.cpp); none when
    // the text yields no token.
    static Ptr createFromString(const std::string& text);

    // Lays the block out for the style: frame and metrics.
    virtual void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {}
    // A non-finite amount posts "Invalid shift" and moves nothing.
    virtual void shiftBy(double dx, double dy);
    // Makes the whole subtree draw in the one colour (outline copies).
    virtual void stripColorChanges(const std::optional<VQColor>& color) {}
    // The point lies in the frame, left and bottom edges included.
    virtual bool hitCheck(_Point2D p, double scale) const;
    // The style the following blocks of the same list are laid out with.
    virtual VQDrawingStyleFont::Ptr changeFontStyle(const VQDrawingStyleFont::Ptr& style) const { return style; }
    // Places the scripts (either may be none) beside this block.
    virtual void positionAsSubscript(VQDrawingExpressionBlock* subscript, VQDrawingExpressionBlock* superscript) const;
    virtual void drawToContext(VQDrawingContext& context, bool outlineOnly) const {}
    // Base: posts "Missing addToSVGStream for <class>" and writes nothing.
    virtual void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                VQSVGInfo& info) const;
    virtual std::string description() const { return className(); }
    // Colour and font switches open an SVG group that their list closes.
    virtual bool opensSVGGroup() const { return false; }

    double baseLine() const { return baseLine_; }
    double xHeight() const { return xHeight_; }
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }
    double capHeight() const { return capHeight_; }
    double italicAngle() const { return italicAngle_; }
    const VQRect& frame() const { return frame_; }
    // Height of what is drawn (base: cap height above the baseline).
    virtual double actualHeight() const { return capHeight_ - baseLine_; }

protected:
    // The font's lines above a baseline at `base` (descender line at 0
    // when `zeroDescender`, else at base + the font's descender).
    void setMetricsFromFont(const platform::GraphicsFont* font, double base, bool zeroDescender);
    // The metrics of another block, raised by `dy`.
    void copyMetrics(const VQDrawingExpressionBlock& other, double dy);

    double baseLine_ = 0, xHeight_ = 0, ascender_ = 0, descender_ = 0, capHeight_ = 0, italicAngle_ = 0;
    VQRect frame_{};
};

// Helpers of the blocks: the frame of a block or the zero rectangle.
VQRect VQBlockFrame(const VQDrawingExpressionBlock* block);
// The style's colour (none for a style without one).
std::optional<VQColor> VQBlockStyleColor(const VQDrawingStyleFont& style);
// The SVG font attributes of text in the style, each written only when it
// differs from what the enclosing typeset text set (font-family escaped,
// font-style, font-weight, font-size), each starting with a blank.
std::string VQBlockSVGFontAttributes(const VQDrawingStyleFont* style, const VQSVGInfo& info);
// " fill=<colour>" and its opacity when the colour differs from the text's colour.
std::string VQBlockSVGFillAttributes(const std::optional<VQColor>& color, const VQSVGInfo& info);
// ' fill-opacity="a"' (or the given attribute) for an alpha other than 1,
// else nothing. Fill and stroke opacities, unlike "opacity", are inherited
// and replaced rather than multiplied, so nested text keeps its own alpha.
std::string VQBlockSVGOpacity(const std::optional<VQColor>& color, const char* attribute = "fill-opacity");
