/*
 * Adapts a strip thumbnail to the interface the graph selector works with, mostly by forwarding to
 * the KRViewOfGraph it owns. The selector gets two functions through registerWithGraphSelector:
 * one makes a thumbnail for a graph, the other turns the selector's bands into those of the list
 * view. Clicks come back through the delegate call and end in the function given at construction.
 */
#include "app/Windows/GraphList/KRGraphSelectorThumbnail.h"

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"

namespace {
// A local static is made at the first call, so the queue can be set at any point of start-up.
// Thumbnails made earlier keep the queue they have.
std::shared_ptr<KRThumbnailQueue>& queueForThumbnails() {
    static std::shared_ptr<KRThumbnailQueue> queue;
    return queue;
}
}  // namespace

void KRGraphSelectorThumbnail::setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue) {
    queueForThumbnails() = std::move(queue);
}

KRGraphSelectorThumbnail::KRGraphSelectorThumbnail(DataDocumentDrawing& graph, std::function<void()> clicked)
    : thumbnail_(std::make_shared<KRViewOfGraph>()), view_(thumbnail_), clicked_(std::move(clicked)) {
    // With a delegate the thumbnail registers no drag types and reports its clicks.
    thumbnail_->setDelegate(this);
    // Handed over before the graph, so the queue is already in place when setDrawing runs.
    if (queueForThumbnails()) thumbnail_->setQueueForThumbnails(queueForThumbnails());
    thumbnail_->setDrawing(&graph);
}

KRGraphSelectorThumbnail::~KRGraphSelectorThumbnail() {
    // The view is shared through thumbnailView and may outlive this object, so it must drop its
    // bare pointer to the delegate here.
    thumbnail_->setDelegate(nullptr);
    thumbnail_->setDrawing(nullptr);
}

KRGraphLink* KRGraphSelectorThumbnail::graph() const { return thumbnail_->forDrawing(); }

platform::GraphicsSize KRGraphSelectorThumbnail::drawingSize() const {
    const DataDocumentDrawing* graph = thumbnail_->forDrawing();
    if (!graph) return {0, 0};
    const auto [w, h] = graph->drawingViewSize();
    return {w, h};
}

std::shared_ptr<VQDrawingGroup> KRGraphSelectorThumbnail::contentForThumbnail(double width, double height) {
    std::optional<VQDrawingGroup::Ptr> content = thumbnail_->contentForThumbnail(KRSize{width, height});
    // No content and an empty content pointer both reach the caller as null.
    return content ? *content : nullptr;
}

void KRGraphSelectorThumbnail::clickedOnGraphView(KRViewOfGraph&) {
    if (clicked_) clicked_();
}

void KRGraphSelectorThumbnail::registerWithGraphSelector() {
    KRGraphStripParts parts;
    parts.makeThumbnail = [](KRGraphLink& graph, std::function<void()> clicked) -> std::unique_ptr<KRGraphThumbnail> {
        auto* drawing = dynamic_cast<DataDocumentDrawing*>(&graph);
        // A graph of another class gets no thumbnail, so the caller has to expect null.
        if (!drawing) return nullptr;
        return std::make_unique<KRGraphSelectorThumbnail>(*drawing, std::move(clicked));
    };
    parts.setBands = [](platform::View& strip, const std::vector<KRGraphStripBand>& bands) {
        auto* list = dynamic_cast<KRViewOfGraphsList*>(&strip);
        if (!list) return;
        std::vector<KRViewOfGraphsList::Band> shown;
        for (const KRGraphStripBand& b : bands)
            shown.push_back({b.start, b.end, VQColor::rgb(b.color.red, b.color.green, b.color.blue, b.color.alpha), b.depth});
        list->setBackgroundColors(std::move(shown));
    };
    KRGraphSelectorController::setStripParts(std::move(parts));
}
