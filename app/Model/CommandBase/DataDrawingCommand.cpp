/*
 * Holds what the kinds of drawing command share: named settings, saving and loading, undo, the
 * cached drawing, and default answers for kinds to override. Inputs enter through connectWithName,
 * which files them in a list that holds them and a name map that points into it; saving, loading
 * and undo all go by those names. A changed input comes back through entryChanged, which drops the
 * cached drawing and passes the change to the graph. Undo steps store an operation name and a
 * property list, and are replayed through the operation table. A command leaves its graph when its
 * document is set to null.
 */
#include "app/Model/CommandBase/DataDrawingCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRCommandKindNames.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRImageSaveScope.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Text/AsciiCase.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Process-wide and atomic, so it can be set and read from different threads without a lock.
std::atomic<bool> releaseBuildFlag{false};
// Reports that something unexpected was reached, without any text. The callers carry on or return
// by themselves; nothing is thrown here.
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// The operations an undo step can call on a command. The keys are the same strings that
// recordUndoFor is given and stores under "Selector", so a key changed here must change at the
// recording calls too, or the step is refused when it is undone. The table is built at the first
// call and shared by all commands.
const KROperationTable<DataDrawingCommand>& operations() {
    static const KROperationTable<DataDrawingCommand> table{
        {"setFromPropertyListRecordUndo:",
         [](DataDrawingCommand& c, const platform::PropertyList& a) { c.setFromPropertyListRecordUndo(a); }},
        {"changeCommentStringWithUndo:",
         [](DataDrawingCommand& c, const platform::PropertyList& a) { c.changeCommentStringWithUndo(a.asString()); }},
    };
    return table;
}
}  // namespace

// The number is drawn once for each object and is not replaced by loading: a stored number is only
// mapped to this one, see fillFromPropertyListDataFile.
DataDrawingCommand::DataDrawingCommand() : serialNumber_(KRDocumentLink::uniqueSerialNumber()) {}

DataDrawingCommand::~DataDrawingCommand() {
    // Goes first because the tab view's resize handler captures this command and must not be
    // called once it is gone.
    releaseGroupTabs();
    releaseRow();
    // The inputs are shared pointers and may outlive the command, so their pointer back to it is
    // cleared. An input that has since been given another owner keeps that owner.
    for (const auto& input : allObjects_)
        if (input && input->usedInside() == this) input->setUsedInside(nullptr);
}

// ---- identity ----

std::string DataDrawingCommand::type() const {
    // An empty type is reported but still returned, so callers must cope with an empty string.
    if (type_.empty()) bareReport();
    return type_;
}

// The first of three that has text: the command's own name, then the name the user gave through
// the legend, then the kind's title.
std::string DataDrawingCommand::commandName() const {
    if (!name_.empty()) return name_;
    const std::string given = givenName();
    return given.empty() ? rowTitle() : given;
}

namespace {
// The setting whose text names the command in lists and in the graph's legend.
constexpr const char* kLegendKey = "Legend";

// Null when the kind has no "Legend" setting, or has one that is not a token input; such a command
// cannot be renamed.
KRTokenInputController* legendText(const DataDrawingCommand& command) {
    return dynamic_cast<KRTokenInputController*>(command.objectWithName(kLegendKey));
}
}  // namespace

// Empty unless the legend differs from the one the kind started with, so an untouched legend does
// not count as a name. The tokens are compared, not the displayed text, and symbols are
// substituted only in the text returned.
std::string DataDrawingCommand::givenName() const {
    KRTokenInputController* legend = legendText(*this);
    if (!legend || !kindsLegend_ || legend->tokensToReturn() == *kindsLegend_) return {};
    return VQDrawingText::substituteSymbols(legend->stringValue());
}

bool DataDrawingCommand::canBeRenamed() const { return legendText(*this) && kindsLegend_; }

// Returns true only when the legend was really changed, so confirming the same text records no
// undo step. An empty text is no name but a way back: it restores the legend kept in kindsLegend_,
// after which givenName is empty again and the row shows the next name in line.
bool DataDrawingCommand::renameFromRow(const std::string& text) {
    KRTokenInputController* legend = legendText(*this);
    if (!legend || !kindsLegend_) return false;
    if (text.empty()) {
        if (legend->tokensToReturn() == *kindsLegend_) return false;
        legend->setObjectValueRecordUndo(*kindsLegend_, true);
    } else {
        if (text == givenName()) return false;
        legend->setStringValueRecordUndo(text, true);
    }
    showTitleInRow();
    return true;
}

// Named as the Commands menu names the kind, whatever the type a document stores.
std::string DataDrawingCommand::rowTitle() const { return KRNameOfCommandKind(type()); }

// Adds to the kind's name each part that has columns to show. With kind "Plot" and a part whose
// word is "of" and whose selectors have columns "x" and "y" chosen, the title is "Plot of x, y".
// Null selectors, selectors without a column and columns without a name are passed over, and a
// part left with no names does not add its word either.
std::string DataDrawingCommand::titleOfKind(const std::string& kind, const std::vector<TitlePart>& parts) {
    std::string title = kind;
    for (const TitlePart& part : parts) {
        std::string names;
        for (KRColumnSelectorController* selector : part.columns) {
            const KRColumnLink* column = selector ? selector->selectedColumn() : nullptr;
            if (!column || column->name().empty()) continue;
            names += (names.empty() ? "" : ", ") + column->name();
        }
        if (!names.empty()) title += std::string(" ") + part.word + " " + names;
    }
    return title;
}

// Falls back to the stored type so that the group gets some title even if every source of
// commandName is empty.
std::string DataDrawingCommand::groupName() const {
    std::string n = commandName();
    return n.empty() ? type() : n;
}

// The base has no document to give and reports being asked; a kind that is asked must override
// this.
std::optional<std::string> DataDrawingCommand::helpDocument() const {
    bareReport();
    return std::nullopt;
}

// The height is ignored here: the same image name serves every size. Only a collapser type of 0
// uses the command's own image, the others share one.
std::string DataDrawingCommand::imageWithHeight(double) const {
    return collapserType() == 0 ? imageName() + ".pdf" : std::string("Collapser Command Open Big.pdf");
}

// Turns the stored type into a page name. "Multiple Lines" is lowercased to "multiple lines" and
// becomes "text"; a type outside the map only has its spaces turned into hyphens. The map is
// consulted before that replacement, since its keys are written with spaces.
std::string DataDrawingCommand::helpPageName() const {
    std::string page = platform::asciiLowercase(type());
    static const std::map<std::string, std::string> renamed{
        {"analysis", "pivot"}, {"multiple lines", "text"}, {"bars", "bar"}, {"connection", "connect"}};
    if (auto it = renamed.find(page); it != renamed.end()) page = it->second;
    std::replace(page.begin(), page.end(), ' ', '-');
    return page;
}

// ---- the graph ----

void DataDrawingCommand::setDrawing(DataDocumentDrawing* graph) {
    // A command is expected to be free when it is put in a graph. To move one, call setDocument
    // with null first: that disconnects it from the old graph and clears both the pointer and the
    // document tested here.
    if (insideDrawing_ || document()) bareReport();
    insideDrawing_ = graph;
    if (!graph) return;
    // The graph is made a client before the document is handed on, so the command is already
    // connected and insideDrawing_ set when the inputs receive their document.
    graph->connectAsSupplier(this);
    setDocument(graph->document());
}

// Passes the document on to every input, and with null also takes the command out of its graph.
// The old document is read first because the base still holds it until the last line, and the
// disconnection depends on there having been one.
void DataDrawingCommand::setDocument(KRDocumentLink* document) {
    KRDocumentLink* old = KRDependencyBase::document();
    // Only a repeated, non-null document ends here. Null after null still runs the clearing below,
    // which does no harm when repeated.
    if (old && old == document) return;
    for (const auto& input : allObjects_) input->setDocument(document);
    if (!document) {
        for (const auto& input : allObjects_) input->setUsedInside(nullptr);
        // Must come before insideDrawing_ is cleared, as the graph is reached through that
        // pointer.
        if (insideDrawing_ && old) insideDrawing_->disconnectAsSupplier(this);
        insideDrawing_ = nullptr;
        cachedUncroppedDrawing_.reset();
        cachedFinalDrawing_.reset();
    }
    // Comes last, so document() goes on answering with the old document while the inputs are
    // switched over.
    KRDependencyBase::setDocument(document);
}

// ---- settings by name ----

void DataDrawingCommand::createForCommandLine() {
    excludeButton_ = std::make_shared<KRButtonInputController>(false);
    hideButton_ = std::make_shared<KRButtonInputController>(false);
}

// For a command that is to have no switches. It has to be called before finishConnections, since a
// connected switch is also held in allObjects_ and would still be saved and listed. Without the
// buttons, hide() and exclude() answer false and their setters do nothing.
void DataDrawingCommand::removeSwitches() {
    excludeButton_.reset();
    hideButton_.reset();
}

void DataDrawingCommand::finishConnections() {
    if (excludeButton_) connectWithName(excludeButton_, "Exclude");
    if (hideButton_) connectWithName(hideButton_, "Hide");
}

// The one way a setting enters the command. The name becomes the key in saved documents and in
// undo records, so it has to be unique and must stay the same for old documents to load. "Type" is
// refused because propertyList stores the command's type under that key. A null input, an empty or
// taken name, or an input connected before is reported and leaves everything as it was.
bool DataDrawingCommand::connectWithName(const KRInputController::Ptr& input, const std::string& name) {
    if (!input || name.empty() || name == "Type" || objectByName_.count(name) ||
        std::find(allObjects_.begin(), allObjects_.end(), input) != allObjects_.end()) {
        bareReport();
        return false;
    }
    connectAsSupplier(input.get());
    // A command already in a document hands it on at once; otherwise the input receives it later
    // from setDocument.
    if (KRDocumentLink* doc = document()) input->setDocument(doc);
    input->setUsedInside(this);
    // The map holds plain pointers and allObjects_ holds the shared ones that keep them valid. An
    // input must therefore be in both or in neither.
    objectByName_[name] = input.get();
    allObjects_.push_back(input);
    // Remembers the legend as it stands at connection, before stored settings are filled in. A
    // kind must give the legend its starting text before connecting it, or that text would later
    // count as a name given by the user.
    if (name == kLegendKey)
        if (auto* legend = dynamic_cast<KRTokenInputController*>(input.get())) kindsLegend_ = legend->tokensToReturn();
    // Runs once the input is filed under its name and knows its owner and document, so it may ask
    // for any of these.
    input->finishConnections();
    return true;
}

// Connects a number that may be written in terms of "pen" and "point", which follow the graph's
// main line width and marker size, besides the known length constants. The graph has to be set
// before this call, otherwise only the constants are available.
bool DataDrawingCommand::connectLengthMeasureWithName(const std::shared_ptr<KRNumberInputController>& input,
                                                      const std::string& name) {
    if (!input) return false;
    if (KRStyleSettings* style = insideDrawing_ ? insideDrawing_->styleSettingsCommand() : nullptr) {
        // The style settings are themselves a drawing command and hold these two inputs, so they
        // must not be made to depend on themselves.
        if (style != this) {
            input->setParameterUsingInput("pen", style->mainLineWidth());
            input->setParameterUsingInput("point", style->markerSize());
        }
    }
    input->setParameters(KRCanvasSettings::knownLengthConstants());
    return connectWithName(input, name);
}

// Null for an unknown name; callers use this to ask whether the kind has a setting at all.
KRInputController* DataDrawingCommand::objectWithName(const std::string& name) const {
    auto it = objectByName_.find(name);
    return it == objectByName_.end() ? nullptr : it->second;
}

// The reverse of objectWithName, searching by address. The text "Not found" is also a signal:
// recordUndoFor compares with it exactly, so the two have to be changed together.
std::string DataDrawingCommand::nameForObject(const KRDependencyBase& object) const {
    for (const auto& input : allObjects_)
        if (input.get() == &object)
            for (const auto& [n, i] : objectByName_)
                if (i == input.get()) return n;
    return "Not found";
}

std::vector<std::string> DataDrawingCommand::objectNames() const {
    std::vector<std::string> names;
    for (const auto& [n, i] : objectByName_) names.push_back(n);
    return names;  // the map keeps them in text order
}

// ---- property list ----

void DataDrawingCommand::presentSettingFailure(const std::exception& e, const std::string& key) {
    std::string text = "Failed inside class " + className() + "\nCould not get property for key = " + key;
    if (KRDocumentLink* doc = document())
        doc->presentExceptionMessage(e, text);
    else
        VQMessageCenter::addMessageForException(text, e);
}

// Writes the settings under their names beside the command's own keys. A setting that throws is
// reported and left out while the others are still written, and one that gives no value gets no
// key.
platform::PropertyList DataDrawingCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Type", platform::PropertyList::string(type()));
    if (includeClickAction_) list.set("Click Action On", platform::PropertyList::string("YES"));
    // Written only while a property list group is in use, where fillFromPropertyListDataFile uses
    // it to match the stored command to the new one.
    if (KRPropertyListGroup::globalDefined())
        list.set("Serial Number of Command", platform::PropertyList::integer(serialNumber_));
    for (const auto& [key, input] : objectByName_) {
        try {
            platform::PropertyList value = input->propertyList(saveInformation);
            if (!value.isNone()) list.set(key, std::move(value));
        } catch (const std::exception& e) {
            presentSettingFailure(e, key);
        }
    }
    list.set("Open", platform::PropertyList::boolean(toggleIsOpen_));
    if (comment_ && !comment_->empty()) list.set("Comment Note", platform::PropertyList::string(*comment_));
    return list;
}

platform::PropertyList DataDrawingCommand::propertyListForSave(const platform::PropertyList& saveInformation,
                                                               platform::PropertyList* saveContext,
                                                               VQDataStorage* dataFile) {
    // With neither a context nor a data file there is nowhere to put pictures, so the plain list
    // is enough.
    if (!saveContext && !dataFile) return propertyList(saveInformation);
    // Has to exist before the settings are asked for their lists and until failed() has been read,
    // as it covers the pictures written in between. A caller must take an empty result as a failed
    // save, not as a command without settings.
    KRImageSaveScope pictures(saveContext, dataFile);
    platform::PropertyList list = propertyList(saveInformation);
    // A picture missing from the saved document would be lost: the save fails instead.
    return pictures.failed() ? platform::PropertyList() : list;
}

// Fills the settings without recording undo and without telling clients;
// setFromPropertyListRecordUndo adds both.
void DataDrawingCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (KRPropertyListGroup::globalDefined()) {
        // Other commands of the group may have stored the old number. Mapping it to this command's
        // number lets such references be carried over.
        if (const platform::PropertyList* old = list.get("Serial Number of Command"); old && old->isNumber())
            KRPropertyListGroup::global()->mapNumberToNumber(old->asInteger(), serialNumber_);
    }
    // Walks the command's settings, not the list's keys, so unknown keys are ignored and a setting
    // missing from the list is handed an empty value instead of being skipped. One that throws is
    // reported and the rest are still filled.
    for (const auto& [key, input] : objectByName_) {
        const platform::PropertyList* value = list.get(key);
        const platform::PropertyList none;
        try {
            if (file && input->propertyUsesDataFile())
                input->setFromPropertyListDataFile(value ? *value : none, file);
            else
                input->setFromPropertyList(value ? *value : none);
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("Could not set property for key = " + key, e);
        }
    }
    // The key's presence decides, not its value.
    if (list.contains("Click Action On")) includeClickAction_ = true;
    if (const platform::PropertyList* open = list.get("Open"); open && (open->isNumber() || open->isBoolean()))
        setOpen(open->asBool());
    // Cleared first, so a list without a note leaves the command without one.
    comment_.reset();
    if (const platform::PropertyList* note = list.get("Comment Note"); note && note->isString()) comment_ = note->asString();
    iconChanged_ = true;
}

// Replaces all settings as one undoable change. The current list has to be taken and recorded
// before the new one is filled in. Undoing calls this same operation with the old list, which in
// turn records the newer one, and that is what makes redo work.
void DataDrawingCommand::setFromPropertyListRecordUndo(const platform::PropertyList& list) {
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("For a Dictionary", platform::PropertyList::boolean(true));
    platform::PropertyList current = propertyList(info);
    if (!current.isNone()) recordUndoFor(*this, "setFromPropertyListRecordUndo:", current);
    fillFromPropertyListDataFile(list, nullptr);
    // Filling may have changed what the inputs refer to, so the connections are renewed before
    // anyone is told of the change.
    establishDependencyConnections();
    std::vector<KRDependencyBase*> nodes;
    if (const KRNodeSet* s = suppliers()) nodes = s->members();
    KRDependencyBase::listOfControllersChanged(nodes);
}

// ---- undo ----

void DataDrawingCommand::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                       const platform::PropertyList& argument) {
    KRDocumentLink* doc = document();
    if (!doc) return;
    if (!doc->hasStartedAnUndoStream()) bareReport();
    // Says which object the step is for: an empty string for the command itself, the name of a
    // setting, or a key from findKeyFor for something held elsewhere in the command. undoCommand
    // reads it back in the same order.
    std::optional<std::string> which;
    if (&target == this) {
        which = std::string();
    } else {
        std::string name = nameForObject(target);
        if (name != "Not found")
            which = name;
        else
            which = findKeyFor(target);
    }
    // Without a way to find the target again, or below without a place in the graph, no step is
    // recorded and the change cannot be undone.
    if (!which) return;
    std::optional<int64_t> position = insideDrawing_ ? insideDrawing_->numberOfCommand(this) : std::nullopt;
    if (!position) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("CommandNumber", platform::PropertyList::integer(*position));
    record.set("Drawing Number", platform::PropertyList::integer(doc->locationOfGraph(insideDrawing_).value_or(0)));
    if (!argument.isNone()) record.set("CommandData", argument);
    record.set("Which", platform::PropertyList::string(*which));
    record.set("Selector", platform::PropertyList::string(operation));
    if (!target.answersOperation(operation))
        VQMessageCenter::addMessage(std::string("Trying to record an undo with an invalid selector."));
    platform::UndoManager* undo = doc->documentUndoManager();
    if (!undo) return;
    // The step finds the command again by graph and command position.
    DataDocumentDrawing* graph = insideDrawing_;
    // A weak pointer, so that the undo stack does not keep a deleted graph alive.
    std::weak_ptr<KRDependencyBase> graphLink = graph ? graph->weak_from_this() : std::weak_ptr<KRDependencyBase>();
    undo->registerUndo(
        [doc, record, graphLink] { DataDocumentDrawing::undoCommandInDocument(*doc, record, graphLink); });
}

// Replays a record made by recordUndoFor. An empty "Which" means the command; otherwise settings
// are searched by name before targetForKey is asked. A target that is gone or does not know the
// operation is reported and nothing is changed.
void DataDrawingCommand::undoCommand(const platform::PropertyList& record) {
    KRDependencyBase* target = this;
    const platform::PropertyList* which = record.get("Which");
    if (which && which->isString() && !which->asString().empty()) {
        target = objectWithName(which->asString());
        if (!target) target = targetForKey(which->asString());
    }
    const platform::PropertyList* selector = record.get("Selector");
    const std::string operation = selector ? selector->asString() : std::string();
    if (!target || !target->answersOperation(operation)) {
        VQMessageCenter::addMessage(std::string("Unexpected selector send during undo"));
        return;
    }
    const platform::PropertyList* data = record.get("CommandData");
    target->performOperation(operation, data ? *data : platform::PropertyList());
}

bool DataDrawingCommand::hasStartedAnUndoStream() {
    KRDocumentLink* doc = document();
    return doc && doc->hasStartedAnUndoStream();
}

void DataDrawingCommand::startingAnUndoStream() {
    if (KRDocumentLink* doc = document()) doc->startingAnUndoStream();
}

void DataDrawingCommand::endingAnUndoStream() {
    if (KRDocumentLink* doc = document()) doc->endingAnUndoStream();
}

bool DataDrawingCommand::isUndoing() {
    KRDocumentLink* doc = document();
    return doc && doc->isUndoing();
}

platform::UndoManager* DataDrawingCommand::undoManager() {
    KRDocumentLink* doc = document();
    return doc ? doc->documentUndoManager() : nullptr;
}

// Without a document there is nobody to object, so the change is allowed.
bool DataDrawingCommand::allowInteractiveChange() {
    KRDocumentLink* doc = document();
    return !doc || doc->allowInteractiveChangeFor(this, platform::PropertyList());
}

// Looks in the command's own table and then in the base, as performOperation does. Both have to
// cover the same operations, since undoCommand asks here before it performs.
bool DataDrawingCommand::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRDependencyBase::answersOperation(operation);
}

bool DataDrawingCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return operations().perform(*this, operation, argument) || KRDependencyBase::performOperation(operation, argument);
}

// ---- cached drawing ----

void DataDrawingCommand::clearCachedDrawing() {
    // Counts every call, even when nothing was cached, so a holder of an earlier count can tell
    // that the drawing is out of date.
    ++changeCount_;
    cachedUncroppedDrawing_.reset();
    cachedFinalDrawing_.reset();
}

void DataDrawingCommand::setCachedDrawing(std::shared_ptr<VQDrawingGroup> uncropped,
                                          std::shared_ptr<VQDrawingGroup> final) {
    cachedUncroppedDrawing_ = std::move(uncropped);
    cachedFinalDrawing_ = std::move(final);
}

// A command not yet drawn cannot be hit. The cached drawing may have been magnified, so the point
// is brought to its scale: at a magnification of 2, the point (10, 5) is tested at (20, 10) with
// scale 2.
bool DataDrawingCommand::hitTest(_Point2D point) {
    if (!cachedFinalDrawing_) return false;
    const double m = cachedFinalDrawing_->hasBeenMagnified();
    if (m == 1) return cachedFinalDrawing_->hitTestForPointScale(point, 1);
    return cachedFinalDrawing_->hitTestForPointScale(_Point2D{point.x * m, point.y * m}, m);
}

// ---- visibility ----

bool DataDrawingCommand::hide() const { return hideButton_ && hideButton_->selected(); }
bool DataDrawingCommand::exclude() const { return excludeButton_ && excludeButton_->selected(); }

void DataDrawingCommand::setHidden(bool flag) {
    if (hideButton_) hideButton_->setSelection(platform::PropertyList::boolean(flag));
}

void DataDrawingCommand::setExclude(bool flag) {
    if (excludeButton_) excludeButton_->setSelection(platform::PropertyList::boolean(flag));
}

void DataDrawingCommand::setHiddenRecordUndo(bool flag) {
    if (hideButton_)
        hideButton_->setSelectionRecordUndo(flag, true);
    else
        setHidden(flag);
}

void DataDrawingCommand::setExcludeRecordUndo(bool flag) {
    if (excludeButton_)
        excludeButton_->setSelectionRecordUndo(flag, true);
    else
        setExclude(flag);
}

// ---- note ----

void DataDrawingCommand::setNewCommentString(const std::string& text) {
    // A missing note and an empty one count as the same, so clearing a note that is not there
    // records nothing.
    if (comment_.value_or(std::string()) == text) return;
    startingAnUndoStream();
    // Records the old text, so it must come before comment_ is changed.
    recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(comment_.value_or(std::string())));
    if (text.empty())
        comment_.reset();
    else
        comment_ = text;
    endingAnUndoStream();
}

// The operation that an undo step calls. It records the text it replaces, which gives redo its
// step, and opens no undo stream itself, unlike setNewCommentString.
void DataDrawingCommand::changeCommentStringWithUndo(const std::string& text) {
    recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(comment_.value_or(std::string())));
    if (text.empty())
        comment_.reset();
    else
        comment_ = text;
}

// ---- changes ----

void DataDrawingCommand::entryChanged(KRDependencyBase*) {
    // Dropped before the graph is told at the end, so a redraw set off by that call cannot pick up
    // the old drawing.
    clearCachedDrawing();
    showTitleInRow();
    // An icon drawn from the settings follows them.
    if (row_ && row_->iconView) row_->iconView->setNeedsDisplay();
    // A column chosen where a stored one was missing takes its dot away.
    if (storedReferenceProblem_) showStoredReferenceProblems();
    if (insideDrawing_) insideDrawing_->entryChanged(this);
}

void DataDrawingCommand::establishDependencyConnections() {
    // The inputs connect first; the messages and the row's warning then describe the references as
    // they stand afterwards.
    for (const auto& input : allObjects_) input->establishDependencyConnections();
    sayStoredReferencesRepointed();
    showStoredReferenceProblems();
}

void DataDrawingCommand::drawingCommandsWereReordered() {
    for (const auto& input : allObjects_) input->drawingCommandsWereReordered();
}

void DataDrawingCommand::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    for (const auto& input : allObjects_) input->replacedColumnWithColumn(oldColumn, newColumn);
}

void DataDrawingCommand::columnChangedToString(int64_t position) {
    for (const auto& input : allObjects_) input->columnChangedToString(position);
}

void DataDrawingCommand::resetViewsAndValidity() {}

void DataDrawingCommand::updateAllColumnMenus() {
    for (const auto& input : allObjects_) {
        if (auto* selector = dynamic_cast<KRColumnSelectorController*>(input.get()))
            selector->updateMenu();
        else
            input->updateAllColumnMenus();
    }
}

void DataDrawingCommand::setAllColorsToCMYK() {
    for (const auto& input : allObjects_) input->setAllColorsToCMYK();
}
void DataDrawingCommand::setAllColorsToRGB() {
    for (const auto& input : allObjects_) input->setAllColorsToRGB();
}
void DataDrawingCommand::setAllColorsToGrayscale() {
    for (const auto& input : allObjects_) input->setAllColorsToGrayscale();
}

bool DataDrawingCommand::commandTypeMayCrop(const std::string& type) {
    // Matched against the exact stored type, capitals included, so "bars" would not be found.
    static const std::set<std::string> types{"Plot", "Function", "Bars", "Fit", "Histogram", "Range", "Region"};
    return types.count(type) > 0;
}

// ---- what the kinds answer ----

std::optional<platform::PropertyList> DataDrawingCommand::numericalValueFor(const std::string&) {
    // A kind that can be asked for values has to override this; the base reports the class and
    // gives none.
    VQMessageCenter::seriousErrorMessage("numericalValueFor: needs to be overwritten for " + className());
    return std::nullopt;
}

// Appends the chosen extractable column to the document's table as one undoable step and points
// the user to it. Returns null, with nothing changed, for a read-only or missing document, an
// index outside the names, an empty name or a missing table. All of these are tested before the
// undo stream is opened, so no early return leaves it open.
AmbrelColumn* DataDrawingCommand::contextMenuExtractColumn(int64_t index) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return nullptr;
    const std::vector<std::string> names = columnNamesExtractedFromCommand();
    if (index < 0 || index >= static_cast<int64_t>(names.size()) || names[size_t(index)].empty()) return nullptr;
    KRDataTableLink* table = doc->table();
    if (!table) return nullptr;
    // Keep the command alive while the stream's update sequence runs.
    auto keep = weak_from_this().lock();
    doc->openParameterDrawer();
    doc->startingAnUndoStream();
    AmbrelColumn* column = table->appendColumnFromCommand(*this, names[size_t(index)]);
    doc->endingAnUndoStream();
    // The new column is the table's last.
    if (column && table->numberOfColumns() > 0)
        pointAtExtracted(dynamic_cast<KRTrackedObject*>(table->columnNumber(table->numberOfColumns() - 1)));
    return column;
}

namespace {
// An entry of a list that names no row of its own (a column) is shown by
// its list's panel once made, and the arrow points at the panel's icon.
platform::View* rowViewOf(KRTrackedObject& object) {
    if (platform::View* row = object.trackedRowView()) return row;
    auto* entry = dynamic_cast<VQDraggableEntry*>(&object);
    return entry && entry->viewExists() ? entry->containingListView().get() : nullptr;
}
// The object's own point view if it has one, else the first drag image directly inside its row.
// Null when it has neither.
const platform::View* pointViewOf(KRTrackedObject& object) {
    if (const platform::View* at = object.trackedPointView()) return at;
    if (platform::View* row = rowViewOf(object))
        for (const auto& view : row->subviews())
            if (dynamic_cast<const VQDragImage*>(view.get())) return view.get();
    return nullptr;
}
}  // namespace

void DataDrawingCommand::pointAtExtracted(KRTrackedObject* made) {
    // Its row, or the row of the nearest group around it that shows one.
    KRTrackedObject* shown = made;
    while (shown && !rowViewOf(*shown)) shown = shown->trackedGroup();
    // Also reached when nothing was made, or when no group up the chain shows a row. Past this
    // point made is not null, because the search started from it.
    if (!shown) return;
    platform::View* row = rowViewOf(*shown);
    // Scrolled into view before the arrow is created, since the arrow is placed by where the view
    // is.
    row->scrollRectToVisible(row->bounds());
    // The new object's own icon is preferred; the group's serves when the object shows none.
    const platform::View* at = pointViewOf(*made) ? pointViewOf(*made) : pointViewOf(*shown);
    if (KRFloatingArrowWindow* arrow = at ? KRFloatingArrow::createArrowForView(at) : nullptr) arrow->closeAfter(3);
}

int64_t DataDrawingCommand::memoryUsed() const {
    // Logged with the class name to show which kind lacks its own count; 0 then adds nothing to a
    // total.
    platform::SystemLog::write(className() + " missing");
    return 0;
}

int64_t DataDrawingCommand::whichXAxis() const {
    // The four axis questions have no common answer. A kind that is asked them must override them;
    // the 0 or false returned here only lets the caller go on after the report.
    VQMessageCenter::seriousErrorMessage("whichXAxis - Should not be called");
    return 0;
}

int64_t DataDrawingCommand::whichYAxis() const {
    VQMessageCenter::seriousErrorMessage("whichYAxis - Should not be called");
    return 0;
}

bool DataDrawingCommand::xUsesDateAxis() const {
    VQMessageCenter::seriousErrorMessage("xUsesDateAxis - Should not be called");
    return false;
}

bool DataDrawingCommand::yUsesDateAxis() const {
    VQMessageCenter::seriousErrorMessage("yUsesDateAxis - Should not be called");
    return false;
}

VQBoundingRange DataDrawingCommand::rangeOfSliderFor(KRNumberInputController&) {
    // A general range for kinds that give none. Its low end is not reachable as a value, because
    // snapSliderValue turns 0 into 0.25.
    return VQBoundingRangeCreate(0, 10);
}

double DataDrawingCommand::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                               double proposed) {
    return snapSliderValue(proposed);
}

// Keeps slider values to 0.25, 0.5 and whole numbers. A proposed 0.2 gives 0.25, 0.6 gives 0.5,
// 0.8 gives 1 and 2.4 gives 2. Anything below 0.35, negative values included, ends at 0.25, so a
// slider cannot bring a width or size to zero.
double DataDrawingCommand::snapSliderValue(double proposed) {
    if (proposed < 0.35) return 0.25;
    if (proposed < 0.75) return 0.5;
    return std::round(proposed);
}

// ---- the owner's answers ----

bool DataDrawingCommand::answers(KROwnerQuestion question) const {
    // Tells an input whether its owner handles a question. The undo questions are taken as a
    // group; others have to be listed below, and one that is not listed counts as unanswered.
    if (KRIsUndoQuestion(question)) return true;
    switch (question) {
        case KROwnerQuestion::InsideDrawingCommand:
        case KROwnerQuestion::InsideDrawing:
        case KROwnerQuestion::ValueForParameter:
        case KROwnerQuestion::StringForParameter:
        case KROwnerQuestion::NameForObject:
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider:
        case KROwnerQuestion::ChangeViewForMappingTable:
            return true;
        default:
            return false;
    }
}

std::optional<double> DataDrawingCommand::valueForParameter(const std::string& name) {
    KRDocumentLink* doc = document();
    // Without a document there are no parameters, so the answer is empty even though answers()
    // accepts the question.
    return doc ? doc->valueForParameter(name) : std::nullopt;
}

std::optional<std::string> DataDrawingCommand::stringForParameter(const std::string& name) {
    KRDocumentLink* doc = document();
    return doc ? doc->stringForParameter(name) : std::nullopt;
}

void DataDrawingCommand::setReleaseBuild(bool release) { releaseBuildFlag.store(release); }
bool DataDrawingCommand::releaseBuild() { return releaseBuildFlag.load(); }
