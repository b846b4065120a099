#pragma once
// A command whose points other commands take (the points command and the line
// plot: a region's mask rows read them): the points as the command holds them
// for drawing.
#include <memory>

class VQContainerPointCollection2D;

class KRPointListSource {
public:
    virtual ~KRPointListSource() = default;
    // None while the command has no points.
    virtual std::shared_ptr<VQContainerPointCollection2D> pointList() = 0;
};
