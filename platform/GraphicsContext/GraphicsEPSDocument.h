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

class GraphicsEPSDocument {
public:
    // None for bytes that are not EPS, or without a usable bounding box.
    static std::shared_ptr<const GraphicsEPSDocument> fromData(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& data() const { return bytes_; }
    // The bounding box in points: its lower left corner and its size.
    const GraphicsRect& boundingBox() const { return bounds_; }

private:
    GraphicsEPSDocument(std::vector<uint8_t> bytes, GraphicsRect bounds)
        : bytes_(std::move(bytes)), bounds_(bounds) {}

    std::vector<uint8_t> bytes_;
    GraphicsRect bounds_;
};

}  // namespace platform
