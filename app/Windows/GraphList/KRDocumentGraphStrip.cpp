/*
 * Joins a document's graph list view to a scroll view and keeps the two in step with the document.
 * A change to the list's content or order reloads the list, while selection, picture and redraw
 * notices walk the list's subviews and act on those that are thumbnails, passing by the others. A
 * lookup installed for the document finds an entry's view by its serial number for as long as the
 * strip lives.
 */
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Settings/InputControllers/KRDocumentStripViews.h"
#include "platform/UI/ScrollView.h"

KRDocumentGraphStrip::KRDocumentGraphStrip(AmbrelDocument& document)
    : document_(document),
      list_(std::make_shared<KRViewOfGraphsList>()),
      scroll_(std::make_shared<platform::ScrollView>()) {
    list_->setDocument(&document_);
    scroll_->setDocumentView(list_);
    notices_.follow(&document_);
    KRViewOfGraphsList* list = list_.get();
    // The lookup holds a bare pointer to the list, not a share in it, so it must not outlive this
    // object; the destructor uninstalls it.
    KRDocumentStripViews::install(&document_, [list](int64_t serial) -> platform::View* {
        for (const auto& view : list->subviews())
            if (DataDocumentDrawingProtocol* entry = list->entryForView(view.get());
                entry && entry->serialNumber() == serial)
                return view.get();
        return nullptr;
    });
    updateListOfGraphs();
}

KRDocumentGraphStrip::~KRDocumentGraphStrip() {
    KRDocumentStripViews::install(&document_, nullptr);
    scroll_->removeFromSuperview();
}

void KRDocumentGraphStrip::placeIn(platform::View& area) {
    // Its clip view fills it, as the screen tiles it: presses find the thumbnails.
    scroll_->setFrameOrigin({0, 0});
    scroll_->setContentSize(area.width(), area.height());
    scroll_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    area.addSubview(scroll_);
}

void KRDocumentGraphStrip::setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue) {
    list_->setQueueForThumbnails(std::move(queue));
}

void KRDocumentGraphStrip::updateListOfGraphs() {
    list_->reloadFromDocument();
    // A reload can bring in thumbnails that never got the stop notice, so the document's standing
    // state is applied to them again.
    if (document_.thumbnailRedrawStopped()) stopThumbnailRedraw();
}

void KRDocumentGraphStrip::stopThumbnailRedraw() {
    for (const auto& view : list_->subviews())
        if (auto* thumbnail = dynamic_cast<KRViewOfGraph*>(view.get())) thumbnail->stopAllDrawing();
}

void KRDocumentGraphStrip::startThumbnailRedraw() {
    for (const auto& view : list_->subviews())
        if (auto* thumbnail = dynamic_cast<KRViewOfGraph*>(view.get())) thumbnail->startDrawing();
}

void KRDocumentGraphStrip::updateViewIfNeeded() {
    // The current graph may have changed (selection) or been edited (picture);
    // a change event that left it as it was asks for no new picture.
    DataDocumentDrawing* current = document_.currentGraph();
    for (const auto& view : list_->subviews())
        if (auto* thumbnail = dynamic_cast<KRViewOfGraph*>(view.get())) {
            // Runs for each thumbnail, so the one that was current before loses its selection;
            // with no current graph all are deselected.
            thumbnail->setSelected(current && thumbnail->forDrawing() == current);
            if (current && thumbnail->forDrawing() == current && thumbnail->pictureMayBeStale())
                thumbnail->updateGraphic();
        }
}
