#pragma once
// A document of Cartesian graphs whose graph list the style sheet and the
// canvas can walk, and the drawing information of an axis pair mapping
// data to drawing units linearly.
#include <memory>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace style_test {

class StyleDocument : public graph_test::GraphDocument {
public:
    int64_t numberOfGraphs() const override { return static_cast<int64_t>(graphs.size()); }
    int64_t numberOfGraphsWithCanvas() const override { return static_cast<int64_t>(graphs.size()); }
};

struct GraphFixture {
    StyleDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    KRStyleSettingsGraph& style() const { return *dynamic_cast<KRStyleSettingsGraph*>(graph->styleSettingsCommand()); }
    KRCanvasSettingsGraph& canvas() const {
        return *dynamic_cast<KRCanvasSettingsGraph*>(graph->canvasSettingsCommand());
    }
    void setAxisFont(double size) {
        // A font of its own (choice 10) instead of the main font.
        platform::PropertyList font = platform::PropertyList::dictionary();
        font.set("Font", platform::PropertyList::integer(10));
        font.set("Name", platform::PropertyList::string("Helvetica"));
        font.set("Size", platform::PropertyList::real(size));
        style().objectWithName("Axis Font Style")->setFromPropertyList(font);
    }
    void set(const std::string& key, int64_t tag) {
        style().objectWithName(key)->setFromPropertyList(platform::PropertyList::integer(tag));
    }
};

// Data x maps to drawing x·kx + ox (likewise y) over the graph region g;
// the draw region is the region grown by 50 on every side.
inline std::shared_ptr<VQ1DAdezDrawingInfo> linearInfo(const VQRect& g, double kx = 1, double ox = 0, double ky = 1,
                                                       double oy = 0) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    // d = (v + s)·k, so s = o / k.
    info->setXLinearShiftScale(ox / kx, kx);
    info->setYLinearShiftScale(oy / ky, ky);
    info->setGraphRegion(g);
    info->setDrawRegion(VQRect{g.x - 50, g.y - 50, g.width + 100, g.height + 100});
    info->setPrepareForScale(1);
    return info;
}

}  // namespace style_test
