#pragma once
// An Encapsulated PostScript document as an image representation: its
// bytes and the bounding box its header gives, so that a host can place it.
// Made only from bytes that begin as EPS ("%!PS-Adobe-n.n EPSF-n.n") and
// name a bounding box in their header comments ("%%BoundingBox:", the
// finer "%%HiResBoundingBox:" when both are there; "(atend)" looks in the
// trailer). The binary layout with a preview (a 30-byte header, then the
// PostScript) is read through its PostScript part. Drawing it is left to a
// PostScript interpreter.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

class BitmapImage;
class GraphicsContext;

class GraphicsEPSDocument {
public:
    // None for bytes that are not EPS, or without a usable bounding box.
    static std::shared_ptr<const GraphicsEPSDocument> fromData(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& data() const { return bytes_; }
    // The bounding box in points: its lower left corner and its size.
    const GraphicsRect& boundingBox() const { return bounds_; }
    // The PostScript itself (for the binary layout, its PostScript section).
    std::string_view postScript() const {
        return {reinterpret_cast<const char*>(bytes_.data()) + postScriptStart_, postScriptLength_};
    }

    struct RenderLimits {
        uint64_t addressBytes = uint64_t(1) << 30;  // beyond what this process already maps
        int seconds = 30;
    };
    // The limits children start with from now on (tests narrow them).
    static void setRenderLimits(const RenderLimits& limits);
    static RenderLimits renderLimits();

    // The bounding box drawn at `scale` pixels per point on a transparent
    // background: 8-bit RGBA, its size in points the box's, the box's lower
    // left corner at the picture's lower left. None, with the reason in
    // `error`, when the scale is not a positive number, the picture would
    // exceed BitmapImage::kMaxPixels or the PostScript could not be drawn.
    std::shared_ptr<BitmapImage> bitmap(double scale, std::string* error = nullptr) const;
    // The box drawn into the rectangle (user space of the context) as a
    // picture of as many pixels as the rectangle covers, given the page's
    // pixels per point (2 for a bitmap of twice the points); nothing when
    // it cannot be drawn.
    void draw(GraphicsContext& context, const GraphicsRect& rect, double pixelsPerPoint) const;

private:
    GraphicsEPSDocument(std::vector<uint8_t> bytes, GraphicsRect bounds, size_t psStart, size_t psLength)
        : bytes_(std::move(bytes)), bounds_(bounds), postScriptStart_(psStart), postScriptLength_(psLength) {}

    std::vector<uint8_t> bytes_;
    GraphicsRect bounds_;
    size_t postScriptStart_ = 0, postScriptLength_ = 0;
};

}  // namespace platform
