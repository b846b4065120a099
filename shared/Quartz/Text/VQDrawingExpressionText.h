#pragma once
// The drawing-tree leaf of formula text: a text in the formula markup
// typeset as a block tree in one font style, placed on an anchor by a
// horizontal and a vertical alignment, optionally turned about the anchor,
// and optionally drawn as glyph outlines only (an outline copy).
//
// Horizontal alignment: 0 left edge, 1 right edge, anything else (2 centre,
// 3 justified, 4 natural) the centre on the anchor. Vertical alignment: 0
// the cap-height line, 2 the baseline, anything else half the cap height
// above the baseline on the anchor.
//
// A text made without markup (rawString) stays literal in every copy and
// in its drawing description, whose text it writes with the markup
// characters escaped.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"
#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class VQDrawingGroup;
class VQDrawingPath;

// The extents of glyphs of a font relative to the baseline, as fractions of
// the point size: "Text Min", "Text Max", "Number Min", "Number Max".
using VQFontMetricsEntry = std::map<std::string, double>;

// What the multi-line builder is given besides the text, point and style.
struct VQMultiLineTextOptions {
    bool useFormat = true;                   // typeset markup (else the text as it stands)
    VQDrawingStyleCurve::Ptr background;     // fills a box behind the text
    double outlineWidth = 0;                 // with a colour: outline copies
    std::optional<VQColor> outlineColor;
    int64_t alignment = 0;                   // places the block on the point
    int64_t blockAlignment = 0;              // aligns the lines within the block
    int32_t vAlignment = 1;
    double rotation = 0;                     // radians, about the point
    VQRect cropBy{};                         // zero: no cropping
};

class VQDrawingExpressionText : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingExpressionText>;

    // ---- creation ----
    // The text parsed; no style, no layout.
    static Ptr createWithString(const std::string& text);
    // None, after the serious message "Invalid position for "<text>" - x,y",
    // for a point that is not finite.
    static Ptr stringAtPoint(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style, int64_t alignment,
                             int32_t vAlignment, double rotation = 0);
    // Left, half the cap height above the baseline, unrotated.
    static Ptr stringAtPoint(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style) {
        return stringAtPoint(text, point, std::move(style), 0, 1, 0);
    }
    // rawString: the text as it stands: one run, markup characters drawn as they are.
    static Ptr rawStringAtPoint(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style,
                                int64_t alignment, int32_t vAlignment, double rotation = 0);

    VQDrawingExpressionText() = default;
    std::string className() const override { return "VQDrawingExpressionText"; }

    // ---- state and placement ----
    void setTheStyle(VQDrawingStyleFont::Ptr style);
    void setPoint(_Point2D point, int64_t alignment, int32_t vAlignment, double rotation);
    void changeStyle(VQDrawingStyleFont::Ptr style);
    void setStringToCreate(const std::string& text);
    void setWhereToDraw(_Point2D point);
    void setPositionOffset(_Point2D offset) { positionOffset_ = offset; }
    // The tree of this node in one colour, for outline copies.
    void stripColorChanges(const std::optional<VQColor>& color);
    void shiftBy(double dx, double dy);

    const std::string& stringToCreate() const { return stringToCreate_; }
    _Point2D whereToDraw() const { return whereToDraw_; }
    _Point2D positionOffset() const { return positionOffset_; }
    int64_t alignment() const { return alignment_; }
    int32_t vAlignment() const { return vAlignment_; }
    double rotation() const { return rotation_; }
    double strokeWidth() const { return strokeWidth_; }
    bool isRaw() const { return raw_; }
    const VQDrawingStyleFont::Ptr& style() const { return style_; }
    const VQDrawingExpressionBlock::Ptr& mainBlock() const { return mainBlock_; }
    // The typeset size before rotation (zero without a tree).
    _Point2D unrotatedSize() const;
    // The cap height of the style's font.
    double locationOfTopAlignment() const;
    // An outline copy in the colour; none for no colour or width 0.
    Ptr withStrokeColor(const std::optional<VQColor>& color, double width) const;

    // ---- drawing tree ----
    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override { return boundingRect(); }
    VQRect boundingRect() const;
    VQRect boundingRectangleBeforeTransformation() const override;
    bool hitCheck(_Point2D p, double scale) const;
    bool hitTestForPointScale(_Point2D p, double scale) const override { return hitCheck(p, scale); }
    bool hitTestForPoint(_Point2D p) const override { return hitCheck(p, 1); }
    VQDrawingBasic::Ptr magnify(double factor) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    bool containsTransparency() const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    int64_t memoryUsed() const override { return static_cast<int64_t>(stringToCreate_.size()) + 200; }
    std::string textDescription() const override { return stringToCreate_; }
    std::string description() const override;

    // ---- drawing description and SVG (VQDrawingExpressionText+Output.cpp) ----
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file = nullptr);
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

    // ---- class operations ----
    // "_" and "^" escaped, so that they are shown as they stand.
    static std::string disableUnderscoreAndCaret(const std::string& text);
    // Zero for an empty text; else the typeset size, unrotated.
    static _Point2D sizeOfString(const std::string& text, const VQDrawingStyleFont::Ptr& style);
    // The text with every markup character escaped: it typesets to itself.
    static std::string escapeMarkup(const std::string& text);

    // ---- lines and backgrounds (VQDrawingExpressionText+MultiLine.cpp) ----
    // The lines of a text with breaks (line feed, line separator, "\n "
    // and "\n\"); none without a break.
    static std::optional<std::vector<std::string>> breakIntoLines(const std::string& text);
    static int64_t howManyLines(const std::string& text);
    // One node, a group of a background and a node, or a group of one node
    // per line; none for an empty text.
    static VQDrawingBasic::Ptr multiLineString(const std::string& text, _Point2D point,
                                               const VQDrawingStyleFont::Ptr& style,
                                               const VQMultiLineTextOptions& options);
    static VQDrawingBasic::Ptr multiLineString(const std::string& text, _Point2D point,
                                               const VQDrawingStyleFont::Ptr& style, int64_t alignment,
                                               int64_t blockAlignment, int32_t vAlignment, double rotation = 0);
    // Block alignment as the alignment.
    static VQDrawingBasic::Ptr multiLineString(const std::string& text, _Point2D point,
                                               const VQDrawingStyleFont::Ptr& style,
                                               const VQDrawingStyleCurve::Ptr& background, int64_t alignment,
                                               int32_t vAlignment, double rotation = 0);
    // A box covering the text with a margin (pixel-aligned for a scale other than 0).
    std::shared_ptr<VQDrawingPath> backgroundPathForScale(double scale) const;
    std::shared_ptr<VQDrawingPath> numberBackgroundPathForScale(double scale) const;

    // The process-wide table of glyph extents by font name.
    static std::map<std::string, VQFontMetricsEntry> fontMetrics();
    static void setFontMetrics(const std::map<std::string, VQFontMetricsEntry>& table);
    static std::optional<VQFontMetricsEntry> fontMetricsForFontName(const std::string& name);
    static void setFontMetricsForFontName(const VQFontMetricsEntry& entry, const std::string& name);

private:
    static Ptr make(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style, int64_t alignment,
                    int32_t vAlignment, double rotation, bool raw);
    // A node of the same text and placement, raw when this one is.
    Ptr sibling(_Point2D point, VQDrawingStyleFont::Ptr style) const;
    // Turns a copy of an outline copy into an outline copy again.
    Ptr outlined(Ptr copy, double widthFactor) const;
    void placeTree();
    std::shared_ptr<VQDrawingPath> backgroundPath(double scale, const char* minKey, const char* maxKey) const;

    VQDrawingStyleFont::Ptr style_;
    _Point2D whereToDraw_{0, 0};
    _Point2D positionOffset_{0, 0};
    int64_t alignment_ = 0;
    int32_t vAlignment_ = 1;
    double rotation_ = 0;
    double strokeWidth_ = 0;
    std::string stringToCreate_;
    bool raw_ = false;
    VQDrawingExpressionBlock::Ptr mainBlock_;
};
