#pragma once
// A text anchored at a point of the scene, with its alignment, a 2D offset,
// a rotation and whether it is hidden behind what lies in front. It has no
// stored form and draws nothing yet; its bounds are its position alone.
#include <array>
#include <cstdint>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQGLDrawString : public VQGLDrawObject {
public:
    using Float3 = std::array<float, 3>;

    Float3 position() const { return position_; }
    bool depthCheck() const { return depthCheck_; }
    const std::string& string() const { return string_; }
    int64_t horizontalAlignment() const { return horizontalAlignment_; }
    _Point2D offset() const { return offset_; }
    float rotation() const { return rotation_; }
    bool drawSubSuperscripts() const { return drawSubSuperscripts_; }
    // The box of zero extent at the position.
    VQBoundingBox3D computeBoundingBox() override;
    VQBoundingBox3D boundingBox() override { return computeBoundingBox(); }
    std::string debugDescription() const override { return "VQGLDrawString"; }

private:
    Float3 position_{0, 0, 0};
    std::string string_;
    int64_t horizontalAlignment_ = 0;
    _Point2D offset_{0, 0};
    float rotation_ = 0;
    bool drawSubSuperscripts_ = false;
    bool depthCheck_ = false;
};
