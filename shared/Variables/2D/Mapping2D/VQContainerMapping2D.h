#pragma once
// The base of mappings that map a whole point collection at once (the
// map2D operations of point collections and paths forward to it). The base
// itself maps nothing.
#include <memory>

#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerPointCollection2D;

class VQContainerMapping2D : public VQContainer {
public:
    std::string className() const override { return "VQContainerMapping2D"; }
    // One point for each point given; none from the base (after a message).
    virtual std::shared_ptr<VQContainerPointCollection2D> mapPoints(
        const std::shared_ptr<VQContainerPointCollection2D>& points) const;
};
