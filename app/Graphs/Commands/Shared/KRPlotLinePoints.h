#pragma once
// The points of a built plot line, one per point of the line (x, f): what the
// line plot and the polar plot draw their markers at and hand to the commands
// that take their points. None for no line, an empty collection for a line
// without points.
#include <memory>

class VQContainerPlot1D;
class VQContainerPointCollection2D;

std::shared_ptr<VQContainerPointCollection2D> KRPlotLinePoints(const std::shared_ptr<VQContainerPlot1D>& plot);
