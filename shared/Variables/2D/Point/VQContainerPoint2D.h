#pragma once
// A point of the plane as a container value, the form in which settings
// hand a position to drawing commands.
#include <memory>
#include <string>

#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerPoint2D : public VQContainer {
public:
    VQContainerPoint2D(double x, double y) : x_(x), y_(y) {}
    static std::shared_ptr<VQContainerPoint2D> pointXY(double x, double y) {
        return std::make_shared<VQContainerPoint2D>(x, y);
    }

    double x() const { return x_; }
    double y() const { return y_; }

    std::string className() const override { return "VQContainerPoint2D"; }
    int64_t memoryUsed() const override { return static_cast<int64_t>(sizeof(*this)); }
    bool isEqualTo(const VQContainer& other) const override;

private:
    const double x_, y_;
};
