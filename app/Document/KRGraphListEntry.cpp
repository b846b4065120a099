// Graphs and group markers of the graph list: identities from the process-wide
// counter, the stored forms and copies.
#include "app/Document/KRGraphListEntry.h"

#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"

KRGraphEntry::KRGraphEntry() : KRGraphEntry(std::make_shared<DataDocumentDrawing>()) {}

KRGraphEntry::KRGraphEntry(std::shared_ptr<DataDocumentDrawing> drawing)
    : drawing_(std::move(drawing)), serial_(KRDocumentLink::uniqueSerialNumber()) {}

std::shared_ptr<KRGraphEntry> KRGraphEntry::createForDocument(KRDocumentLink* document) {
    return std::make_shared<KRGraphEntry>(DataDocumentDrawingGraph::createWithDocument(document));
}

platform::PropertyList KRGraphEntry::propertyList(bool saveSerialNumber) const {
    platform::PropertyList p = stored_.isDictionary() ? stored_ : platform::PropertyList::dictionary();
    if (auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get())) {
        platform::PropertyList own = graph->inlinePropertyList(platform::PropertyList());
        if (const platform::PropertyList* commands = own.get("Commands")) p.set("Commands", *commands);
    }
    p.set("Type", platform::PropertyList::string("XY"));
    p.set("Flagged", platform::PropertyList::boolean(flagged_));
    if (!name_.empty())
        p.set("Name", platform::PropertyList::string(name_));
    else
        p.remove("Name");
    if (!p.contains("Commands")) p.set("Commands", platform::PropertyList::array());
    if (saveSerialNumber)
        p.set("Serial Number", platform::PropertyList::integer(serial_));
    else
        p.remove("Serial Number");
    return p;
}

void KRGraphEntry::fillFromPropertyList(const platform::PropertyList& list) {
    if (!list.isDictionary()) return;
    stored_ = list;
    stored_.remove("Serial Number");
    const platform::PropertyList* n = list.get("Name");
    name_ = n && n->isString() ? n->asString() : std::string();
    const platform::PropertyList* f = list.get("Flagged");
    flagged_ = f && (f->isBoolean() || f->isNumber()) && f->asBool();
    if (auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get())) graph->fillFromPropertyList(list, std::nullopt);
}

KRGraphEntryPtr KRGraphEntry::clone() const {
    auto copy = dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get())
                    ? createForDocument(drawing_->document())
                    : std::make_shared<KRGraphEntry>();
    copy->fillFromPropertyList(propertyList(false));
    return copy;
}

void KRGraphEntry::endingAnUndoStreamJustFinished() {
    ++streamEnds_;
    if (drawing_) drawing_->resetMaskConnections();
}

void KRGraphEntry::disconnectBeforeClosing() {
    if (!drawing_) return;
    for (const auto& command : drawing_->commandList())
        if (command) command->setDocument(nullptr);
    drawing_->setDocument(nullptr);
}

void KRGraphEntry::updateGraphicAskForRedraw(bool isCurrent) {
    ++updateRequests_;
    if (!waitingForUpdate_) return;
    waitingForUpdate_ = false;
    ++redraws_;
}

KRGraphGroupOpen::KRGraphGroupOpen() : serial_(KRDocumentLink::uniqueSerialNumber()) {}

platform::PropertyList KRGraphGroupOpen::propertyList(bool saveSerialNumber) const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Type", platform::PropertyList::string("Group Open"));
    p.set("Open", platform::PropertyList::boolean(open_));
    p.set("Name", platform::PropertyList::string(name_));
    if (saveSerialNumber) p.set("Serial Number", platform::PropertyList::integer(serial_));
    return p;
}

void KRGraphGroupOpen::fillFromPropertyList(const platform::PropertyList& list) {
    if (!list.isDictionary()) return;
    const platform::PropertyList* open = list.get("Open");
    open_ = open && (open->isBoolean() || open->isNumber()) && open->asBool();
    const platform::PropertyList* n = list.get("Name");
    if (n && n->isString()) name_ = n->asString();
    const platform::PropertyList* s = list.get("Serial Number");
    if (s && s->isNumber()) serial_ = s->asInteger();
}

KRGraphEntryPtr KRGraphGroupOpen::clone() const {
    auto copy = std::make_shared<KRGraphGroupOpen>();
    copy->fillFromPropertyList(propertyList(false));
    return copy;
}

KRGraphGroupClose::KRGraphGroupClose() : serial_(KRDocumentLink::uniqueSerialNumber()) {}

platform::PropertyList KRGraphGroupClose::propertyList(bool) const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Type", platform::PropertyList::string("Group Close"));
    return p;
}

KRGraphEntryPtr KRGraphGroupClose::clone() const { return std::make_shared<KRGraphGroupClose>(); }
