#pragma once
// What the command tests of every family draw with and read back: drawing
// informations that map a data window onto a 400 x 300 region, the nodes of
// a drawing tree, the points of a plot and the colour of a rendered graph at
// a data point.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingTextRun.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace command_test {

// Data x in [x0, x1] and y in [y0, y1] drawn linearly onto a 400 x 300 region at the origin.
std::shared_ptr<VQ1DAdezDrawingInfo> linearInfo(double x0, double x1, double y0, double y1, bool screen = true);

// The same window drawn to the screen, each axis linear or logarithmic.
std::shared_ptr<VQ1DAdezDrawingInfo> windowInfo(double x0, double x1, double y0, double y1, bool xLinear = true,
                                                bool yLinear = true);

// Data [x0, x1] x [y0, y1] onto the region (0, 0, 100, 100).
std::shared_ptr<VQ1DAdezDrawingInfo> squareInfo(double x0, double x1, double y0, double y1);

// Every node of the tree of type T, depth first; a run of labels stands for its text nodes.
template <class T>
std::vector<std::shared_ptr<T>> nodesOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<T>> out;
    std::function<void(const VQDrawingBasic::Ptr&)> walk = [&](const VQDrawingBasic::Ptr& n) {
        if (auto t = std::dynamic_pointer_cast<T>(n)) out.push_back(t);
        if (auto run = std::dynamic_pointer_cast<VQDrawingTextRun>(n)) walk(run->expanded());
        if (auto g = std::dynamic_pointer_cast<VQDrawingGroup>(n))
            for (const auto& c : g->children()) walk(c);
    };
    walk(node);
    return out;
}

// The x and f values of a curve, headers left out.
struct Points {
    std::vector<double> x, f;
};
Points pointsOf(const VQContainerPlot1D& curve);

// The RGB of a rendered graph at the data point (x, y), with the drawing
// information the graph was drawn with (drawing y grows upwards, pixels down).
template <class Info>
std::array<int, 3> pixelAtData(const platform::BitmapImage& png, const Info& drawn, double x, double y, int height) {
    uint8_t px[4];
    png.rgbaAt(static_cast<int>(drawn.transformX(x)), static_cast<int>(height - drawn.transformY(y)), px);
    return std::array<int, 3>{px[0], px[1], px[2]};
}

}  // namespace command_test
