#pragma once
// The drawing-tree leaf of one line of plain text in one font style: a
// string anchored at a point, placed by a horizontal and a vertical
// alignment, optionally turned about the anchor, and optionally with
// simple scripts: "^" starts a superscript and "_" a subscript of one
// character or of a braced run. It parses no other markup; symbol names
// ("\alpha", "\infty", "\euro") are replaced by substituteSymbols, which
// callers apply before they make a node.
//
// Horizontal alignment: 0 Left, 1 Right, 2 Center, 3 Justified, 4 Natural
// (only Right and Center move the text). Vertical alignment: 0 Top (the
// cap-height line on the anchor), 1 Center (the middle of the capitals), 2
// Bottom, 3 Top Letters, 4 Center Letters, 5 Top Numbers, 6 Center
// Numbers (the last five put the baseline on the anchor).
//
// All measuring and drawing of plain text nodes is serialised by one
// process-wide lock, VQGlobalTextDrawingLock().
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

std::mutex& VQGlobalTextDrawingLock();

class VQDrawingText : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingText>;

    static Ptr stringAtPoint(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style,
                             int64_t alignment, int32_t vAlignment, double rotation = 0);
    // A node drawn with the attributes as they are (no style).
    static Ptr stringAtPoint(const std::string& text, _Point2D point, const VQTextAttributes& attributes,
                             int64_t alignment, int32_t vAlignment);
    VQDrawingText(std::string text, _Point2D point, VQDrawingStyleFont::Ptr style, int64_t alignment,
                  int32_t vAlignment, double rotation);
    std::string className() const override { return "VQDrawingText"; }
    // Interprets "^" and "_" from now on (there is no way back).
    void shouldDrawSubSuperScript() { drawSubscriptSuperscript_ = true; }

    // Creates the lock and the symbol table (once; later calls do nothing).
    static void initialize();
    // Symbol names replaced by their characters (longer names first, so
    // that "\infty" is not read as "\in" followed by "fty").
    static std::string substituteSymbols(const std::string& text);
    static const std::vector<std::string>& replacementNames();
    // The size of the line, with the scripts interpreted when asked.
    static _Point2D sizeOfDrawingFor(const std::string& text, const VQTextAttributes& attributes,
                                     const VQTextAttributes& subAttributes, bool drawSubscript);
    // Scripts always interpreted.
    static _Point2D sizeOfString(const std::string& text, const VQDrawingStyleFont& style);

    const std::string& whichString() const { return whichString_; }
    _Point2D whereToDraw() const { return whereToDraw_; }
    int64_t alignment() const { return alignment_; }
    int32_t vAlignment() const { return vAlignment_; }
    double rotation() const { return rotation_; }
    bool drawsSubSuperScript() const { return drawSubscriptSuperscript_; }
    const VQDrawingStyleFont::Ptr& style() const { return style_; }

    // The measured size (cached).
    _Point2D sizeOfDrawing() const;
    VQRect boundingRect() const;
    VQRect computeBoundingRectangle() const override { return boundingRect(); }
    void drawToCurrentContext(VQDrawingContext& context) const override;
    // A plain text is never hit (and asking is no fault).
    bool hitTestForPointScale(_Point2D, double) const override { return false; }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double factor) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    bool containsTransparency() const override;
    int64_t memoryUsed() const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    std::string textDescription() const override { return labelled("Text " + whichString_); }

    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file = nullptr);
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    struct Placement {
        double x = 0, y = 0;  // the line box's lower-left corner
    };
    // Each with the global lock held.
    void fillAttributes() const;
    _Point2D sizeOfDrawingLocked() const;
    Placement placement() const;
    bool interpretsScripts() const;
    Ptr derived(_Point2D point, VQDrawingStyleFont::Ptr style) const;

    VQDrawingStyleFont::Ptr style_;
    std::string whichString_;
    _Point2D whereToDraw_;
    int64_t alignment_;
    int32_t vAlignment_;
    mutable std::optional<VQTextAttributes> theAttributes_;
    mutable std::optional<VQTextAttributes> subsuperAttributes_;
    double rotation_;
    bool drawSubscriptSuperscript_ = false;
    mutable _Point2D drawingSize_{-1, -1};
};
