#pragma once
// The strip of a document's graphs: a thumbnail per graph shown, the row of
// each group marker between them, thin coloured bands under the thumbnails
// of each group, and the add-graph button, always the last subview. It
// carries out drops of graphs and group markers of its own document (moves,
// copies with the Option key) and draws the drop line while a drag hovers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQColor.h"

class AmbrelDocument;
class DataDocumentDrawingProtocol;
class DataDocumentDrawing;
class KRGraphGroupOpen;
class KRPresentedGraph;
class KRThumbnailQueue;
class KRViewOfGraph;

class KRViewOfGraphsList : public platform::View {
public:
    // A group band: from Start to End (horizontal positions) at nesting Depth.
    struct Band {
        double start = 0, end = 0;
        VQColor color;
        int depth = 1;
    };
    static constexpr double kThumbnailWidth = 120;
    static constexpr double kThumbnailHeight = 90;
    // A group's close row and the add button; a group's open row is as wide as its name asks.
    static constexpr double kMarkerWidth = 24;

    KRViewOfGraphsList();
    static bool isCompatibleWithResponsiveScrolling() { return false; }

    void setDocument(AmbrelDocument* document) { document_ = document; }
    AmbrelDocument* document() const { return document_; }
    void setBackgroundColors(std::vector<Band> bands) { backgroundColors_ = std::move(bands); }
    const std::vector<Band>& backgroundColors() const { return backgroundColors_; }
    // Clears the drop line and registers the types (none: nothing).
    void setAcceptableDraggedTypes(const std::vector<std::string>& types);
    // Where the thumbnails of the strip render their bitmaps.
    void setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue);
    // What presentations show for each thumbnail's graph.
    void setPresentedGraphSource(std::function<KRPresentedGraph*(DataDocumentDrawing&)> source);

    // Lays the document's list out: a thumbnail per graph shown (kept by
    // serial number across rebuilds), each marker's row, the bands and the
    // add-graph button; the current graph's thumbnail is selected and
    // every thumbnail checks whether its graph's size changed. Registers
    // "KRSingleGraph-<document serial>".
    void reloadFromDocument();
    // The thumbnail of a graph (by the graph's serial number), when the strip shows it.
    std::shared_ptr<KRViewOfGraph> thumbnailForSerial(int64_t serial) const;
    const std::shared_ptr<platform::View>& addGraphButton() const { return addButton_; }

    // ---- the drop line ----
    int64_t drawIndex() const { return drawIndex_; }
    double drawLineAt() const { return drawLineAt_; }
    void drawDragLineForView(double x, const platform::View* source);
    // The position in the document's list that a drop at the index means.
    int64_t dragPositionFor(int64_t index) const;

    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // The list entry a subview of the strip stands for (a graph's thumbnail
    // or a marker's row); none for the add-graph button or a foreign view.
    DataDocumentDrawingProtocol* entryForView(const platform::View* view) const;

    // The group whose row's drop box lies under the point (the strip's
    // coordinates), and the one a drag is over now; none elsewhere.
    KRGraphGroupOpen* groupBoxAt(platform::GraphicsPoint point) const;
    KRGraphGroupOpen* dragOverGroup() const { return boxTarget_; }

private:
    void clearLine();
    // A drag at the point: over a group's drop box it highlights the box,
    // elsewhere it draws the drop line.
    void followDrag(platform::GraphicsPoint point, const platform::View* source);
    void leaveGroupBox();
    void dropMarker(DataDocumentDrawingProtocol* marker, const platform::View* dragged, bool copy);
    // Whether a group closer may move from i to the drop position.
    bool closerMayMove(int64_t i, int64_t to) const;

    AmbrelDocument* document_ = nullptr;
    int64_t drawIndex_ = -1;
    double drawLineAt_ = -1;
    KRGraphGroupOpen* boxTarget_ = nullptr;
    std::vector<Band> backgroundColors_;
    std::shared_ptr<KRThumbnailQueue> queue_;
    std::function<KRPresentedGraph*(DataDocumentDrawing&)> presentedSource_;
    std::map<int64_t, std::shared_ptr<KRViewOfGraph>> thumbnails_;
    std::shared_ptr<platform::View> addButton_;
};
