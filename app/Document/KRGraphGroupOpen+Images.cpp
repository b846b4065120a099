// The pictures of the graph group markers: the disclosure button with the
// group's graph count, and what a dragged marker shows. The pictures are
// drawing groups, so they stay sharp at every scale they are drawn at.
#include <map>

#include "app/Document/KRGraphListEntry.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {
constexpr double kWidth = 32, kHeight = 20;
constexpr double kControlFontSize = 11;
const VQColor kControlText = VQColor::rgb(0, 0, 0, 1);
const VQColor kMarkerGrey = VQColor::rgb(0.45, 0.45, 0.45, 1);
const VQColor kClosedTag = VQColor::rgb(0.78, 0.78, 0.78, 1);

std::shared_ptr<VQDrawingPathBezier> filledPolygon(std::initializer_list<_Point2D> corners, const VQColor& color) {
    VQBezierPath path;
    bool first = true;
    for (const _Point2D& p : corners) {
        if (first)
            path.path.moveTo(p.x, p.y);
        else
            path.path.lineTo(p.x, p.y);
        first = false;
    }
    path.path.closeSubpath();
    auto node = VQDrawingPathBezier::withPath(path);
    if (node) node->setFillStyle(VQDrawingStyleCurve::fillWithColor(color));
    return node;
}

// The count centred on its capitals at (12, 10). Open, the disclosure
// triangle points down in the right part; closed, the count stands on a
// pale tag pointing right, all of it inside the part of the picture a
// press opens the group by (x below 24). The drawing's y axis points up.
std::shared_ptr<VQDrawingGroup> buttonImage(bool open, int32_t count) {
    auto group = VQDrawingGroup::create();
    if (open)
        group->addObject(filledPolygon({{21, 13}, {29, 13}, {25, 7}}, kMarkerGrey));
    else
        group->addObject(filledPolygon({{1, 3}, {17, 3}, {23, 10}, {17, 17}, {1, 17}}, kClosedTag));
    auto style = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(kControlFontSize), kControlText);
    if (auto text = VQDrawingExpressionText::rawStringAtPoint(std::to_string(count), {12, 10}, style, 2, 1))
        group->addObject(text);
    group->setGroupFrame(VQRect{0, 0, kWidth, kHeight});
    return group;
}

std::shared_ptr<VQDrawingGroup> cached(std::map<int32_t, std::shared_ptr<VQDrawingGroup>>& cache, bool open,
                                       int32_t count) {
    std::shared_ptr<VQDrawingGroup>& image = cache[count];
    if (!image) image = buttonImage(open, count);
    return image;
}
}  // namespace

std::shared_ptr<VQDrawingGroup> KRGraphGroupOpen::openImageForCount(int32_t count) {
    static std::map<int32_t, std::shared_ptr<VQDrawingGroup>> images;
    return cached(images, true, count);
}

std::shared_ptr<VQDrawingGroup> KRGraphGroupOpen::closedImageForCount(int32_t count) {
    static std::map<int32_t, std::shared_ptr<VQDrawingGroup>> images;
    return cached(images, false, count);
}

std::shared_ptr<VQDrawingGroup> KRGraphGroupOpen::imageForButton() const {
    return open_ ? openImageForCount(count_) : closedImageForCount(count_);
}

KRGraphGroupDragImage KRGraphGroupClose::dragImage() {
    static const std::shared_ptr<VQDrawingGroup> image = [] {
        auto group = VQDrawingGroup::create();
        // A closing bracket: "]" drawn as a filled outline.
        group->addObject(filledPolygon({{14, 2}, {20, 2}, {20, 18}, {14, 18}, {14, 16}, {18, 16}, {18, 4}, {14, 4}},
                                       kMarkerGrey));
        group->setGroupFrame(VQRect{0, 0, kWidth, kHeight});
        return group;
    }();
    return {image, {17, 3}};
}
