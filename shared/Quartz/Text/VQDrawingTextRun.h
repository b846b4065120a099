#pragma once
// Many one-line labels in one style as one node: what the text nodes of
// plain labels (no markup, no line break, unrotated, no background) would
// draw, placed as they place themselves, without a node, a typeset tree and
// a drawing pass of each. Tens of thousands of point labels are made and
// drawn in a fraction of the time. Everything but measuring and drawing
// (derived trees, SVG, the drawing description) goes through the text
// nodes the labels stand for.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class VQDrawingGroup;

class VQDrawingTextRun : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingTextRun>;

    // None without a font to draw with.
    static Ptr createWithStyle(VQDrawingStyleFont::Ptr style);
    explicit VQDrawingTextRun(VQDrawingStyleFont::Ptr style);
    std::string className() const override { return "VQDrawingTextRun"; }

    // The text placed at the point as a text node with these alignment
    // codes places it; false, with nothing added, for a text that needs a
    // node of its own (markup, a line break, characters other than
    // printable ASCII or that the font's first face lacks).
    bool addLabel(std::string_view text, _Point2D at, int64_t alignment, int32_t vAlignment);
    // The same in two steps, so that many labels can be measured at once
    // (on several threads: measuring reads only the run's font): the width
    // the run would measure, none for a text that needs a node of its own;
    // then the label with that width.
    std::optional<double> widthOf(std::string_view text) const;
    bool addMeasured(std::string_view text, _Point2D at, int64_t alignment, int32_t vAlignment,
                     std::optional<double> width);
    size_t count() const { return labels_.size(); }
    // Room for this many labels of this many bytes in all, made at once: a
    // run grown label by label copies itself into new memory again and again.
    void reserve(size_t labels, size_t bytes) {
        labels_.reserve(labels);
        bytes_.reserve(bytes);
    }
    const VQDrawingStyleFont::Ptr& style() const { return style_; }
    std::string textAt(size_t i) const { return bytes_.substr(labels_[i].offset, labels_[i].length); }
    // The labels as the text nodes they stand for, in order.
    std::shared_ptr<VQDrawingGroup> expanded() const;

    void drawToCurrentContext(VQDrawingContext& context) const override;
    void prepareToDraw(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    bool hitTestForPoint(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double) const override { return hitTestForPoint(p); }
    Ptr copyRun() const { return std::make_shared<VQDrawingTextRun>(*this); }
    VQDrawingBasic::Ptr copy() const override { return copyRun(); }
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    bool containsTransparency() const override { return style_->containsTransparency(); }
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr magnify(double factor) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    int64_t memoryUsed() const override;
    std::string textDescription() const override;

    VQDrawingTextRun(const VQDrawingTextRun& other)
        : VQDrawingElement(), style_(other.style_), font_(other.font_), base_(other.base_), cap_(other.cap_),
          height_(other.height_), bytes_(other.bytes_), labels_(other.labels_) {}

private:
    struct Label {
        size_t offset = 0, length = 0;
        _Point2D at{0, 0};
        double width = 0;
        int64_t alignment = 0;
        int32_t vAlignment = 1;
    };
    // The start of the label's baseline and its box, as its text node has them.
    _Point2D baselineOf(const Label& l) const;
    std::vector<platform::GraphicsContext::TextRunItem> items() const;
    VQRect frameOf(const Label& l) const;

    VQDrawingStyleFont::Ptr style_;
    platform::GraphicsFont::Ptr font_;
    double base_ = 0, cap_ = 0, height_ = 0;  // baseline above the box's bottom, cap height, box height
    std::string bytes_;
    std::vector<Label> labels_;
};
