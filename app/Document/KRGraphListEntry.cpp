// Graphs and group markers of the graph list: identities from the process-wide
// counter, the stored forms and copies, and the group rows' model.
#include "app/Document/KRGraphListEntry.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphGroupOpenBox.h"
#include "app/Document/KRGraphGroupRows.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"

namespace {
// The type carries the document's serial number, so what is offered is tied to the document it
// came from. A marker without a document offers no types.
std::vector<std::string> graphDragTypes(const AmbrelDocument* document) {
    if (!document) return {};
    return {"KRSingleGraph-" + std::to_string(document->serialNumber())};
}
}  // namespace

// ---- graphs ----

KRGraphEntry::KRGraphEntry() : KRGraphEntry(std::make_shared<DataDocumentDrawing>()) {}

KRGraphEntry::KRGraphEntry(std::shared_ptr<DataDocumentDrawing> drawing)
    : drawing_(std::move(drawing)), serial_(KRDocumentLink::uniqueSerialNumber()) {}

std::shared_ptr<KRGraphEntry> KRGraphEntry::createForDocument(KRDocumentLink* document) {
    auto graph = DataDocumentDrawingGraph::createWithDocument(document);
    // A new graph's axes are titled with the columns its first command draws.
    if (KRAxisSettings* axis = graph->mainAxisCommand()) axis->startWithColumnTitles();
    return std::make_shared<KRGraphEntry>(graph);
}

// Chooses the kind of drawing only; the stored contents are not read into it here, so the caller
// fills the entry afterwards, as clone does.
std::shared_ptr<KRGraphEntry> KRGraphEntry::createForStored(KRDocumentLink* document, const platform::PropertyList& stored) {
    if (DataDocumentDrawingPolar::isStoredPolarGraph(stored))
        return std::make_shared<KRGraphEntry>(DataDocumentDrawingPolar::createWithDocument(document));
    // The stored commands replace the head commands, titles included.
    return std::make_shared<KRGraphEntry>(DataDocumentDrawingGraph::createWithDocument(document));
}

std::shared_ptr<KRGraphEntry> KRGraphEntry::createForReading(KRDocumentLink* document,
                                                            const platform::PropertyList* stored) {
    // Without a stored list there is nothing to mark the graph as polar, so it becomes the
    // ordinary kind.
    if (stored && DataDocumentDrawingPolar::isStoredPolarGraph(*stored))
        return std::make_shared<KRGraphEntry>(DataDocumentDrawingPolar::createForReading(document));
    return std::make_shared<KRGraphEntry>(DataDocumentDrawingGraph::createForReading(document));
}

bool KRGraphEntry::isPolar() const { return dynamic_cast<DataDocumentDrawingPolar*>(drawing_.get()) != nullptr; }

platform::PropertyList KRGraphEntry::propertyListForSave(bool saveSerialNumber, platform::PropertyList* saveContext,
                                                         VQDataStorage* dataFile) const {
    // The list last read is the base and the current values are laid over it, so keys this method
    // does not handle survive a load and save.
    platform::PropertyList p = stored_.isDictionary() ? stored_ : platform::PropertyList::dictionary();
    // Only these two kinds write their own commands. For another drawing the commands from the
    // stored list stay as they were read.
    if (dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get()) || isPolar()) {
        platform::PropertyList own = drawing_->inlinePropertyListForSave(platform::PropertyList(), saveContext, dataFile);
        if (const platform::PropertyList* commands = own.get("Commands")) p.set("Commands", *commands);
    }
    p.set("Type", platform::PropertyList::string("XY"));
    p.set("Flagged", platform::PropertyList::boolean(flagged_));
    // The key has to be removed, not just left unset: the base may still hold the name the graph
    // had when it was read.
    if (!name_.empty())
        p.set("Name", platform::PropertyList::string(name_));
    else
        p.remove("Name");
    // Readers find a command list in each saved graph, even if it is empty.
    if (!p.contains("Commands")) p.set("Commands", platform::PropertyList::array());
    if (saveSerialNumber)
        p.set("Serial Number", platform::PropertyList::integer(serial_));
    else
        p.remove("Serial Number");
    return p;
}

// A list that is not a dictionary changes nothing. Otherwise it becomes the base for the next
// save, then the name and flag are taken from it, and last the drawing's commands.
void KRGraphEntry::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* dataFile) {
    if (!list.isDictionary()) return;
    stored_ = list;
    // The entry keeps the serial number it was constructed with, so the one in the list is not
    // carried along in the base.
    stored_.remove("Serial Number");
    setAdditionalProperties(list);
    if (auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get())) graph->fillFromPropertyList(list, std::nullopt, dataFile);
    if (auto* polar = dynamic_cast<DataDocumentDrawingPolar*>(drawing_.get())) polar->fillFromPropertyList(list, dataFile);
}

platform::PropertyList KRGraphEntry::additionalProperties() const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Flagged", platform::PropertyList::boolean(flagged_));
    if (!name_.empty()) p.set("Name", platform::PropertyList::string(name_));
    return p;
}

// Sets both values each time: a missing or mistyped name gives an empty one, and a missing flag
// gives an unflagged graph. That matches additionalProperties, which leaves an empty name out. A
// number is accepted as a flag as well.
void KRGraphEntry::setAdditionalProperties(const platform::PropertyList& properties) {
    if (!properties.isDictionary()) return;
    const platform::PropertyList* n = properties.get("Name");
    name_ = n && n->isString() ? n->asString() : std::string();
    const platform::PropertyList* f = properties.get("Flagged");
    flagged_ = f && (f->isBoolean() || f->isNumber()) && f->asBool();
}

// Copies by way of the stored form, asked for without the serial number, so the copy keeps the new
// one from its constructor. The copy is created in the same kind as this graph before the form is
// read into it.
KRGraphEntryPtr KRGraphEntry::clone() const {
    const platform::PropertyList stored = propertyList(false);
    auto copy = dynamic_cast<DataDocumentDrawingGraph*>(drawing_.get()) || isPolar()
                    ? createForStored(drawing_->document(), stored)
                    : std::make_shared<KRGraphEntry>();
    copy->fillFromPropertyList(stored);
    return copy;
}

void KRGraphEntry::establishDependencyConnections() {
    if (drawing_) drawing_->establishDependencyConnections();
}

void KRGraphEntry::endingAnUndoStreamJustFinished() {
    ++streamEnds_;
    if (drawing_) drawing_->resetMaskConnections();
}

void KRGraphEntry::disconnectBeforeClosing() {
    if (!drawing_) return;
    // The commands have their own link to the document, so theirs are cleared along with the
    // drawing's. The drawing itself stays with the entry.
    for (const auto& command : drawing_->commandList())
        if (command) command->setDocument(nullptr);
    drawing_->setDocument(nullptr);
}

// Counts each request but redraws only if an update is waiting, and clears the wait. Two calls
// after one wait add 2 to updateRequests_ and 1 to redraws_.
void KRGraphEntry::updateGraphicAskForRedraw(bool isCurrent) {
    ++updateRequests_;
    if (!waitingForUpdate_) return;
    waitingForUpdate_ = false;
    ++redraws_;
}

// ---- open markers ----

KRGraphGroupOpen::KRGraphGroupOpen() : serial_(KRDocumentLink::uniqueSerialNumber()) {}

// The document was given a plain pointer to this marker as a listener, so it has to be withdrawn
// before the marker goes away.
KRGraphGroupOpen::~KRGraphGroupOpen() { disconnectBeforeClosing(); }

std::shared_ptr<KRGraphGroupOpen> KRGraphGroupOpen::initWithDocument(AmbrelDocument* document) {
    auto group = std::make_shared<KRGraphGroupOpen>();
    group->setDocument(document);
    return group;
}

// Keeps at most one registration at a time. Setting the same document again does not register
// twice, and a null document ends the listening.
void KRGraphGroupOpen::setDocument(AmbrelDocument* document) {
    if (document) {
        // The old document must be left before document_ is overwritten, because the removal goes
        // through that pointer.
        if (listening_ && document_ != document) disconnectBeforeClosing();
        document_ = document;
        if (!listening_) document_->addListenerForSelector(this, KRDocumentNotice::DarkModeChanged);
        listening_ = true;
    } else {
        disconnectBeforeClosing();
    }
}

// Can be called more than once: listening_ is false after the first call, so closing and then
// destroying the marker removes the listener once.
void KRGraphGroupOpen::disconnectBeforeClosing() {
    if (listening_ && document_) document_->removeListenerForSelector(this, KRDocumentNotice::DarkModeChanged);
    listening_ = false;
}

// Sets the name directly, without going through the document; no value means an unnamed group.
void KRGraphGroupOpen::setNameOfGroup(const std::optional<std::string>& name) {
    name_ = name.value_or(std::string());
    redisplayRow();
}

// Takes what was typed in the row. The name is not set here: a real change goes to the document,
// and the same text or a marker without a document does nothing.
void KRGraphGroupOpen::nameChanged(const std::string& typed) {
    if (typed != name_ && document_) document_->changeGroupNameFor(this, typed);
}

// Sets the state from code: an unchanged state is ignored, and a change asks the document to bring
// its list up to date. A press on the row goes through toggleButton instead, which reports to
// toggledOpenState.
void KRGraphGroupOpen::setOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    updateToggleButtonImage();
    redisplayRow();
    if (document_) document_->setListOfGraphsNeedsToBeUpdated();
}

void KRGraphGroupOpen::toggleButton(bool on) {
    open_ = on;
    updateToggleButtonImage();
    redisplayRow();
    if (document_) document_->toggledOpenState(this);
}

// The number is part of the disclosure picture, so a new count needs a new picture before the row
// is redrawn. An unchanged count costs neither.
void KRGraphGroupOpen::setGraphCountInGroup(int32_t count) {
    if (count == count_) return;
    count_ = count;
    updateToggleButtonImage();
    redisplayRow();
}

// The set holds serial numbers of groups, and this marker looks for its own. The row is redrawn
// only when the dot appears or disappears.
void KRGraphGroupOpen::showBlueDotFor(const std::set<int64_t>& serials) {
    const bool shown = serials.count(serial_) > 0;
    if (shown == blueDot_) return;
    blueDot_ = shown;
    redisplayRow();
}

void KRGraphGroupOpen::pressedTheBlueButton() {
    if (document_) document_->pressedTheBlueButton();
}

// The parent is asked of the document each time and not remembered, so it follows the list as
// groups are moved. Null ends the outward walk in the drop box.
KRGraphGroupOpen* KRGraphGroupOpen::parentGroup() const {
    return document_ ? document_->graphGroupParentFor(this) : nullptr;
}

// A marker keeps no list of members, since membership is a matter of position in the document's
// list. This and the following calls therefore pass the work to the document, with this marker as
// the target.
void KRGraphGroupOpen::addGraphToGroup(DataDocumentDrawingProtocol* graph) {
    if (document_) document_->addGraphToGroup(graph, this);
}

void KRGraphGroupOpen::addGroupToGroup(KRGraphGroupOpen* group) {
    if (document_) document_->addGroupToGroup(group, this);
}

void KRGraphGroupOpen::addGraphToGroupByCopying(DataDocumentDrawingProtocol* graph) {
    if (document_) document_->copyGraphToGroup(graph, this);
}

void KRGraphGroupOpen::addGroupToGroupByCopying(KRGraphGroupOpen* group) {
    if (document_) document_->copyGroupToGroup(group, this);
}

void KRGraphGroupOpen::removeGroup() {
    if (document_) document_->removeGraphGroup(this);
}

// Gathers and checks all the flagged graphs before saving, so a missing or repeated name stops the
// export with nothing written. Answers what saveGraphList returns, or 0 when nothing was exported.
int KRGraphGroupOpen::exportFlaggedGraphs() {
    if (!document_) return 0;
    const auto& list = document_->listOfAllGraphs();
    auto at = document_->locationOfGraphOrGroup(this);
    if (!at) return 0;
    std::vector<KRGraphEntry*> collected;
    // The scan starts behind this group's own open marker, so that marker is already counted.
    int level = 1;
    for (size_t i = size_t(*at) + 1; i < list.size(); ++i) {
        const std::string type = list[i]->entryType();
        if (type == "Group Open") ++level;
        // Compares before it lowers the level. The close of an inner group finds 2 and leaves 1,
        // and the scan goes on; this group's own close finds 1 and ends it. Flagged graphs of
        // inner groups are thus exported too.
        if (type == "Group Close" && level-- == 1) break;
        auto* graph = dynamic_cast<KRGraphEntry*>(list[i].get());
        if (!graph || !graph->flagged()) continue;
        if (graph->name().empty()) {
            KRFloatingAlert::createAlertWithStringForView("One of the flag graphs had no name specified", thumbnail().get());
            return 0;
        }
        // The comparison is exact, so names that differ only in case count as different.
        if (std::any_of(collected.begin(), collected.end(), [&](auto* g) { return g->name() == graph->name(); })) {
            KRFloatingAlert::createAlertWithStringForView("The name \"" + graph->name() + "\" is repeated",
                                                          thumbnail().get());
            return 0;
        }
        collected.push_back(graph);
    }
    return collected.empty() ? 0 : document_->saveGraphList(collected);
}

namespace {
// The current graph's style or canvas settings, without the keys each graph keeps.
void applyToGroup(AmbrelDocument& document, const KRGraphGroupOpen& group, bool canvas) {
    DataDocumentDrawing* current = document.currentGraph();
    DataDrawingCommand* source = !current ? nullptr
                                 : canvas ? static_cast<DataDrawingCommand*>(current->canvasSettingsCommand())
                                          : static_cast<DataDrawingCommand*>(current->styleSettingsCommand());
    auto inside = document.graphsInsideGroup(&group);
    if (!source || !inside || document.isReadOnly()) return;
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    platform::PropertyList settings = source->propertyList(options);
    // The merge below starts from the target's own settings, so a key taken out here leaves the
    // target's value in place.
    settings.remove("Open");
    if (canvas) settings.remove("Title");
    // Inside an undo stream that is already running the changes join it. Otherwise one is opened
    // here, so that the changes to all graphs are undone together, and only a stream opened here
    // is ended here.
    const bool ownStream = !document.hasStartedAnUndoStream();
    if (ownStream) document.startingAnUndoStream();
    for (DataDocumentDrawingProtocol* entry : *inside) {
        // Markers of inner groups are not graph entries and are skipped by the cast; the current
        // graph is skipped because it is the source.
        auto* graph = dynamic_cast<KRGraphEntry*>(entry);
        DataDocumentDrawing* drawing = graph ? graph->drawing() : nullptr;
        if (!drawing || drawing == current) continue;
        DataDrawingCommand* target = canvas ? static_cast<DataDrawingCommand*>(drawing->canvasSettingsCommand())
                                            : static_cast<DataDrawingCommand*>(drawing->styleSettingsCommand());
        if (!target) continue;
        // Each target keeps the settings the source does not give.
        platform::PropertyList merged = target->propertyList(options);
        // A target with a = 1 and b = 2 and a source with b = 3 end as a = 1 and b = 3.
        for (const auto& [key, value] : settings.entries()) merged.set(key, value);
        target->setFromPropertyListRecordUndo(merged);
    }
    if (ownStream) document.endingAnUndoStream();
}
}  // namespace

void KRGraphGroupOpen::setStyleSettingsForAll() {
    if (document_) applyToGroup(*document_, *this, false);
}

void KRGraphGroupOpen::setCanvasSettingsForAll() {
    if (document_) applyToGroup(*document_, *this, true);
}

// Builds a new menu at each call, so its items fit the current graph and the group's contents at
// that moment. Each item sends its action string to performAction, and the strings in the two
// methods must match.
std::shared_ptr<platform::Menu> KRGraphGroupOpen::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>("");
    menu->setAutoenablesItems(false);
    auto add = [&](const std::string& title, const std::string& action) {
        auto item = platform::MenuItem::create(title);
        item->setTarget(this);
        item->setAction(action);
        menu->addItem(item);
    };
    add("Delete All", "removeGroup:");
    add("Export Flagged Graphs", "exportFlaggedGraphs:");
    if (document_) {
        DataDocumentDrawing* current = document_->currentGraph();
        auto inside = document_->graphsInsideGroup(this);
        // The settings items need a graph other than the current one to act on, the same one that
        // applyToGroup skips. A group holding only the current graph does not get them.
        const bool others = inside && std::any_of(inside->begin(), inside->end(), [&](DataDocumentDrawingProtocol* e) {
                                auto* graph = dynamic_cast<KRGraphEntry*>(e);
                                return graph && graph->drawing() != current;
                            });
        if (others) {
            menu->addItem(platform::MenuItem::separatorItem());
            add("Apply Style Settings from current graph", "setStyleSettingsForAll:");
            add("Apply Canvas Settings from current graph", "setCanvasSettingsForAll:");
        }
    }
    return menu;
}

// Receives the action strings of the gear menu's items. A string it does not know is ignored.
void KRGraphGroupOpen::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "removeGroup:") removeGroup();
    else if (action == "exportFlaggedGraphs:") exportFlaggedGraphs();
    else if (action == "setStyleSettingsForAll:") setStyleSettingsForAll();
    else if (action == "setCanvasSettingsForAll:") setCanvasSettingsForAll();
    else if (action == "cloneGroup:") cloneGroup();
}

// The row is made on first request and then kept, so later callers get the same view. It refers
// back to this marker.
const std::shared_ptr<platform::View>& KRGraphGroupOpen::thumbnail() {
    if (!row_) row_ = std::make_shared<KRGraphGroupOpenRow>(*this);
    return row_;
}

// Does not create the row: a marker that has not been shown has nothing to redraw, and its row
// will read the current state when it first draws.
void KRGraphGroupOpen::redisplayRow() {
    if (row_) row_->setNeedsDisplay();
}

std::vector<std::string> KRGraphGroupOpen::whatTypesToDrag() const { return graphDragTypes(document_); }

// Created on first use and owned by the marker, to which it holds a reference. The highlight lives
// in the box, so the same one has to be returned each time.
KRGraphGroupOpenBox& KRGraphGroupOpen::box() {
    if (!box_) box_ = std::make_unique<KRGraphGroupOpenBox>(*this);
    return *box_;
}

// The graph count and the blue dot are left out, as they are set from outside according to the
// list and the current graph. The name is written even when empty.
platform::PropertyList KRGraphGroupOpen::propertyList(bool saveSerialNumber) const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Type", platform::PropertyList::string("Group Open"));
    p.set("Open", platform::PropertyList::boolean(open_));
    p.set("Name", platform::PropertyList::string(name_));
    if (saveSerialNumber) p.set("Serial Number", platform::PropertyList::integer(serial_));
    return p;
}

// Missing keys are treated differently: without "Open" the group becomes closed, while without a
// name or serial number the present one stays. Unlike a graph entry, a marker takes over the
// stored serial number.
void KRGraphGroupOpen::fillFromPropertyList(const platform::PropertyList& list) {
    if (!list.isDictionary()) return;
    const platform::PropertyList* open = list.get("Open");
    open_ = open && (open->isBoolean() || open->isNumber()) && open->asBool();
    const platform::PropertyList* n = list.get("Name");
    if (n && n->isString()) name_ = n->asString();
    const platform::PropertyList* s = list.get("Serial Number");
    if (s && s->isNumber()) serial_ = s->asInteger();
}

// Copies the marker alone, not the entries of the group. Leaving out the serial number lets the
// copy keep its own, so the two can be told apart.
KRGraphEntryPtr KRGraphGroupOpen::clone() const {
    auto copy = initWithDocument(document_);
    copy->fillFromPropertyList(propertyList(false));
    return copy;
}

// ---- close markers ----

KRGraphGroupClose::KRGraphGroupClose() : serial_(KRDocumentLink::uniqueSerialNumber()) {}

// The type is all there is to store: which group a close marker ends follows from its position
// among the other markers.
platform::PropertyList KRGraphGroupClose::propertyList(bool) const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Type", platform::PropertyList::string("Group Close"));
    return p;
}

// With no name or state to carry over, a newly made marker with its own serial number is a
// complete copy. This marker's document is not passed on.
KRGraphEntryPtr KRGraphGroupClose::clone() const { return std::make_shared<KRGraphGroupClose>(); }

std::vector<std::string> KRGraphGroupClose::whatTypesToDrag() const { return graphDragTypes(document_); }

// Made once and kept, like the open marker's row, and it likewise refers back to the marker.
const std::shared_ptr<platform::View>& KRGraphGroupClose::thumbnail() {
    if (!row_) row_ = std::make_shared<KRGraphGroupCloseRow>(*this);
    return row_;
}
