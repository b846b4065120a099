#pragma once
// What a graph asks of the command kind that shows a picture when files,
// pictures or other graphs are dropped or pasted on it: the graph makes the
// kind through the command registry and speaks to it through this only.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "shared/Classes/PointRecords.h"

namespace platform {
class BitmapImage;
class Pasteboard;
}
class DataDocumentDrawing;
class VQ1DAdezDrawingInfo;

class KRPictureCommand {
public:
    virtual ~KRPictureCommand() = default;

    virtual void setImageFromFile(const std::optional<std::filesystem::path>& path) = 0;
    // A bitmap handed over by the embedding interface; none clears the picture.
    virtual void setImageFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap) = 0;
    // False when the pasteboard holds no picture the command can show.
    virtual bool setImageFromPasteboard(const platform::Pasteboard& pasteboard) = 0;
    // Shows the graph (without undo), as for a graph dropped on another.
    virtual void setGraphAtConstruction(DataDocumentDrawing* graph) = 0;
    // Places the picture at a point of the graph (pixels), on the axes of the cell it falls in.
    virtual bool positionAtDropPoint(_Point2D point, const std::vector<std::shared_ptr<VQ1DAdezDrawingInfo>>& cells) = 0;
    // The graph the picture shows; none when it shows anything else.
    virtual const DataDocumentDrawing* shownGraph() const = 0;

    // Whether a graph shows the other through its pictures of graphs,
    // directly or through the graphs those show.
    static bool graphShowsGraph(const DataDocumentDrawing* from, const DataDocumentDrawing* sought);
};
