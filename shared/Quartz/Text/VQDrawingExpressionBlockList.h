#pragma once
// Blocks set side by side on one baseline. A colour or font switch in the
// list applies to the blocks after it in the same list only.
#include <vector>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockList : public VQDrawingExpressionBlock {
public:
    static Ptr createWithList(std::vector<Ptr> blocks) {
        return std::make_shared<VQDrawingExpressionBlockList>(std::move(blocks));
    }
    explicit VQDrawingExpressionBlockList(std::vector<Ptr> blocks) : blocks_(std::move(blocks)) {}
    std::string className() const override { return "VQDrawingExpressionBlockList"; }

    const std::vector<Ptr>& listOfExpressionBlocks() const { return blocks_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    bool hitCheck(_Point2D p, double scale) const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override;

private:
    std::vector<Ptr> blocks_;
};
