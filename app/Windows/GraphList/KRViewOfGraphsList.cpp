/*
 * Lays out a document's graphs and group markers as one horizontal strip and lets the user reorder
 * them by dragging. reloadFromDocument() rebuilds the subviews in document order with the add
 * button last, and the drag code relies on that order. While a drag moves, followDrag() records
 * its target either as a group's box in boxTarget_ or as a gap in drawIndex_ and drawLineAt_.
 * performDragOperation() turns that target into a document change, and drawRect() paints the group
 * bands and the drop line.
 */
#include "app/Windows/GraphList/KRViewOfGraphsList.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphGroupOpenBox.h"
#include "app/Document/KRGraphGroupRows.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/ScrollView.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {
constexpr const char* kCloserAlert = "Can't drag the group closer into a different group";
}

KRViewOfGraphsList::KRViewOfGraphsList() : addButton_(std::make_shared<platform::View>()) {}

void KRViewOfGraphsList::setAcceptableDraggedTypes(const std::vector<std::string>& types) {
    clearLine();
    if (types.empty())
        unregisterDraggedTypes();
    else
        registerForDraggedTypes(types);
}

// Passes the queue to the thumbnails on show; those made later receive it in reloadFromDocument().
void KRViewOfGraphsList::setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue) {
    queue_ = std::move(queue);
    for (auto& [serial, t] : thumbnails_) t->setQueueForThumbnails(queue_);
}

void KRViewOfGraphsList::setPresentedGraphSource(std::function<KRPresentedGraph*(DataDocumentDrawing&)> source) {
    presentedSource_ = std::move(source);
    for (auto& [serial, t] : thumbnails_) t->setPresentedGraphSource(presentedSource_);
}

// ---- layout ----

void KRViewOfGraphsList::reloadFromDocument() {
    leaveGroupBox();
    // Iterates over a copy, because removeFromSuperview() changes the list of subviews.
    for (const auto& v : std::vector<std::shared_ptr<platform::View>>(subviews())) v->removeFromSuperview();
    backgroundColors_.clear();
    if (!document_) return;
    // The type carries the document's serial number, for example KRSingleGraph-7, so the strip
    // registers only for drags marked with its own document.
    setAcceptableDraggedTypes({"KRSingleGraph-" + std::to_string(document_->serialNumber())});
    std::map<int64_t, std::shared_ptr<KRViewOfGraph>> kept;
    std::vector<double> openAt;
    double x = 0;
    const auto& list = document_->listOfAllGraphs();
    const DataDocumentDrawingProtocol* current = document_->currentEntry();
    for (size_t i = 0; i < list.size(); ++i) {
        DataDocumentDrawingProtocol* entry = list[i].get();
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry); graph && graph->drawing()) {
            const int64_t serial = graph->drawing()->serialNumber();
            std::shared_ptr<KRViewOfGraph>& t = kept[serial];
            auto old = thumbnails_.find(serial);
            // Reuses the view already made for this serial number, so a reload does not start
            // every thumbnail afresh. setDrawing() is called only when the view shows a different
            // drawing object.
            t = old != thumbnails_.end() ? old->second : std::make_shared<KRViewOfGraph>();
            if (t->forDrawing() != graph->drawing()) t->setDrawing(graph->drawing());
            if (queue_) t->setQueueForThumbnails(queue_);
            t->setPresentedGraphSource(presentedSource_);
            t->setFrame({x, 0, kThumbnailWidth, kThumbnailHeight});
            t->setSelected(entry == current);
            addSubview(t);
            t->updateTrackingAreas();
            t->checkForUpdate();
            x += kThumbnailWidth;
        } else if (auto* open = dynamic_cast<KRGraphGroupOpen*>(entry)) {
            // The row is as wide as its name asks, within the visible strip.
            const auto* row = dynamic_cast<const KRGraphGroupOpenRow*>(open->thumbnail().get());
            const double width = row ? row->widthForStrip(superview() ? superview()->width() : 0) : kMarkerWidth;
            open->thumbnail()->setFrame({x, 0, width, kThumbnailHeight});
            addSubview(open->thumbnail());
            openAt.push_back(x);
            x += width;
            if (!open->isOpen()) {
                // A closed group shows its opener only.
                int depth = 1;
                // Advances the outer loop's index to the matching closer, counting nested groups
                // on the way. For open, open, close, close the depth goes 1, 2, 1, 0, and the
                // outer loop resumes after the last one. If the closer is missing, i runs off the
                // end and the outer loop stops too.
                while (depth > 0 && ++i < list.size()) {
                    const std::string type = list[i]->entryType();
                    if (type == "Group Open") ++depth;
                    if (type == "Group Close") --depth;
                }
                // A closed group gets no band, so its start must not stay behind to be paired with
                // an outer group's closer.
                openAt.pop_back();
            }
        } else if (auto* close = dynamic_cast<KRGraphGroupClose*>(entry)) {
            close->thumbnail()->setFrame({x, 0, kMarkerWidth, kThumbnailHeight});
            addSubview(close->thumbnail());
            x += kMarkerWidth;
            // A closer without an opener gets its marker but no band. Otherwise the band runs from
            // the opener's left edge to the closer's right edge, with the depth taken before the
            // pop, so an outermost group has depth 1.
            if (!openAt.empty()) {
                backgroundColors_.push_back(
                    {openAt.back(), x, VQColor::rgb(0.3, 0.5, 0.9), static_cast<int>(openAt.size())});
                openAt.pop_back();
            }
        }
    }
    // Replacing the map drops the views of graphs that were deleted or now sit inside a closed
    // group.
    thumbnails_ = std::move(kept);
    addButton_->setFrame({x, 0, kMarkerWidth, kThumbnailHeight});
    addSubview(addButton_);
    setFrameSize(x + kMarkerWidth, kThumbnailHeight);
    setNeedsDisplay();
}

// Knows only graphs laid out by the last reload; a graph inside a closed group gives null.
std::shared_ptr<KRViewOfGraph> KRViewOfGraphsList::thumbnailForSerial(int64_t serial) const {
    auto it = thumbnails_.find(serial);
    return it == thumbnails_.end() ? nullptr : it->second;
}

// Maps a subview back to its document entry. Thumbnails are looked up through their drawing,
// markers by comparing view pointers. The add button matches neither and gives null, which callers
// read as the end of the strip.
DataDocumentDrawingProtocol* KRViewOfGraphsList::entryForView(const platform::View* view) const {
    if (!view || !document_) return nullptr;
    if (const auto* t = dynamic_cast<const KRViewOfGraph*>(view)) {
        if (!t->forDrawing()) return nullptr;
        auto at = document_->locationOfGraph(t->forDrawing());
        return at ? document_->graphNumber(*at) : nullptr;
    }
    for (const auto& e : document_->listOfAllGraphs()) {
        if (auto* open = dynamic_cast<KRGraphGroupOpen*>(e.get()); open && open->thumbnail().get() == view) return open;
        if (auto* close = dynamic_cast<KRGraphGroupClose*>(e.get()); close && close->thumbnail().get() == view)
            return close;
    }
    return nullptr;
}

// ---- the drop line ----

void KRViewOfGraphsList::drawDragLineForView(double x, const platform::View* source) {
    const auto& subs = subviews();
    const int64_t n = static_cast<int64_t>(subs.size());
    int64_t index = 0;
    double line = 2;
    bool found = false;
    // Stops before the last subview, the add button, so nothing can be dropped behind it.
    for (int64_t i = 0; i + 1 < n; ++i) {
        const platform::GraphicsRect f = subs[size_t(i)]->frame();
        if (f.x + f.width / 2 > x) {
            index = i;
            line = f.x + 2;
            found = true;
            break;
        }
    }
    if (!found && n > 1) {
        // Past every middle, the index is that of the add button, which dragPositionFor() turns
        // into the end of the document.
        index = n - 1;
        const platform::GraphicsRect f = subs[size_t(n - 2)]->frame();
        line = f.x + f.width + 2;
    }
    const DataDocumentDrawingProtocol* entry = entryForView(source);
    if (dynamic_cast<const KRViewOfGraph*>(source)) {
        // the index and line found
    } else if (dynamic_cast<const KRGraphGroupOpen*>(entry) || dynamic_cast<const KRGraphGroupClose*>(entry)) {
        line = index < n ? subs[size_t(index)]->frame().x + 2 : 2;
    } else {
        // A source that is neither a thumbnail nor a group marker leaves the previous line
        // untouched.
        return;
    }
    if (index != drawIndex_) {
        // The line is 2 wide and centred on its x, so a strip from 2 left to 3 right of it covers
        // it whole. Both the old and the new place need repainting.
        if (drawLineAt_ >= 0) setNeedsDisplayInRect({drawLineAt_ - 2, 0, 5, height()});
        setNeedsDisplayInRect({line - 2, 0, 5, height()});
    }
    drawIndex_ = index;
    drawLineAt_ = line;
}

// Converts a subview index to a position in the document's list. The two differ once a group is
// closed: with graph A, a closed group holding one graph, then graph B, B is subview 2 but list
// position 4, after the opener, the hidden graph and the closer.
int64_t KRViewOfGraphsList::dragPositionFor(int64_t index) const {
    if (index < 0) return 0;
    const int64_t end = document_ ? document_->numberOfGraphs() : 0;
    const auto& subs = subviews();
    if (!document_ || index >= static_cast<int64_t>(subs.size())) return end;
    const platform::View* view = subs[size_t(index)].get();
    if (const auto* t = dynamic_cast<const KRViewOfGraph*>(view)) {
        if (!t->forDrawing()) return end;
        return document_->locationOfGraph(t->forDrawing()).value_or(0);
    }
    const DataDocumentDrawingProtocol* entry = entryForView(view);
    if (!entry) return end;
    return document_->locationOfGraphOrGroup(entry).value_or(0);
}

void KRViewOfGraphsList::clearLine() {
    if (drawLineAt_ >= 0) setNeedsDisplayInRect({drawLineAt_ - 2, 0, 5, height()});
    // Here -1 means no line and no gap; a real line is at 2 or beyond.
    drawLineAt_ = -1;
    drawIndex_ = -1;
}

// Finds the group whose drop box contains the point, given in the strip's coordinates. Subtracting
// the row's origin brings it into the row's own coordinates, where dropBoxArea() is measured; the
// box's edges count as inside.
KRGraphGroupOpen* KRViewOfGraphsList::groupBoxAt(platform::GraphicsPoint point) const {
    for (const auto& view : subviews()) {
        const auto* row = dynamic_cast<const KRGraphGroupOpenRow*>(view.get());
        if (!row) continue;
        const platform::GraphicsRect box = row->dropBoxArea();
        const platform::GraphicsPoint p{point.x - row->frame().x, point.y - row->frame().y};
        if (p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height)
            return &row->marker();
    }
    return nullptr;
}

void KRViewOfGraphsList::leaveGroupBox() {
    if (!boxTarget_) return;
    boxTarget_->box().draggingExited();
    boxTarget_->thumbnail()->setNeedsDisplay();
    boxTarget_ = nullptr;
}

// Keeps the two kinds of target exclusive: over a group's box the line is cleared, elsewhere the
// line is drawn. The box hears of entering and leaving only when the target changes, not on each
// mouse move.
void KRViewOfGraphsList::followDrag(platform::GraphicsPoint point, const platform::View* source) {
    KRGraphGroupOpen* group = groupBoxAt(point);
    if (group != boxTarget_) {
        leaveGroupBox();
        if (group) {
            group->box().draggingEntered(entryForView(source));
            group->thumbnail()->setNeedsDisplay();
            boxTarget_ = group;
        }
    }
    if (boxTarget_)
        clearLine();
    else
        drawDragLineForView(point.x, source);
}

unsigned KRViewOfGraphsList::draggingEntered(platform::DraggingInfo& info) {
    followDrag(convertPointFromView(info.locationInWindow, nullptr), info.source);
    return platform::DragOperation::kGeneric;
}

unsigned KRViewOfGraphsList::draggingUpdated(platform::DraggingInfo& info) {
    platform::GraphicsPoint p = convertPointFromView(info.locationInWindow, nullptr);
    const platform::GraphicsRect visible = visibleRect();
    bool scrolled = false;
    if (visible.y > 0 && p.y < visible.y + 20)
        scrolled = scrollRectToVisible({p.x, p.y - 20, 10, 10});
    else if (visible.y + visible.height < height() && p.y > visible.y + visible.height - 20)
        scrolled = scrollRectToVisible({p.x, p.y + 20, 10, 10});
    // After scrolling, the same window location lies over a different point of the strip, so it is
    // converted again before the target is chosen.
    if (scrolled) p = convertPointFromView(info.locationInWindow, nullptr);
    followDrag(p, info.source);
    return (info.modifierFlags & platform::ModifierFlags::kOption) ? platform::DragOperation::kCopy
                                                                   : platform::DragOperation::kGeneric;
}

void KRViewOfGraphsList::draggingExited(platform::DraggingInfo&) {
    leaveGroupBox();
    clearLine();
}

// Carries out the drop at the target left by the last followDrag(): a group's box first, then a
// thumbnail or a marker at the gap. The target is cleared only after it has been used.
bool KRViewOfGraphsList::performDragOperation(platform::DraggingInfo& info) {
    if (!info.source || !document_) {
        setNeedsDisplay();
        clearLine();
        return false;
    }
    const bool copy = (info.modifierFlags & platform::ModifierFlags::kOption) != 0;
    // Keeps the group in a local, since leaveGroupBox() resets boxTarget_ before the drop is
    // handed on.
    if (KRGraphGroupOpen* group = boxTarget_) {
        // Onto a group's row: into the group, as its last entry.
        leaveGroupBox();
        clearLine();
        return !document_->isReadOnly() && group->box().performDragOperation(entryForView(info.source), copy);
    }
    if (auto* thumbnail = dynamic_cast<KRViewOfGraph*>(info.source)) {
        if (thumbnail->documentIsReadOnly() || document_->isReadOnly()) {
            clearLine();
            setNeedsDisplay();
            return false;
        }
        DataDocumentDrawingProtocol* entry = entryForView(thumbnail);
        auto from = entry ? document_->locationOfGraphOrGroup(entry) : std::nullopt;
        // Only a thumbnail that sits in this strip, and whose entry is found in the document, is
        // moved or copied.
        if (thumbnail->superview() == this && from) {
            const int64_t to = dragPositionFor(drawIndex_);
            if (copy)
                document_->copyGraphIntoLocation(entry, to);
            else
                document_->moveGraphFromTo(*from, *from < to ? to - 1 : to);
        }
    } else if (DataDocumentDrawingProtocol* marker = entryForView(info.source)) {
        dropMarker(marker, info.source, copy);
    }
    clearLine();
    return true;
}

// Drops a group's opener or closer between the two views beside the gap. before is null at the
// left end, and after is null when the gap is in front of the add button. The copy flag matters
// only for an opener; a closer is moved either way.
void KRViewOfGraphsList::dropMarker(DataDocumentDrawingProtocol* marker, const platform::View* dragged, bool copy) {
    const auto& subs = subviews();
    const int64_t n = static_cast<int64_t>(subs.size());
    DataDocumentDrawingProtocol* before =
        drawIndex_ > 0 && drawIndex_ - 1 < n ? entryForView(subs[size_t(drawIndex_ - 1)].get()) : nullptr;
    DataDocumentDrawingProtocol* after =
        drawIndex_ >= 0 && drawIndex_ < n ? entryForView(subs[size_t(drawIndex_)].get()) : nullptr;
    const int64_t to = dragPositionFor(drawIndex_);
    if (auto* open = dynamic_cast<KRGraphGroupOpen*>(marker)) {
        if (copy)
            document_->copyGroupIntoLocation(open, to);
        else
            document_->moveOpenGroupAfterBefore(open, before, after);
        return;
    }
    auto at = document_->locationOfGraphOrGroup(marker);
    if (!at) return;
    // A closer may only land where the groups stay properly nested; otherwise the user gets an
    // alert and the document is left unchanged.
    if (!closerMayMove(*at, to)) {
        KRFloatingAlert::createAlertWithStringForView(kCloserAlert, dragged);
        return;
    }
    document_->moveCloseGroupAfterBefore(marker, before, after);
}

// Decides whether the closer at i can go to gap to by walking over the entries between. Every
// other group on the way must be passed whole, so count has to be 0 at the end. A gap right before
// or after the closer passes nothing and is allowed.
bool KRViewOfGraphsList::closerMayMove(int64_t i, int64_t to) const {
    const auto& list = document_->listOfAllGraphs();
    auto kind = [&](int64_t k) { return list[size_t(k)]->entryType(); };
    int count = 0;
    if (to < i) {
        // Leftwards, with open, graph, open, graph, close, close and i = 5: gap 3 ends with count
        // 1, inside the inner group, and is refused; gap 2 passes that group whole and is allowed;
        // gap 0 meets the closer's own opener at count 0 and is refused.
        for (int64_t k = i - 1; k >= to && k >= 0; --k) {
            const std::string type = kind(k);
            if (type == "Group Open") {
                if (count == 0) return false;  // the group's own opener
                --count;
            } else if (type == "Group Close") {
                ++count;
            }
        }
        return count == 0;
    }
    // Rightwards the count is closers minus openers, so it is negative inside a group. With open,
    // graph, close, open, graph, close and i = 2, gap 4 ends at -1 and is refused, while gap 6
    // ends at 0 and takes the second group in.
    for (int64_t k = i + 1; k < to && k < static_cast<int64_t>(list.size()); ++k) {
        const std::string type = kind(k);
        if (type == "Group Close") ++count;
        if (type == "Group Open") --count;
        if (count > 0) return false;  // past the end of its own group
    }
    return count == 0;
}

// ---- drawing ----

void KRViewOfGraphsList::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const platform::GraphicsRect visible = visibleRect();
    auto picture = VQDrawingGroup::create();
    for (const Band& band : backgroundColors_) {
        const double from = std::max(band.start, visible.x);
        const double to = std::min(band.end, visible.x + visible.width);
        // Skips bands that lie wholly outside the visible part.
        if (to <= from) continue;
        // Each nesting level sits 7 lower: depth 1 gives 6.5 and depth 2 gives 13.5. The half puts
        // a line of width 1 exactly between whole coordinates, here 6 to 7.
        const double y = 7.0 * band.depth - 0.5;
        if (auto line = VQDrawingPath::singleLineFrom(_Point2D{from, y}, _Point2D{to, y})) {
            line->setStyle(VQDrawingStyleCurve::createWithColor(band.color, 1));
            picture->addObject(line);
        }
    }
    // Added after the bands, so the drop line lies on top of them. The -1 for no line fails the
    // first test as long as the visible part starts at 0 or later.
    if (drawLineAt_ >= visible.x && drawLineAt_ <= visible.x + visible.width)
        if (auto line = VQDrawingPath::singleLineFrom(_Point2D{drawLineAt_, 0}, _Point2D{drawLineAt_, height()})) {
            line->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 2));
            picture->addObject(line);
        }
    picture->drawIntoGraphicsContext(context, 0, true);
}
