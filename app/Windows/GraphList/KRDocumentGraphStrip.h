#pragma once
// The strip of graphs a document window shows along its top: the graph
// list view in a scroll view that fills the window's strip area. It lays the
// list out again whenever the document rebuilds or reorders its list, moves
// the selection with the current graph and has the current graph's picture
// made again after a change. While it is shown, the document's reference
// menus find its thumbnails and group rows (KRDocumentStripViews).
#include <memory>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

namespace platform {
class ScrollView;
class View;
}
class AmbrelDocument;
class KRThumbnailQueue;
class KRViewOfGraphsList;

class KRDocumentGraphStrip : public KRDocumentListener {
public:
    explicit KRDocumentGraphStrip(AmbrelDocument& document);
    ~KRDocumentGraphStrip() override;
    KRDocumentGraphStrip(const KRDocumentGraphStrip&) = delete;
    KRDocumentGraphStrip& operator=(const KRDocumentGraphStrip&) = delete;

    // The scroll view fills the area and follows its width.
    void placeIn(platform::View& area);
    KRViewOfGraphsList& graphsList() { return *list_; }
    platform::ScrollView& scrollView() { return *scroll_; }
    void setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue);

    void updateListOfGraphs() override;
    void graphsWereReordered() override { updateListOfGraphs(); }
    // A group's row is as wide as its name: the strip is laid out again.
    void groupNameChanged(int64_t, const std::string&) override { updateListOfGraphs(); }
    void updateViewIfNeeded() override;
    // Every thumbnail stops (starts) drawing; a thumbnail laid out while the
    // document has the redraw stopped starts stopped.
    void stopThumbnailRedraw() override;
    void startThumbnailRedraw() override;

private:
    AmbrelDocument& document_;
    std::shared_ptr<KRViewOfGraphsList> list_;
    std::shared_ptr<platform::ScrollView> scroll_;
    KRNoticeFollowing notices_{this,
                               {KRDocumentNotice::UpdateListOfGraphs, KRDocumentNotice::GraphsWereReordered,
                                KRDocumentNotice::GroupNameChanged, KRDocumentNotice::UpdateViewIfNeeded,
                                KRDocumentNotice::StopThumbnailRedraw, KRDocumentNotice::StartThumbnailRedraw}};
};
