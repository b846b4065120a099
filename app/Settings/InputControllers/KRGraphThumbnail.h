#pragma once
// What the graph selector's strip needs of a graph's thumbnail and of the
// strip view. The thumbnails and the strip are views of the graph list, a
// module above the settings; it hands them down through the maker set here
// at start-up. Without a maker the strip shows the group headers and ends only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Geometry.h"

namespace platform {
class View;
}
class KRGraphLink;
class VQDrawingGroup;

class KRGraphThumbnail {
public:
    virtual ~KRGraphThumbnail() = default;
    virtual const std::shared_ptr<platform::View>& thumbnailView() const = 0;
    virtual KRGraphLink* graph() const = 0;
    // The graph's serial number, by which a rebuilt strip keeps its thumbnail.
    virtual int64_t graphSerialNumber() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool selected() const = 0;
    // The picture is made again when the graph changed (updateGraphic) or its size did (checkForUpdate).
    virtual void updateGraphic() = 0;
    virtual void checkForUpdate() = 0;
    // The graph's drawing size (drawingViewSize).
    virtual platform::GraphicsSize drawingSize() const = 0;
    // The graph's drawing made for a size; none when it cannot be made.
    virtual std::shared_ptr<VQDrawingGroup> contentForThumbnail(double width, double height) = 0;
};

// A band drawn behind the thumbnails of an open group.
struct KRGraphStripBand {
    double start = 0, end = 0;
    int depth = 1;
    platform::GraphicsColor color;
};

struct KRGraphStripParts {
    // A thumbnail of the graph that reports a click through the callback.
    std::function<std::unique_ptr<KRGraphThumbnail>(KRGraphLink& graph, std::function<void()> clicked)> makeThumbnail;
    // Hands the strip view its bands.
    std::function<void(platform::View& strip, const std::vector<KRGraphStripBand>& bands)> setBands;
};
