#include "shared/Quartz/Text/VQDrawingExpressionBlockList.h"

#include <algorithm>

#include "shared/Quartz/Text/VQTextRendering.h"

void VQDrawingExpressionBlockList::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    VQDrawingStyleFont::Ptr s = style;
    for (const auto& block : blocks_) {
        s = block->changeFontStyle(s);
        block->prepareForFontStyle(s);
    }
    double M = 0;
    for (const auto& block : blocks_) M = std::max(M, block->baseLine());
    double x = 0, top = 0;
    for (const auto& block : blocks_) {
        const VQRect& f = block->frame();
        block->shiftBy(x - f.x, M - block->baseLine() - f.y);
        x += f.width;
        top = std::max(top, block->frame().y + block->frame().height);
    }
    frame_ = VQRect{0, 0, x, top};
    platform::GraphicsFont::Ptr font = style ? VQTextLayoutFont(*style) : nullptr;
    setMetricsFromFont(font.get(), M, false);
}

void VQDrawingExpressionBlockList::shiftBy(double dx, double dy) {
    VQDrawingExpressionBlock::shiftBy(dx, dy);
    for (const auto& block : blocks_) block->shiftBy(dx, dy);
}

void VQDrawingExpressionBlockList::stripColorChanges(const std::optional<VQColor>& color) {
    for (const auto& block : blocks_) block->stripColorChanges(color);
}

bool VQDrawingExpressionBlockList::hitCheck(_Point2D p, double scale) const {
    return std::any_of(blocks_.begin(), blocks_.end(), [&](const Ptr& b) { return b->hitCheck(p, scale); });
}

void VQDrawingExpressionBlockList::drawToContext(VQDrawingContext& context, bool outlineOnly) const {
    for (const auto& block : blocks_) block->drawToContext(context, outlineOnly);
}

void VQDrawingExpressionBlockList::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                  VQSVGInfo& info) const {
    std::string current = indent;
    int opened = 0;
    for (const auto& block : blocks_) {
        block->addToSVGStream(stream, current, H, info);
        if (block->opensSVGGroup()) {
            current += "  ";
            ++opened;
        }
    }
    for (; opened > 0; --opened) {
        current.resize(current.size() - 2);
        stream += current + "</g>\n";
    }
}

std::string VQDrawingExpressionBlockList::description() const {
    std::string s = "List = \n";
    for (const auto& block : blocks_) s += block->description() + "\n";
    return s;
}
